/*
 * Builds the setup dialog and the controls it is made of, turning a layout given in twips into Qt
 * widgets at the screen's resolution. CreateWindow makes the window and its controls, Form_Load
 * then sets the option buttons from the saved sound setting, and the button handlers write the
 * choice back before they end the program or start the show. The window owns the controls; the
 * form keeps plain pointers to them, which ControlsDestroyed clears.
 */
#include "dialogs/frmsetup.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "platform/bitmaps.h"
#include "platform/screen.h"

namespace tarnex {

// ---- The dialogs' control kinds -------------------------------------------------------

namespace {

// Halves round away from zero: 1845 twips at 10 per pixel is 184.5 and becomes 185.
int edgeToPixels(int twips, double twipsPerPixel) {
  return static_cast<int>(std::lround(twips / twipsPerPixel));
}

}  // namespace

// Width and height are differences of rounded edges. At 10 twips per pixel, left 1845 and width
// 4095 give edges 185 and 594, so 409 pixels, where rounding the width by itself would give 410.
QRect TwipsBox(int left, int top, int width, int height, double twipsPerPixel) {
  const int x0 = edgeToPixels(left, twipsPerPixel);
  const int y0 = edgeToPixels(top, twipsPerPixel);
  const int x1 = edgeToPixels(left + width, twipsPerPixel);
  const int y1 = edgeToPixels(top + height, twipsPerPixel);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

QFont DesignFont(const char* face, double points, bool bold, bool underline) {
  QFont font{QString::fromLatin1(face)};
  font.setPointSizeF(points);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  font.setItalic(false);
  font.setUnderline(underline);
  font.setStrikeOut(false);
  return font;
}

QFont DialogFont() { return DesignFont("Liberation Sans", 8.25); }

// CustomizeWindowHint switches off Qt's default title-bar hints, so that only those listed with it
// apply. The caller owns the window, which is still hidden when it is returned.
std::unique_ptr<platform::FormWindow> FixedDialogWindow(const QString& caption, assets::Bytes icon,
                                                        QRect client) {
  // A fixed border and a title bar with the close box alone.
  auto w =
      std::make_unique<platform::FormWindow>(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  w->setWindowTitle(caption);
  w->setWindowIcon(IconFromIco(icon));
  w->setFont(DialogFont());
  // Sets the minimum and maximum size alike, so the size can't change even where the window
  // manager ignores the fixed-border hint.
  w->setFixedSize(client.size());
  w->setGeometry(client);  // the client area's corner, not the frame's
  return w;
}

// If decoding yields no image, the result is a null icon.
QIcon IconFromIco(assets::Bytes ico) {
  QIcon icon;
  for (const QImage& image : platform::DecodeIco(ico)) icon.addPixmap(QPixmap::fromImage(image));
  return icon;
}

Label::Label(QWidget* parent, const QString& caption, Qt::Alignment alignment) : QLabel(parent) {
  // By default QLabel guesses the format and could take a caption that looks like markup for rich
  // text.
  setTextFormat(Qt::PlainText);
  setWordWrap(true);
  // The caller chooses only the horizontal alignment; without AlignTop the text would not start at
  // the top of its box.
  setAlignment(alignment | Qt::AlignTop);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
  setText(caption);
}

Frame::Frame(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Box | QFrame::Sunken);  // the etched line of a plain box
  setAutoFillBackground(true);
  setFocusPolicy(Qt::NoFocus);
}

// Exclusion works among buttons with the same parent, so the two choices must both be children of
// the window.
OptionButton::OptionButton(QWidget* parent, const QString& caption) : QRadioButton(caption, parent) {
  setAutoExclusive(true);
}

CommandButton::CommandButton(QWidget* parent, const QString& caption) : QPushButton(caption, parent) {
  // Qt turns this on for buttons inside a QDialog, where Enter would then press the one with the
  // focus.
  setAutoDefault(false);
  setDefault(false);
}

Image::Image(QWidget* parent, QPixmap picture) : QWidget(parent), picture_(std::move(picture)) {
  setFocusPolicy(Qt::NoFocus);
}

// Scales the original picture anew at each paint, so resizing the box never degrades the stored
// copy.
void Image::paintEvent(QPaintEvent* e) {
  (void)e;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect(), picture_);
}

// Gives the focus to the first control in the window's tab order that can take it.
void FocusFirstInTabOrder(QWidget& window) {
  // The focus chain is a ring that includes the window itself, so coming back to the window ends
  // the search. If no control qualifies, the focus stays as it was.
  for (QWidget* w = window.nextInFocusChain(); w != &window; w = w->nextInFocusChain()) {
    // isVisibleTo asks whether the control would show along with the window, so it also works
    // before the window is on the screen.
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(&window)) {
      w->setFocus(Qt::ActiveWindowFocusReason);
      return;
    }
  }
}

// ---- The setup dialog -----------------------------------------------------------------

namespace {

QPixmap decodeBanner() { return QPixmap::fromImage(platform::DecodeBmp(assets::bannerBmp())); }

}  // namespace

frmSetup::frmSetup(Module& module, ProgramHost& host) : Form("frmSetup"), module_(module), host_(host) {}

// Only clears the pointers. Inside a destructor the virtual call runs this class's own version.
frmSetup::~frmSetup() { ControlsDestroyed(); }

std::unique_ptr<platform::FormWindow> frmSetup::CreateWindow() {
  // Read once, so that every box of this window is laid out at the same scale.
  const double tpp = platform::Screen().twipsPerPixel;
  const auto box = [tpp](int left, int top, int width, int height) {
    return TwipsBox(left, top, width, height, tpp);
  };
  // Opens at this place, never centred.
  auto w = FixedDialogWindow(QStringLiteral("Screen Saver Setup"), assets::setupIcon(),
                             box(1845, 1755, 4095, 5400));

  // Made bottom of the stack first: each control lies above those made before it.
  Label2 = new Label(w.get(), QStringLiteral("PICTURE SCREEN SAVER Version 1.0"), Qt::AlignHCenter);
  Label2->setGeometry(box(120, 2160, 3855, 255));
  Label3 = new Label(w.get(),
                     QStringLiteral("This screen saver is freeware: you may copy it and pass it on "
                                    "freely, but you may not sell it."),
                     Qt::AlignHCenter);
  Label3->setGeometry(box(120, 3000, 3855, 735));
  Label4 = new Label(w.get(), QStringLiteral("\u00A9 1996 Tarnex Software"), Qt::AlignHCenter);
  Label4->setGeometry(box(120, 2520, 3855, 375));
  // Replaces the window's font, which the controls without one of their own inherit.
  Label4->setFont(DesignFont("Arial", 12, true));
  Image1 = new Image(w.get(), decodeBanner());
  Image1->setGeometry(box(120, 120, 3855, 1860));
  Frame1 = new Frame(w.get());
  // Starts at 3480 while Label3 reaches down to 3735, so the opaque frame covers the label's
  // lowest 255 twips. Making the frame earlier would let the label cover the frame's top edge
  // instead.
  Frame1->setGeometry(box(120, 3480, 3855, 1095));
  lOption = new OptionButton(w.get(), QStringLiteral("&Sound On"));
  // Lies inside the frame's box but is a child of the window, so its position counts from the
  // window's corner. It must be made after the frame to be seen.
  lOption->setGeometry(box(600, 3840, 1215, 495));
  kOption = new OptionButton(w.get(), QStringLiteral("So&und Off"));
  kOption->setGeometry(box(2520, 3840, 1215, 495));
  btnTest = new CommandButton(w.get(), QStringLiteral("&Test"));
  btnTest->setGeometry(box(1440, 4800, 1215, 495));
  btnClose = new CommandButton(w.get(), QStringLiteral("&Ok"));
  btnClose->setGeometry(box(2880, 4800, 1095, 495));
  Command1 = new CommandButton(w.get(), QStringLiteral("&Info"));
  Command1->setGeometry(box(120, 4800, 1095, 495));

  Label2->setObjectName(QStringLiteral("Label2"));
  Label3->setObjectName(QStringLiteral("Label3"));
  Label4->setObjectName(QStringLiteral("Label4"));
  Image1->setObjectName(QStringLiteral("Image1"));
  Frame1->setObjectName(QStringLiteral("Frame1"));
  lOption->setObjectName(QStringLiteral("lOption"));
  kOption->setObjectName(QStringLiteral("kOption"));
  btnTest->setObjectName(QStringLiteral("btnTest"));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  Command1->setObjectName(QStringLiteral("Command1"));

  lOption->SetValue(True);  // the design-time selection

  // The Info button, although leftmost, comes last.
  QWidget::setTabOrder(lOption, kOption);
  // Each call places its second control right after its first, so the calls must run in tab order
  // to form one chain.
  QWidget::setTabOrder(kOption, btnTest);
  QWidget::setTabOrder(btnTest, btnClose);
  QWidget::setTabOrder(btnClose, Command1);

  // The button is also the connection's context object, so the connection goes when the button
  // does.
  QObject::connect(btnClose, &QPushButton::clicked, btnClose, [this] { btnClose_Click(); });
  QObject::connect(btnTest, &QPushButton::clicked, btnTest, [this] { btnTest_Click(); });
  QObject::connect(Command1, &QPushButton::clicked, Command1, [this] { Command1_Click(); });
  return w;
}

// The focus is given last, once the window is shown and has asked to be the active one.
void frmSetup::ShowWindow(platform::FormWindow& w) {
  w.show();
  w.activateWindow();
  FocusFirstInTabOrder(w);
}

// Deletes nothing, since the controls go with their parent window; it keeps the form from holding
// pointers to widgets that are gone.
void frmSetup::ControlsDestroyed() {
  Label2 = Label3 = Label4 = nullptr;
  Image1 = nullptr;
  Frame1 = nullptr;
  lOption = kOption = nullptr;
  btnTest = btnClose = Command1 = nullptr;
}

// Needs the controls from CreateWindow. 1 selects Sound On and 2 Sound Off; any other value leaves
// the selection made there, Sound On, which Ok would then save as 1.
void frmSetup::Form_Load() {
  module_.SettingValue = module_.ReadSoundSetting();
  if (module_.SettingValue == 1) {
    lOption->SetValue(True);
  } else if (module_.SettingValue == 2) {
    kOption->SetValue(True);
  }
}

// Saves before ending the program. Whenever Sound On is not selected, 2 is written.
void frmSetup::btnClose_Click() {
  if (lOption->Value() == True) {
    module_.WriteSoundSetting(1);
  } else {
    module_.WriteSoundSetting(2);
  }
  host_.End();
}

// Writes the choice before the show opens, so the stored setting already matches the dialog while
// it runs. Nothing here puts the earlier setting back afterwards, so a test changes it even if Ok
// is never pressed.
void frmSetup::btnTest_Click() {
  if (lOption->Value() == True) {
    module_.WriteSoundSetting(1);
  } else {
    module_.WriteSoundSetting(2);
  }
  host_.ShowModal("frmSaver");
}

void frmSetup::Command1_Click() { host_.ShowModal("frmVersion"); }

}  // namespace tarnex
