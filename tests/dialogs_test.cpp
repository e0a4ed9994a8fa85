// The setup dialog and the version box, headless: their design (places, captions, fonts,
// tab and stacking order), the settings they read and write, and the modal shows of the
// show and the version box over the setup dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "dialogs/frmsetup.h"
#include "dialogs/frmversion.h"
#include "platform/drivec.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "show/frmsaver.h"
#include "tests/fakes.h"
#include "tests/virtualtimer.h"

namespace fs = std::filesystem;

namespace tarnex {
namespace {

// ---- Helpers --------------------------------------------------------------------------

// Every test gets its own drive C and runtime folder, and a screen at 96 dots per inch.
class DialogsTest : public ::testing::Test {
 protected:
  // The program-end state is reset here and again in TearDown, so a test starts alike whether or
  // not the one before it ended the program.
  void SetUp() override {
    // mkdtemp writes the folder's real name over the six X, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tarnex-dialogs-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    fs::create_directories(dir_ / "run");
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
    // A twip is 1/1440 inch, so 15 twips per pixel make 1440 / 15 = 96 dots per inch.
    platform::SetScreenForTests(1920, 1080, 15);
    platform::Form::ResetProgramEndForTests();
  }
  void TearDown() override {
    // Widgets given to deleteLater() wait for an event loop, and none needs to run between two
    // tests. Delivering those events by hand destroys the widgets before the screen and the
    // folders they were used with are taken away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::Form::ResetProgramEndForTests();
    platform::ClearScreenForTests();
    fs::remove_all(dir_);
  }

  // Worked out anew on each call and not kept in a static, since the folder differs from test to
  // test.
  static fs::path settingsPath() { return *platform::DriveC::LocalPath(kSettingsPath); }
  // Without bytes this leaves the disk as it is and does not delete an existing file, so the tests
  // that loop over cases remove the file first.
  static void writeSettings(const std::optional<std::string>& bytes) {
    if (!bytes) return;
    fs::create_directories(settingsPath().parent_path());
    std::ofstream(settingsPath(), std::ios::binary) << *bytes;
  }
  // nullopt means no file at all, while an empty file gives an empty string. Tests compare with
  // nullopt to show that nothing has been written.
  static std::optional<std::string> readSettings() {
    if (!fs::exists(settingsPath())) return std::nullopt;
    std::ifstream in(settingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
};

// A click on a control the way the window system delivers it: to the control's window at the
// control's place, so a window that a modal show blocks does not get it.
void click(QWidget* w) {
  // A fatal failure here leaves the helper alone; the test that called it carries on.
  ASSERT_NE(w, nullptr);
  // The window must have been shown, because windowHandle() is null until the native window
  // exists.
  QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {},
                    w->mapTo(w->window(), w->rect().center()));
}

// Presses a key in a window; an access key's button is pressed at once and released (and
// clicked) a moment later: this returns once every button is up again.
void keyIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(window->windowHandle(), key, modifiers);
  const QList<QAbstractButton*> buttons = window->findChildren<QAbstractButton*>();
  // qWaitFor keeps the event loop turning, which the delayed release depends on. The timeout turns
  // a button that stays down into a failure instead of a hang.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton* b) { return b->isDown(); });
  })) << "a button stayed down";
}

// What a control is, by the design's kinds.
std::string kindOf(const QWidget* w) {
  // The first match wins. A widget that fits no kind comes out as "other", which no expected row
  // uses, so it fails the comparison.
  if (dynamic_cast<const Label*>(w)) return "label";
  if (dynamic_cast<const Image*>(w)) return "image";
  if (dynamic_cast<const OptionButton*>(w)) return "option button";
  if (dynamic_cast<const CommandButton*>(w)) return "command button";
  if (dynamic_cast<const Frame*>(w) && !w->inherits("QGroupBox")) return "frame";
  return "other";
}

// The text still has its access-key marks, so expected captions spell them out, as in "So&und
// Off". A widget that is neither a label nor a button gives an empty caption.
std::string captionOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text().toStdString();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text().toStdString();
  return "";
}

// The window's child widgets, bottom of the stack first.
std::vector<std::string> stackOf(const QWidget* window) {
  // Qt keeps a parent's child widgets in stacking order, as raise() and lower() move a widget
  // within this list. That makes the list itself the stack, with the topmost widget last.
  std::vector<std::string> names;
  for (const QObject* o : window->children()) {
    if (o->isWidgetType()) names.push_back(o->objectName().toStdString());
  }
  return names;
}

// The tab order: the controls that can take the focus, in the window's focus chain.
std::vector<std::string> tabOrderOf(QWidget* window) {
  // The focus chain is a ring through the window, so the walk ends when it comes round to its
  // start. Labels and frames are in the ring too and drop out by their focus policy.
  std::vector<std::string> names;
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
    if (w->focusPolicy() != Qt::NoFocus) names.push_back(w->objectName().toStdString());
  }
  return names;
}

// The lines of a label's caption as the label lays it out in its box.
int linesOf(const QLabel* l) {
  // The text is laid out at the label's width with more height than it needs, so it wraps as in
  // the label but is not limited by the box. Adding half a line spacing rounds to the nearest
  // line: at a spacing of 15, a height of 29 gives (29 + 7) / 15 = 2.
  const QFontMetrics fm(l->font());
  const QRect r =
      fm.boundingRect(QRect(0, 0, l->width(), 10000), int(l->alignment()) | Qt::TextWordWrap, l->text());
  return (r.height() + fm.lineSpacing() / 2) / fm.lineSpacing();
}
// The result can be wider than the label when a single word does not fit, because wrapping breaks
// at blanks. Callers therefore check the width as well as the height.
QRect textRectOf(const QLabel* l) {
  const QFontMetrics fm(l->font());
  return fm.boundingRect(QRect(0, 0, l->width(), 10000), int(l->alignment()) | Qt::TextWordWrap, l->text());
}

// The rows of a widget's picture that hold ink (dark text), as runs [first, last].
struct Band {
  int first;
  int last;
};
// A row counts as inked from its first pixel darker than grey 150, and rows that touch join one
// band: inked rows 2, 3, 4 and 8 give {2, 4} and {8, 8}. A line of text is one band as long as
// some letter covers each row in between, and the background has to be light.
std::vector<Band> inkBands(const QImage& image) {
  std::vector<Band> bands;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width() && !ink; ++x) ink = qGray(image.pixel(x, y)) < 150;
    if (!ink) continue;
    if (!bands.empty() && bands.back().last == y - 1) {
      bands.back().last = y;
    } else {
      bands.push_back({y, y});
    }
  }
  return bands;
}
// The runs of inked columns within the rows of one band.
int inkRunsAcross(const QImage& image, Band band) {
  // Counts the steps from a blank column to an inked one. Three dashes side by side give 3; a
  // single dash gives 1.
  int runs = 0;
  bool inRun = false;
  for (int x = 0; x < image.width(); ++x) {
    bool ink = false;
    for (int y = band.first; y <= band.last && !ink; ++y) ink = qGray(image.pixel(x, y)) < 150;
    if (ink && !inRun) ++runs;
    inRun = ink;
  }
  return runs;
}

// One common pixel format lets images from different sources be compared pixel by pixel.
QImage grabOf(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// family is the name the design asks for, which can differ from the face that the system finds for
// it.
struct FontRow {
  const char* name;
  const char* family;
  double points;
  bool bold;
  bool underline;
};

// family() on the font returns the name asked for, while QFontInfo returns the face that was
// matched. A row with "Arial" therefore passes only where the system maps that name to Liberation
// Sans.
void expectFonts(QWidget* window, const std::vector<FontRow>& rows) {
  for (const FontRow& r : rows) {
    const auto* w = window->findChild<QWidget*>(QString::fromLatin1(r.name));
    ASSERT_NE(w, nullptr) << r.name;
    const QFont f = w->font();
    EXPECT_EQ(f.family().toStdString(), r.family) << r.name;
    EXPECT_EQ(QFontInfo(f).family().toStdString(), "Liberation Sans")
        << r.name << ": the face found for the name";
    // Exact comparison works here, because the sizes used, such as 8.25 and 20.25, are multiples
    // of a quarter and have exact binary forms.
    EXPECT_EQ(f.pointSizeF(), r.points) << r.name;
    // QFont's own scale: 400 is normal and 700 is bold.
    EXPECT_EQ(f.weight(), r.bold ? 700 : 400) << r.name;
    EXPECT_EQ(f.underline(), r.underline) << r.name;
    EXPECT_FALSE(f.italic()) << r.name;
    EXPECT_FALSE(f.strikeOut()) << r.name;
  }
}

struct ControlRow {
  const char* name;
  const char* kind;
  // A string of its own and not a pointer, since some rows take the text from the live control
  // through a temporary.
  std::string caption;
  QRect pixels;             // the design's twips at 15 twips per pixel
  Qt::Alignment alignment;  // labels only
};

// Compares the number of child widgets with the table first, so a control that the table does not
// name fails too. The rows are then looked up by object name.
void expectControls(QWidget* window, const std::vector<ControlRow>& rows) {
  std::size_t widgets = 0;
  for (const QObject* o : window->children()) widgets += o->isWidgetType() ? 1 : 0;
  EXPECT_EQ(widgets, rows.size()) << "every control is a direct child of the form";
  for (const ControlRow& r : rows) {
    // Direct children only: the option buttons lie over the frame on the screen but must be its
    // siblings, not its children.
    auto* w = window->findChild<QWidget*>(QString::fromLatin1(r.name), Qt::FindDirectChildrenOnly);
    ASSERT_NE(w, nullptr) << r.name;
    EXPECT_EQ(kindOf(w), r.kind) << r.name;
    EXPECT_EQ(captionOf(w), r.caption) << r.name;
    EXPECT_EQ(w->geometry(), r.pixels) << r.name;
    EXPECT_TRUE(w->isVisible()) << r.name;
    EXPECT_TRUE(w->isEnabled()) << r.name;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      // alignment() holds the horizontal and the vertical part in one set of flags, so each is
      // masked out and compared by itself.
      EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, r.alignment) << r.name;
      EXPECT_EQ(l->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop) << r.name;
      EXPECT_TRUE(l->wordWrap()) << r.name << " breaks its caption at blanks";
      EXPECT_EQ(l->textFormat(), Qt::PlainText) << r.name;
    }
    // In a dialog, Enter presses the default button, and an auto-default button becomes the
    // default when it has the focus. With both off, Enter leaves the push buttons alone.
    if (auto* b = qobject_cast<QPushButton*>(w)) {
      EXPECT_FALSE(b->isDefault()) << r.name;
      EXPECT_FALSE(b->autoDefault()) << r.name;
    }
  }
}

// The path is relative to the working folder. The result of save() is not looked at, so a folder
// that cannot be written to does not fail the test.
void saveScreenshot(QWidget* window, const char* file) { window->grab().save(QString::fromLatin1(file)); }

// ---- The setup dialog over fakes ------------------------------------------------------

// The host records the forms it is asked to show (and returns at once) and the end.
class SetupTest : public DialogsTest {
 protected:
  // The dialog goes first, while the screen and the drive folder of the test still exist; the base
  // class then flushes the pending deletions and removes the folder.
  void TearDown() override {
    setup.Discard();
    DialogsTest::TearDown();
  }
  // Show(false) returns with the dialog open. The events still waiting are handled here, before
  // the test looks at places and focus.
  void open() {
    setup.Show(false);
    QCoreApplication::processEvents();
  }

  // The order of these members matters: module refers to host and drive, and setup to module and
  // host. They are built in this order and destroyed in reverse.
  testing::FakeHost host;
  platform::DriveC drive;
  Module module{host, drive};
  frmSetup setup{module, host};
};

TEST_F(SetupTest, TheWindowIsFixedWithACloseBoxAtItsPlace) {
  open();
  QWidget* w = setup.Window();
  EXPECT_EQ(w->windowTitle().toStdString(), "Screen Saver Setup");
  // geometry() leaves out the title bar and border. At 15 twips per pixel, 1845 / 15 = 123, 1755 /
  // 15 = 117, 4095 / 15 = 273 and 5400 / 15 = 360.
  EXPECT_EQ(w->geometry(), QRect(123, 117, 273, 360)) << "client area at 1845, 1755 twips, 4095 x 5400";
  EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "the user cannot resize it";
  const Qt::WindowFlags flags = w->windowFlags();
  // Qt::Dialog contains the bit of Qt::Window, so a plain bit test would also accept an ordinary
  // window. The type is masked out and compared as a whole.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
  const QList<QSize> sizes = w->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(16, 16)))
      << "the setup icon's two images";
  // QIcon has no equality operator, so the rendered 32-pixel images are compared instead.
  EXPECT_EQ(w->windowIcon().pixmap(32).toImage(), IconFromIco(assets::setupIcon()).pixmap(32).toImage());
}

TEST_F(SetupTest, TheControlsFollowTheDesign) {
  open();
  expectControls(
      setup.Window(),
      {
          {"Image1", "image", "", QRect(8, 8, 257, 124), {}},
          {"Label2", "label", "PICTURE SCREEN SAVER Version 1.0", QRect(8, 144, 257, 17), Qt::AlignHCenter},
          {"Label4", "label", captionOf(setup.Label4), QRect(8, 168, 257, 25), Qt::AlignHCenter},
          {"Label3", "label", captionOf(setup.Label3), QRect(8, 200, 257, 49), Qt::AlignHCenter},
          {"Frame1", "frame", "", QRect(8, 232, 257, 73), {}},
          {"lOption", "option button", "&Sound On", QRect(40, 256, 81, 33), {}},
          {"kOption", "option button", "So&und Off", QRect(168, 256, 81, 33), {}},
          {"Command1", "command button", "&Info", QRect(8, 320, 73, 33), {}},
          {"btnTest", "command button", "&Test", QRect(96, 320, 81, 33), {}},
          {"btnClose", "command button", "&Ok", QRect(192, 320, 73, 33), {}},
      });
  // The named members are the controls of those names.
  QWidget* w = setup.Window();
  for (QWidget* c : std::initializer_list<QWidget*>{setup.Image1, setup.Label2, setup.Label3, setup.Label4,
                                                    setup.Frame1, setup.lOption, setup.kOption, setup.btnTest,
                                                    setup.btnClose, setup.Command1}) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->parentWidget(), w) << c->objectName().toStdString();
  }
  // The table takes these two captions from the labels themselves, so its text check cannot fail
  // for them. Here at least some text is demanded.
  EXPECT_FALSE(setup.Label4->text().isEmpty());
  EXPECT_FALSE(setup.Label3->text().isEmpty());
  // No settings file has been written at this point, so this is the selection of a first start.
  EXPECT_EQ(setup.lOption->Value(), True) << "the design-time selection";
  EXPECT_EQ(setup.kOption->Value(), False);
  saveScreenshot(w, "frmSetup.png");
}

TEST_F(SetupTest, TheBannerIsStretchedToFillItsBox) {
  open();
  QPixmap banner;
  const assets::Bytes bmp = assets::bannerBmp();
  ASSERT_TRUE(banner.loadFromData(bmp.data(), static_cast<uint>(bmp.size()), "BMP"));
  ASSERT_EQ(banner.size(), QSize(282, 120));
  EXPECT_EQ(banner.toImage().depth(), 32) << "decoded from 24 bits per pixel";
  const QImage shown = grabOf(setup.Image1);
  ASSERT_EQ(shown.size(), QSize(257, 124));
  // The reference is scaled here from the decoded banner, apart from the control. Going from 282 x
  // 120 to 257 x 124, the picture shrinks across and grows down; keeping its proportions, it would
  // be only about 109 rows high and leave part of the box empty.
  const QImage expected = banner.toImage()
                              .scaled(257, 124, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
  // The largest difference in any colour channel at any pixel. The limit allows for small
  // differences in interpolation, while a banner that is shifted or not stretched would differ far
  // more wherever it has edges.
  int worst = 0;
  for (int y = 0; y < 124; ++y) {
    for (int x = 0; x < 257; ++x) {
      const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
      worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                        std::abs(qBlue(a) - qBlue(b))});
    }
  }
  EXPECT_LE(worst, 24) << "the banner fills the box across and down, each on its own";
}

TEST_F(SetupTest, FontsAndCaptionsFitTheirBoxes) {
  open();
  // A template for the rows below; its empty name is not used for a lookup.
  const FontRow def = {"", "Liberation Sans", 8.25, false, false};
  std::vector<FontRow> rows = {{"Label4", "Arial", 12, true, false}};
  for (const char* n :
       {"Label2", "Label3", "Frame1", "lOption", "kOption", "btnTest", "btnClose", "Command1"}) {
    rows.push_back({n, def.family, def.points, def.bold, def.underline});
  }
  expectFonts(setup.Window(), rows);
  // 255 twips are 255 / 15 = 17 pixels.
  EXPECT_LE(QFontMetrics(DialogFont()).height(), 17) << "one line of the default font fits 255 twips";

  // Labels: one line each but Label3, whose two lines stay above the frame that covers its
  // lowest 255 twips.
  for (auto [label, lines, visibleHeight] :
       {std::tuple{setup.Label2, 1, 17}, std::tuple{setup.Label4, 1, 25}, std::tuple{setup.Label3, 2, 32}}) {
    // Label3 starts at row 200 and the frame at row 232, which leaves 32 of the label's 49 rows in
    // view. The other two labels can use their whole height.
    const QRect text = textRectOf(label);
    EXPECT_EQ(linesOf(label), lines) << label->objectName().toStdString();
    EXPECT_LE(text.width(), label->width()) << label->objectName().toStdString();
    EXPECT_LE(text.height(), visibleHeight) << label->objectName().toStdString();
  }
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           setup.lOption, setup.kOption, setup.btnTest, setup.btnClose, setup.Command1}) {
    EXPECT_LE(b->sizeHint().height(), b->height()) << b->objectName().toStdString();
    // A radio button's size hint covers its indicator and text, so it can be compared directly.
    // For push buttons the text itself is measured, with 12 pixels added for the border, and
    // without the access-key mark, which is not drawn. text() returns a copy, so removing the mark
    // leaves the button alone.
    if (qobject_cast<QRadioButton*>(b)) {
      EXPECT_LE(b->sizeHint().width(), b->width()) << b->objectName().toStdString();
    } else {
      const int textWidth = QFontMetrics(b->font()).horizontalAdvance(b->text().remove(QLatin1Char('&')));
      EXPECT_LE(textWidth + 12, b->width()) << b->objectName().toStdString();
    }
  }
}

TEST_F(SetupTest, TabOrderFocusAndStacking) {
  open();
  QWidget* w = setup.Window();
  // The chain lists both option buttons, although pressing Tab stops at the selected one alone, as
  // the presses below show.
  EXPECT_EQ(tabOrderOf(w),
            (std::vector<std::string>{"lOption", "kOption", "btnTest", "btnClose", "Command1"}));
  EXPECT_EQ(w->focusWidget(), setup.lOption) << "the first control in tab order has the focus on opening";
  // Tab stops at the selected option button of the group only; the arrow keys move within it.
  const auto tabbing = [&](int presses) {
    // Gives the name of the control that holds the focus after each press. Four presses make a
    // full round: three push buttons and the one option button that is selected.
    std::vector<std::string> visited;
    for (int i = 0; i < presses; ++i) {
      QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
      visited.push_back(w->focusWidget()->objectName().toStdString());
    }
    return visited;
  };
  EXPECT_EQ(tabbing(4), (std::vector<std::string>{"btnTest", "btnClose", "Command1", "lOption"}));
  QTest::keyClick(w->windowHandle(), Qt::Key_Right);
  EXPECT_EQ(setup.kOption->Value(), True) << "an arrow key selects the next option button";
  // The round now starts from kOption, which took the focus together with the selection, so it
  // also ends there.
  EXPECT_EQ(tabbing(4), (std::vector<std::string>{"btnTest", "btnClose", "Command1", "kOption"}));
  EXPECT_EQ(readSettings(), std::nullopt) << "choosing writes nothing";

  EXPECT_EQ(stackOf(w), (std::vector<std::string>{"Label2", "Label3", "Label4", "Image1", "Frame1", "lOption",
                                                  "kOption", "btnTest", "btnClose", "Command1"}))
      << "bottom first";
  // Where boxes overlap: the option buttons over the frame, the frame over Label3's foot.
  const struct {
    QPoint at;
    const char* top;
  } kPoints[] = {
      {{50, 270}, "lOption"}, {{200, 270}, "kOption"}, {{20, 300}, "Frame1"},
      {{136, 240}, "Frame1"}, {{136, 205}, "Label3"},  {{136, 150}, "Label2"},
  };
  // childAt() returns the topmost visible child at a point. At (136, 240) both Label3, rows 200 to
  // 248, and Frame1, rows 232 to 304, cover the point and the frame must win; at (136, 205) Label3
  // is alone.
  for (const auto& p : kPoints) {
    const QWidget* top = w->childAt(p.at);
    ASSERT_NE(top, nullptr) << p.top;
    EXPECT_EQ(top->objectName().toStdString(), p.top) << p.at.x() << "," << p.at.y();
  }
}

TEST_F(SetupTest, TheStoredSettingSelectsTheOption) {
  // 2, with or without blanks around it, is the one value here that selects "Sound Off". 0, an
  // empty file and a missing file are taken as 1, while 3 and -1 stay in SettingValue as they are,
  // although the dialog shows "Sound On".
  const struct {
    std::optional<std::string> stored;
    Integer settingValue;
    bool soundOn;
  } kCases[] = {
      {"1\r\n", 1, true}, {"2\r\n", 2, false},  {" 2 \r\n", 2, false},   {"0\r\n", 1, true},
      {"3\r\n", 3, true}, {"-1\r\n", -1, true}, {std::nullopt, 1, true}, {"", 1, true},
  };
  for (const auto& c : kCases) {
    const std::string name = c.stored ? '"' + *c.stored + '"' : "missing";
    // Removed first, because writeSettings does nothing for the missing case and the file of the
    // case before would still be there.
    fs::remove(settingsPath());
    writeSettings(c.stored);
    // Each case gets its own host, module and dialog, so a setting loaded by one case cannot reach
    // the next.
    testing::FakeHost h;
    Module m(h, drive);
    frmSetup s(m, h);
    s.Show(false);
    EXPECT_EQ(m.SettingValue, c.settingValue) << name;
    EXPECT_EQ(s.lOption->Value(), c.soundOn ? True : False) << name;
    EXPECT_EQ(s.kOption->Value(), c.soundOn ? False : True) << name;
    EXPECT_EQ(readSettings(), c.stored) << name << ": loading writes nothing";
    s.Discard();
  }
}

// Ok and Test save the choice: 1 when "Sound On" is selected, else 2.
TEST_F(SetupTest, OkAndTestSaveTheChoice) {
  // Messages print the choice as a number: 0 for Keep, 1 for PickOn, 2 for PickOff.
  enum Choice { Keep, PickOn, PickOff };
  // What is written comes from the selected option button and not from the number that was read: a
  // stored 3 with the choice kept becomes 1.
  const struct {
    std::optional<std::string> stored;
    Choice choice;
    const char* written;
  } kCases[] = {
      {"2\r\n", Keep, "2\r\n"},         {"1\r\n", Keep, "1\r\n"}, {"1\r\n", PickOff, "2\r\n"},
      {"2\r\n", PickOn, "1\r\n"},       {"3\r\n", Keep, "1\r\n"}, {std::nullopt, Keep, "1\r\n"},
      {std::nullopt, PickOff, "2\r\n"},
  };
  for (const char* button : {"Ok", "Test"}) {
    for (const auto& c : kCases) {
      const std::string name = std::string(button) + " after " + (c.stored ? *c.stored : "missing") +
                               " choice " + std::to_string(c.choice);
      fs::remove(settingsPath());
      writeSettings(c.stored);
      testing::FakeHost h;
      Module m(h, drive);
      frmSetup s(m, h);
      std::optional<std::string> atShow;
      // Runs at the moment the dialog asks for the show. Reading the file here, and not after the
      // click, tells a write before the show from one that follows it.
      h.onShowModal = [&](std::string_view) { atShow = readSettings(); };
      s.Show(false);
      if (c.choice == PickOn) click(s.lOption);
      if (c.choice == PickOff) click(s.kOption);
      EXPECT_EQ(readSettings(), c.stored) << name << ": choosing writes nothing";
      if (std::string(button) == "Ok") {
        click(s.btnClose);
        EXPECT_EQ(h.calls, (std::vector<std::string>{"end"})) << name;
      } else {
        // Noted before the press, to compare with the selection after the show has returned.
        const bool soundOn = s.lOption->Value() == True;
        click(s.btnTest);
        EXPECT_EQ(h.calls, (std::vector<std::string>{"show frmSaver"})) << name;
        EXPECT_EQ(atShow, c.written) << name << ": written before the show starts";
        EXPECT_EQ(s.lOption->Value() == True, soundOn) << name << ": the choice stays as it was";
        EXPECT_TRUE(s.IsLoaded()) << name;
      }
      EXPECT_EQ(readSettings(), c.written) << name;
      s.Discard();
    }
  }
}

TEST_F(SetupTest, InfoShowsTheVersionBoxAndTheCloseBoxWritesNothing) {
  open();
  click(setup.kOption);
  click(setup.Command1);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show frmVersion"}));
  EXPECT_EQ(setup.kOption->Value(), True);
  // The fake host would have recorded an "end". In ProgramTest the same close box does end the
  // program, but by way of Main, which returns once the dialog is gone.
  setup.Window()->close();
  EXPECT_FALSE(setup.IsLoaded()) << "the close box unloads the dialog";
  EXPECT_EQ(host.calls, (std::vector<std::string>{"show frmVersion"})) << "and ends nothing by itself";
  EXPECT_EQ(readSettings(), std::nullopt);
}

TEST_F(SetupTest, EnterAndEscapePressNothingAndAccessKeysPressTheirControl) {
  // The first round puts the focus on an option button and sends keys to it; the second leaves the
  // focus where opening put it.
  for (const bool onOption : {true, false}) {
    open();
    if (onOption) setup.kOption->setFocus();
    QWidget* target = onOption ? static_cast<QWidget*>(setup.kOption) : setup.Window();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      // Each key goes in by two ways: straight to the widget, and through the native window, which
      // passes it on to the widget with the focus.
      QTest::keyClick(target, key);
      QTest::keyClick(setup.Window()->windowHandle(), key);
    }
    EXPECT_TRUE(setup.IsLoaded()) << "Escape closes nothing";
    EXPECT_TRUE(host.calls.empty()) << "Enter presses no button";
    EXPECT_EQ(readSettings(), std::nullopt);
    setup.Discard();
  }

  // One dialog serves all rows, so their order matters: U selects "Sound Off", S selects "Sound
  // On" again, and the last three rows expect that selection to be left alone. The fake host
  // records the requests but opens nothing and ends nothing.
  const struct {
    Qt::Key key;
    const char* call;
    bool soundOn;
  } kKeys[] = {
      {Qt::Key_U, nullptr, false},          {Qt::Key_S, nullptr, true}, {Qt::Key_T, "show frmSaver", true},
      {Qt::Key_I, "show frmVersion", true}, {Qt::Key_O, "end", true},
  };
  open();
  for (const auto& k : kKeys) {
    // Cleared per row, so that the comparison sees the calls of this key alone.
    host.calls.clear();
    keyIn(setup.Window(), k.key, Qt::AltModifier);
    EXPECT_EQ(host.calls, k.call ? std::vector<std::string>{k.call} : std::vector<std::string>{}) << k.key;
    EXPECT_EQ(setup.lOption->Value(), k.soundOn ? True : False) << k.key;
  }
}

TEST_F(SetupTest, PlacesFollowTheScreensTwipsPerPixel) {
  // Replaces the 15 from SetUp and has to come before open(), which lays out the dialog.
  platform::SetScreenForTests(1920, 1080, 12);  // 120 dots per inch
  open();
  // Fractions go to the nearest pixel: 1845 / 12 = 153.75 becomes 154, and 1755 / 12 = 146.25
  // becomes 146.
  EXPECT_EQ(setup.Window()->geometry(), QRect(154, 146, 341, 450));  // 1845/12, 1755/12, 4095/12, 5400/12
  // The design's 120, 120, 3855 and 1860 twips: 3855 / 12 = 321.25 becomes 321, and the others
  // divide evenly.
  EXPECT_EQ(setup.Image1->geometry(), QRect(10, 10, 321, 155));
  EXPECT_EQ(setup.btnClose->geometry(), QRect(240, 400, 91, 41));
}

// ---- The version box ------------------------------------------------------------------

class VersionTest : public DialogsTest {
 protected:
  // As in SetupTest, the form goes before the base class removes what it was shown with.
  void TearDown() override {
    version.Discard();
    DialogsTest::TearDown();
  }
  void open() {
    version.Show(false);
    QCoreApplication::processEvents();
  }
  // Built with no host and no module, so this box can be tested by itself.
  frmVersion version;
};

TEST_F(VersionTest, TheWindowIsFixedWithACloseBoxAtItsPlace) {
  open();
  QWidget* w = version.Window();
  EXPECT_EQ(w->windowTitle().toStdString(), "Version-Info");
  // 1875 / 15 = 125, 2070 / 15 = 138, 4050 / 15 = 270 and 5070 / 15 = 338.
  EXPECT_EQ(w->geometry(), QRect(125, 138, 270, 338)) << "client area at 1875, 2070 twips, 4050 x 5070";
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  const Qt::WindowFlags flags = w->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  const QList<QSize> sizes = w->windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(16, 16)));
  EXPECT_EQ(w->windowIcon().pixmap(32).toImage(), IconFromIco(assets::versionIcon()).pixmap(32).toImage());
}

TEST_F(VersionTest, TheControlsFollowTheDesign) {
  open();
  QWidget* w = version.Window();
  const auto text = [](Label* l) { return l->text().toStdString(); };
  // Taken from the labels themselves, so the rows for these four check place and alignment but not
  // the wording. ProgramTest compares Label5's text with a fixed value.
  const std::string label5 = text(version.Label5), label8 = text(version.Label8),
                    label10 = text(version.Label10), label6 = text(version.Label6);
  expectControls(
      w,
      {
          {"Label1", "label", "TARNEX", QRect(8, 8, 257, 33), Qt::AlignHCenter},
          {"Label3", "label", "Picture", QRect(8, 40, 257, 25), Qt::AlignHCenter},
          {"Label2", "label", "Screen Saver Version 1.0", QRect(8, 64, 257, 17), Qt::AlignHCenter},
          {"Label4", "label", "Download other Screen Savers at :", QRect(8, 96, 257, 25), Qt::AlignHCenter},
          {"Label5", "label", label5, QRect(8, 120, 257, 17), Qt::AlignHCenter},
          {"Label7", "label", "Beta Test by :", QRect(8, 152, 257, 17), Qt::AlignLeft},
          {"Label8", "label", label8, QRect(8, 176, 73, 49), Qt::AlignLeft},
          {"Label9", "label", "-   -  -   ", QRect(88, 176, 9, 49), Qt::AlignLeft},
          {"Label10", "label", label10, QRect(112, 176, 49, 49), Qt::AlignLeft},
          {"Label11", "label", "Many thanks to :", QRect(8, 232, 81, 17), Qt::AlignLeft},
          {"Label6", "label", label6, QRect(8, 256, 257, 17), Qt::AlignLeft},
          {"btnVersionOKbutton", "command button", "OK", QRect(184, 296, 81, 33), {}},
          {"Label12", "label", "Date : 02 December 1996", QRect(8, 312, 129, 17), Qt::AlignLeft},
      });
  for (const std::string& t : {label5, label8, label10, label6}) EXPECT_FALSE(t.empty());
  // The two differ in height but end on the same row: 312 + 17 - 1 and 296 + 33 - 1 are both 328.
  EXPECT_EQ(version.Label12->geometry().bottom(), version.btnVersionOKbutton->geometry().bottom());

  expectFonts(w, {
                     {"Label1", "Arial", 20.25, true, false},
                     {"Label3", "Arial", 12, true, false},
                     {"Label4", "Arial", 9, false, true},
                     {"Label7", "Arial", 8.25, false, true},
                     {"Label8", "Arial", 8.25, false, false},
                     {"Label11", "Arial", 8.25, false, true},
                     {"Label6", "Arial", 9.75, false, false},
                     {"Label2", "Liberation Sans", 8.25, false, false},
                     {"Label5", "Liberation Sans", 8.25, false, false},
                     {"Label9", "Liberation Sans", 8.25, false, false},
                     {"Label10", "Liberation Sans", 8.25, false, false},
                     {"Label12", "Liberation Sans", 8.25, false, false},
                     {"btnVersionOKbutton", "Liberation Sans", 8.25, false, false},
                 });

  // The labels take no focus, which leaves the button as the only stop.
  EXPECT_EQ(tabOrderOf(w), (std::vector<std::string>{"btnVersionOKbutton"}));
  EXPECT_EQ(w->focusWidget(), version.btnVersionOKbutton) << "OK holds the focus from the opening";
  EXPECT_EQ(stackOf(w), (std::vector<std::string>{"Label1", "Label2", "Label3", "Label4", "Label5", "Label6",
                                                  "Label7", "Label8", "Label9", "Label10", "Label11",
                                                  "Label12", "btnVersionOKbutton"}));
  // The rows that overlap by one pixel.
  EXPECT_EQ(w->childAt(100, 40), version.Label3);
  // Label3 covers rows 40 to 64 and Label2 starts at row 64, so both hold this point. Label3
  // stands later in the stack and wins, although Label2 lies lower in the window.
  EXPECT_EQ(w->childAt(100, 64), version.Label3);
  EXPECT_EQ(w->childAt(100, 120), version.Label5);
  saveScreenshot(w, "frmVersion.png");
}

TEST_F(VersionTest, CaptionsFitTheirBoxes) {
  open();
  // The second value is the number of lines the caption must wrap into. The three columns of the
  // testers' table need three each.
  const struct {
    Label* label;
    int lines;
  } kLabels[] = {
      {version.Label1, 1},  {version.Label3, 1},  {version.Label2, 1}, {version.Label4, 1},
      {version.Label5, 1},  {version.Label7, 1},  {version.Label8, 3}, {version.Label9, 3},
      {version.Label10, 3}, {version.Label11, 1}, {version.Label6, 1}, {version.Label12, 1},
  };
  for (const auto& c : kLabels) {
    const QRect text = textRectOf(c.label);
    EXPECT_EQ(linesOf(c.label), c.lines) << c.label->objectName().toStdString();
    EXPECT_LE(text.width(), c.label->width()) << c.label->objectName().toStdString();
    EXPECT_LE(text.height(), c.label->height()) << c.label->objectName().toStdString();
  }
  // The default font: a dash fits Label9's width, a dash, its blanks and the next dash do not.
  const QFontMetrics fm(DialogFont());
  // These two widths make Label9 break after every dash. In a box 9 pixels wide, one dash fits and
  // a second no longer does, so its one-line caption becomes three lines.
  EXPECT_LE(fm.horizontalAdvance(QStringLiteral("-")), 9);
  EXPECT_GT(fm.horizontalAdvance(QStringLiteral("-  -")), 9);
  EXPECT_LE(fm.height(), 17);
  EXPECT_LE(QFontMetrics(version.btnVersionOKbutton->font()).horizontalAdvance(QStringLiteral("OK")) + 12,
            version.btnVersionOKbutton->width());
}

// Drawn: three names, three dashes one below the other, three countries, on the same lines.
TEST_F(VersionTest, TheTestersTableLinesUp) {
  open();
  // The three labels share top row 176 and height 49, so row numbers in one picture can be
  // compared with those in another.
  const QImage names = grabOf(version.Label8), dashes = grabOf(version.Label9),
               countries = grabOf(version.Label10);
  const std::vector<Band> nameBands = inkBands(names), dashBands = inkBands(dashes),
                          countryBands = inkBands(countries);
  // Fatal, since the loop below indexes three bands in each list.
  ASSERT_EQ(nameBands.size(), 3u);
  ASSERT_EQ(dashBands.size(), 3u);
  ASSERT_EQ(countryBands.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(inkRunsAcross(dashes, dashBands[i]), 1) << "one dash on line " << i;
    // A dash is far lower than a letter, so its band must lie inside the band of the name on the
    // same line, and likewise inside that of the country.
    EXPECT_GE(dashBands[i].first, nameBands[i].first) << "line " << i;
    EXPECT_LE(dashBands[i].last, nameBands[i].last) << "line " << i;
    EXPECT_GE(dashBands[i].first, countryBands[i].first) << "line " << i;
    EXPECT_LE(dashBands[i].last, countryBands[i].last) << "line " << i;
  }
  // Both ends count, so a difference of 2 means at most three rows of ink.
  for (const Band& b : dashBands) EXPECT_LE(b.last - b.first, 2) << "a dash, not a letter";
}

// ---- The program: Main, the real forms runtime, drive C and the real show -------------

class ProgramTest : public DialogsTest {
 protected:
  // The dialog asks for other forms by name, as calls such as "show frmSaver" in the tests above
  // show, so the real runtime has to know all three before Main runs.
  ProgramTest() {
    runtime.Register(setup);
    runtime.Register(version);
    runtime.Register(saver);
  }
  // Runs Main with the empty command line; body runs inside the setup dialog's modal show.
  // The body ends the program or closes the dialog.
  void runProgram(std::function<void()> body) {
    // The timer is queued before Main starts and fires once the dialog's modal loop turns, so body
    // runs while Main is still blocked.
    QTimer::singleShot(0, [this, body = std::move(body)] {
      body();
      // If body left the dialog open, Main would not return and the test would hang. The failure
      // is recorded and the program ended instead.
      if (setup.IsLoaded() && !runtime.Ended()) {
        ADD_FAILURE() << "the dialog is still open";
        runtime.End();
      }
    });
    // Blocks until the dialog is closed or the program ends; body has run by then.
    module.Main();
    EXPECT_TRUE(runtime.Ended());
    EXPECT_FALSE(setup.IsLoaded());
  }
  // Schedules what the user does while the show runs; the show must have ended after it.
  void duringShow(std::function<void()> actions) {
    // Call this before the click that opens the show, because that click does not return until the
    // show is over. The timer fires in the show's own modal loop.
    QTimer::singleShot(0, [this, actions = std::move(actions)] {
      EXPECT_TRUE(saver.IsLoaded());
      // Activation arrives as an event some time after the window opens, and key presses need an
      // active window.
      EXPECT_TRUE(QTest::qWaitForWindowActive(saver.Window()));
      actions();
      // Unloading lets the blocked click return, so a show that did not end gives a failure and
      // not a hang.
      if (saver.IsLoaded()) {
        ADD_FAILURE() << "the show did not end";
        saver.Unload();
      }
    });
  }
  // Works like duringShow: queue it first, then click the button that opens the box.
  void duringVersionBox(std::function<void()> actions) {
    QTimer::singleShot(0, [this, actions = std::move(actions)] {
      EXPECT_TRUE(version.IsLoaded());
      EXPECT_TRUE(QTest::qWaitForWindowActive(version.Window()));
      actions();
      if (version.IsLoaded()) {
        ADD_FAILURE() << "the version box did not close";
        version.Unload();
      }
    });
  }
  QWindow* showWindow() { return saver.Window()->windowHandle(); }

  // module refers to runtime and drive, and the forms to module, so the order of these members is
  // the order they must be built in.
  platform::Runtime runtime{{}};
  platform::DriveC drive;
  Module module{runtime, drive};
  frmSetup setup{module, runtime};
  frmVersion version;
  // The show gets its timers from this factory, so the test and not the program decides their
  // kind.
  frmSaver saver{module, [] { return std::make_unique<testing::VirtualTimer>(); }};
};

TEST_F(ProgramTest, OkSavesTheChoiceAndEndsTheProgram) {
  // Starts from the opposite value, so a 2 in the file afterwards can only come from the click.
  writeSettings("1\r\n");
  runProgram([&] {
    EXPECT_EQ(setup.lOption->Value(), True);
    click(setup.kOption);
    click(setup.btnClose);
    EXPECT_TRUE(runtime.Ended());
  });
  EXPECT_EQ(readSettings(), "2\r\n");
  EXPECT_FALSE(setup.IsLoaded());
}

TEST_F(ProgramTest, TheCloseBoxEndsTheProgramAndWritesNothing) {
  writeSettings("2\r\n");
  runProgram([&] {
    EXPECT_EQ(setup.kOption->Value(), True);
    // Selects "Sound On" without saving it; the file must still hold 2 at the end.
    click(setup.lOption);
    setup.Window()->close();
  });
  EXPECT_TRUE(runtime.Ended());
  EXPECT_EQ(readSettings(), "2\r\n");
}

// Test twice: each show reads what its press wrote, and the mouse state carries over, so
// the second show, after one that a key ended, ignores keys and buttons until the pointer's
// position has been reported. (A show reports the pointer's resting place when it appears
// over the background, so for the second show the pointer rests on the first picture.)
TEST_F(ProgramTest, TestRunsTheShowOverTheDialogAndReturnsToIt) {
  runProgram([&] {
    click(setup.kOption);
    // Queued now, run during the click on btnTest further down.
    duringShow([&] {
      EXPECT_EQ(readSettings(), "2\r\n");
      EXPECT_EQ(saver.SoundOn, False) << "the show reads the setting from the file";
      EXPECT_FALSE(runtime.Pointer().PointerVisible());
      click(setup.btnClose);  // the dialog takes no input while the show is up
      keyIn(setup.Window(), Qt::Key_O, Qt::AltModifier);
      EXPECT_FALSE(runtime.Ended());
      EXPECT_TRUE(saver.IsLoaded());
      // A press without a release: the press ends the show, and its window would be gone before
      // the release came.
      QTest::keyPress(saver.Window(), Qt::Key_A);  // the first show: a key ends it
    });
    click(setup.btnTest);  // returns once the show has ended
    EXPECT_FALSE(saver.IsLoaded());
    EXPECT_TRUE(setup.IsLoaded());
    EXPECT_EQ(setup.kOption->Value(), True) << "the dialog shows the choice as the user left it";
    EXPECT_TRUE(runtime.Pointer().PointerVisible()) << "the pointer is back over the dialog";
    // The clicks that follow need the dialog active again, and activation returns through the
    // event loop.
    EXPECT_TRUE(QTest::qWaitForWindowActive(setup.Window())) << "the dialog is active again";

    click(setup.lOption);
    const QPoint onFirstPicture(600, 400);
    // The pointer has to be in place before the show opens, since the show meets it where it
    // rests.
    QCursor::setPos(onFirstPicture);
    duringShow([&] {
      // A fatal failure leaves this lambda alone; duringShow then unloads the show, so the click
      // still returns.
      ASSERT_TRUE(saver.Picture(Pic::PirelPic)->geometry().contains(onFirstPicture));
      EXPECT_EQ(readSettings(), "1\r\n");
      EXPECT_EQ(saver.SoundOn, True);
      // A full click this time, because the show is expected to outlive the key.
      QTest::keyClick(saver.Window(), Qt::Key_B);
      // Built by hand and sent straight to the widget, so no mouse move comes along with the
      // press. A move would arm the show and spoil the check.
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), saver.Window()->mapToGlobal(QPointF(3, 3)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(saver.Window(), &press);  // a button pressed where the pointer rests
      EXPECT_TRUE(saver.IsLoaded()) << "after a show ended by a key, keys and buttons wait for a move";
      // With no picture at this point, the move below reaches the background window itself.
      ASSERT_EQ(saver.Window()->childAt(10, 10), nullptr) << "the point lies on the background";
      QTest::mouseMove(showWindow(), QPoint(10, 10));
      EXPECT_TRUE(saver.IsLoaded()) << "the first move only arms the show";
      // The same kind of key that was ignored before the move now ends the show.
      QTest::keyPress(saver.Window(), Qt::Key_C);
    });
    click(setup.btnTest);
    EXPECT_EQ(setup.lOption->Value(), True);

    click(setup.kOption);  // a change after Test, then the close box: the change is lost
    setup.Window()->close();
  });
  EXPECT_TRUE(runtime.Ended());
  // The 1 that the second Test wrote; the later click on kOption was not saved.
  EXPECT_EQ(readSettings(), "1\r\n");
}

TEST_F(ProgramTest, TestThenOkWritesTwice) {
  writeSettings("2\r\n");
  runProgram([&] {
    duringShow([&] { QTest::keyPress(saver.Window(), Qt::Key_A); });
    click(setup.btnTest);
    EXPECT_EQ(readSettings(), "2\r\n");
    // Changes the selection after Test has written the old one, so the file ends at 1 only if Ok
    // writes again.
    click(setup.lOption);
    click(setup.btnClose);
  });
  EXPECT_EQ(readSettings(), "1\r\n");
}

// Info, then OK; Info, then the close box; Info again: every opening starts from the design
// state at the box's own place with the focus on OK, and the dialog is left as it was.
TEST_F(ProgramTest, InfoOpensTheVersionBoxFromItsDesignStateEachTime) {
  runProgram([&] {
    click(setup.kOption);
    setup.Window()->move(600, 400);  // the box opens at its own place all the same
    // Called in each of the three openings. It looks at place, text, font, focus and modality, and
    // the first opening changes several of these before it closes.
    const auto expectDesignState = [&] {
      EXPECT_EQ(version.Window()->geometry(), QRect(125, 138, 270, 338));
      EXPECT_EQ(version.Label5->text(), QStringLiteral("http://www.example.com/screensavers/"));
      EXPECT_EQ(version.Label1->font().pointSizeF(), 20.25);
      EXPECT_EQ(version.Window()->focusWidget(), version.btnVersionOKbutton);
      EXPECT_TRUE(version.Window()->isModal());
    };
    duringVersionBox([&] {
      expectDesignState();
      // Each of these would leave a trace if it got through: Ok would end the program and Info
      // would ask for the box again.
      click(setup.btnClose);  // the dialog takes no input while the box is up
      click(setup.Command1);
      keyIn(setup.Window(), Qt::Key_O, Qt::AltModifier);
      EXPECT_FALSE(runtime.Ended());
      // Changes to the open box do not survive its closing.
      version.Label5->setText(QStringLiteral("changed"));
      // Like the text and the place, the font is one of the things expectDesignState looks at, so
      // a box that kept its old widgets would fail at the next opening.
      version.Label1->setFont(DesignFont("Arial", 8));
      version.Window()->move(700, 700);
      version.btnVersionOKbutton->setFocus();
      click(version.btnVersionOKbutton);
    });
    click(setup.Command1);  // returns once the box is closed
    EXPECT_FALSE(version.IsLoaded());
    EXPECT_TRUE(QTest::qWaitForWindowActive(setup.Window())) << "the dialog is active again";

    duringVersionBox([&] {
      expectDesignState();
      // The second way out, the close box; the first was a click on OK, and the third is the space
      // bar on the focused button.
      version.Window()->close();
    });
    click(setup.Command1);
    EXPECT_FALSE(version.IsLoaded());

    duringVersionBox([&] {
      expectDesignState();
      QTest::keyClick(version.btnVersionOKbutton, Qt::Key_Space);
    });
    click(setup.Command1);
    EXPECT_FALSE(version.IsLoaded());
    EXPECT_EQ(setup.kOption->Value(), True) << "the dialog is unchanged";
    EXPECT_EQ(readSettings(), std::nullopt) << "and nothing has been written";
    // Closes the dialog so that Main can return.
    setup.Window()->close();
  });
  EXPECT_TRUE(runtime.Ended());
}

}  // namespace
}  // namespace tarnex

// The test program needs its own main, because a QApplication must exist before the first widget
// or pixmap is made. It lives until all tests have run.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
