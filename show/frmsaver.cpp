/*
 * Joins the show's window, its pictures and its timer chain to the Module that holds the sound and
 * cursor state. CreateWindow builds the window, the pictures, the timer and the Sequencer;
 * Form_Load needs them all in place before it positions the pictures and starts the chain. From
 * then on the Sequencer calls back through SetVisible and SoundStep. Input takes its own path:
 * onWindowEvent turns Qt events into the handlers' arguments, and the handlers pass them to
 * CheckUserActivity. Layout and mouse coordinates are in twips, converted where they meet Qt's
 * pixels.
 */
#include "show/frmsaver.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "assets/assets.h"
#include "platform/bitmaps.h"
#include "platform/nativetitle.h"
#include "platform/screen.h"

namespace tarnex {

namespace {

// Decoded once per window, into the display's format, never when shown.
QPixmap decodePicture(Pic p) { return QPixmap::fromImage(platform::DecodeBmp(assets::pictureBmp(p))); }

// Adds one bit per button, so left and right held together give 3; buttons other than these three
// give 0.
Integer buttonsOf(Qt::MouseButtons b) {
  Integer v = 0;
  if (b & Qt::LeftButton) v |= 1;
  if (b & Qt::RightButton) v |= 2;
  if (b & Qt::MiddleButton) v |= 4;
  return v;
}

Integer shiftOf(Qt::KeyboardModifiers m) {
  Integer v = 0;
  if (m & Qt::ShiftModifier) v |= 1;
  if (m & Qt::ControlModifier) v |= 2;
  if (m & Qt::AltModifier) v |= 4;
  return v;
}

// A key that produces a character: its text is one character other than Delete.
bool producesCharacter(const QKeyEvent& e) { return !e.text().isEmpty() && e.key() != Qt::Key_Delete; }

}  // namespace

PictureBox::PictureBox(QWidget* parent, QPixmap pixmap, double twipsPerPixel)
    : QWidget(parent), pixmap_(std::move(pixmap)), twipsPerPixel_(twipsPerPixel) {
  resize(pixmap_.size() / pixmap_.devicePixelRatio());
  setAttribute(Qt::WA_NoMousePropagation);
  // Matches the initial visible_ of false. SetVisible returns early when nothing changes, so it
  // could not set this on a first call with false.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void PictureBox::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
  setAttribute(Qt::WA_OpaquePaintEvent, visible);  // hidden, what lies beneath shows through
  update();
}

void PictureBox::SetLeft(Single twips) {
  // Keeps the unrounded twips, because the layout derives later pictures from this value. At 15
  // twips per pixel, 100 twips puts the widget at pixel 7, yet Left still returns 100, not 105.
  left_ = twips;
  move(toPixels(left_, twipsPerPixel_), y());
}

void PictureBox::SetTop(Single twips) {
  top_ = twips;
  move(x(), toPixels(top_, twipsPerPixel_));
}

void PictureBox::paintEvent(QPaintEvent* e) {
  if (!visible_) return;
  QPainter painter(this);
  painter.drawPixmap(e->rect(), pixmap_, e->rect());
}

bool PictureBox::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      e->accept();  // taken and dropped: nothing under the picture hears of it
      return true;
    default:
      return QWidget::event(e);
  }
}

frmSaver::frmSaver(Module& module, TimerFactory makeTimer)
    : Form("frmSaver"), module_(module), makeTimer_(std::move(makeTimer)) {}

// The call belongs here because a base destructor can no longer reach this class's override.
// Running it after an earlier teardown does no harm: the pointers are already empty.
frmSaver::~frmSaver() { ControlsDestroyed(); }

std::unique_ptr<platform::FormWindow> frmSaver::CreateWindow() {
  auto w = std::make_unique<platform::FormWindow>(Qt::Window | Qt::FramelessWindowHint);
  w->setWindowTitle(QString());
  QPalette palette = w->palette();
  palette.setColor(QPalette::Window, Qt::black);
  w->setPalette(palette);
  w->setAutoFillBackground(true);
  // Without tracking, Qt reports moves only while a button is held, and plain pointer movement
  // would go unnoticed.
  w->setMouseTracking(true);
  w->setFocusPolicy(Qt::StrongFocus);
  {
    QIcon icon;
    for (const QImage& image : platform::DecodeIco(assets::programIcon()))
      icon.addPixmap(QPixmap::fromImage(image));
    w->setWindowIcon(icon);
  }
  w->onEvent = [this](QEvent* e) { return onWindowEvent(e); };

  // Created bottom first, so that each picture lies above those before it.
  twipsPerPixel_ = platform::Screen().twipsPerPixel;
  for (std::size_t i = 0; i < kPictureCount; ++i) {
    // The window owns each box as its parent; pictures_ holds plain pointers that must be cleared
    // when the window goes.
    pictures_[i] = new PictureBox(w.get(), decodePicture(picAt(i)), twipsPerPixel_);
  }
  timer_ = makeTimer_();
  chain_ = std::make_unique<Sequencer>(static_cast<ShowStage&>(*this), *timer_, ShotCount, GrellCount);
  return w;
}

void frmSaver::ShowWindow(platform::FormWindow& w) {
  w.setWindowState(Qt::WindowFullScreen);
  w.winId();  // the native window, so that its title can be cleared before it appears
  platform::ClearNativeTitle(w);
  w.show();
  w.raise();
  w.activateWindow();
  w.setFocus(Qt::OtherFocusReason);
}

void frmSaver::ControlsDestroyed() {
  // The chain goes before the timer, since its destructor still uses the timer by reference.
  if (chain_) chain_->DestroyTimers();
  chain_.reset();
  timer_.reset();
  pictures_.fill(nullptr);
}

void frmSaver::Form_Load() {
  module_.HideCursor();
  module_.FirstMove = True;
  const platform::ScreenTwips screen = platform::Screen();
  Window()->setGeometry(0, 0, static_cast<int>(screen.width / screen.twipsPerPixel + 0.5),
                        static_cast<int>(screen.height / screen.twipsPerPixel + 0.5));
  module_.SettingValue = module_.ReadSoundSetting();
  // Any other value leaves SoundOn as it was: 0 on a first load, the previous load's choice on a
  // later one.
  switch (module_.SettingValue) {
    case 1:
      SoundOn = True;
      break;
    case 2:
      SoundOn = False;
      break;
    default:
      break;
  }
  // For a screen of 28800 by 16200 twips, PirelPic gets top (16200 - 5670) / 3 = 3510 and left
  // (28800 - 6330) / 3 = 7490.
  PlaceFirstPicturesAndFigures(*this, screen.width, screen.height);
  Picture(Pic::PirelPic)->SetVisible(true);
  PlaceThirdPicture(*this, screen.width, screen.height);
  module_.SoundName = "Pirel01.wav";
  if (SoundOn == True) module_.PlayCurrentSound();
  // Comes last, so that the 12000 ms of Timer202 count from the end of the load.
  chain_->Enable(TimerId::Timer202);
}

void frmSaver::Form_KeyPress(Integer& KeyAscii) {
  (void)KeyAscii;
  module_.CheckUserActivity(-1, -1);
}

void frmSaver::Form_MouseDown(Integer& Button, Integer& Shift, Single& X, Single& Y) {
  (void)Button, (void)Shift, (void)X, (void)Y;
  module_.CheckUserActivity(-1, -1);
}

void frmSaver::Form_MouseMove(Integer& Button, Integer& Shift, Single& X, Single& Y) {
  (void)Button, (void)Shift;
  module_.CheckUserActivity(X, Y);
}

void frmSaver::Form_Unload(Integer& Cancel) {
  (void)Cancel;
  module_.RestoreCursor();
}

void frmSaver::SetVisible(Pic p, bool visible) { Picture(p)->SetVisible(visible); }

void frmSaver::SoundStep(std::string_view soundName) {
  // Stored even with the sound off; PlayCurrentSound takes no argument, so the name must be set
  // first.
  module_.SoundName = std::string(soundName);
  if (SoundOn == True) module_.PlayCurrentSound();
}

bool frmSaver::overVisiblePicture(QPointF pos) const {
  // childAt skips widgets that are transparent for mouse events, which is how SetVisible marks
  // hidden pictures.
  const QWidget* child = Window()->childAt(pos.toPoint());
  return child != nullptr;
}

bool frmSaver::onWindowEvent(QEvent* e) {
  const auto twips = [this](QPointF p) {
    return std::pair<Single, Single>{static_cast<Single>(p.x() * twipsPerPixel_),
                                     static_cast<Single>(p.y() * twipsPerPixel_)};
  };
  switch (e->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (producesCharacter(*k)) {
        // Keeps the low byte of the first UTF-16 unit: U+20AC becomes 172. Keys without text, such
        // as the arrows, never get this far.
        Integer KeyAscii = static_cast<Integer>(k->text().at(0).unicode() & 0xFF);
        Form_KeyPress(KeyAscii);
      }
      return true;  // no key moves the focus or does anything else here
    }
    case QEvent::KeyRelease:
      return true;
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so both count as a press.
    case QEvent::MouseButtonDblClick: {
      auto* m = static_cast<QMouseEvent*>(e);
      Integer Button = buttonsOf(m->button());
      Integer Shift = shiftOf(m->modifiers());
      auto [X, Y] = twips(m->position());
      Form_MouseDown(Button, Shift, X, Y);
      return true;
    }
    case QEvent::MouseMove: {
      auto* m = static_cast<QMouseEvent*>(e);
      // Here all the buttons held are reported, whereas a press reports just the one that caused
      // it.
      Integer Button = buttonsOf(m->buttons());
      Integer Shift = shiftOf(m->modifiers());
      auto [X, Y] = twips(m->position());
      Form_MouseMove(Button, Shift, X, Y);
      return true;
    }
    case QEvent::Enter: {
      // The window appearing under a resting pointer, or the pointer coming onto it: a
      // position report, unless a visible picture lies there and takes it.
      auto* enter = static_cast<QEnterEvent*>(e);
      if (!overVisiblePicture(enter->position())) {
        Integer Button = buttonsOf(enter->buttons());
        Integer Shift = shiftOf(enter->modifiers());
        auto [X, Y] = twips(enter->position());
        Form_MouseMove(Button, Shift, X, Y);
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace tarnex
