// The show form, headless: its load, its pictures as drawn, and its input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "assets/assets.h"
#include "platform/screen.h"
#include "show/frmsaver.h"
#include "tests/fakes.h"
#include "tests/virtualtimer.h"

namespace tarnex {
namespace {

using testing::FakeDrive;
using testing::FakeHost;
using testing::VirtualTimer;

// A drive that also notes each read of the settings file in the host's call list.
class LoggingDrive : public FakeDrive {
 public:
  explicit LoggingDrive(FakeHost& host) : host_(host) {}
  std::optional<std::string> ReadPrefix(std::string_view path, std::size_t maxBytes) override {
    host_.calls.push_back("read " + std::string(path));
    return FakeDrive::ReadPrefix(path, maxBytes);
  }

 private:
  FakeHost& host_;
};

class SaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetScreenForTests(800, 600, 15);
    // The pointer rests in the top left corner, where the first show of a run ignores it.
    QCursor::setPos(0, 0);
    host.onUnload = [this](std::string_view) { saver.Unload(); };
    host.onShowModal = [this](std::string_view) { saver.Show(true); };
  }
  void TearDown() override {
    saver.Discard();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::ClearScreenForTests();
  }
  void setSetting(const char* text) { drive.files[kSettingsPath] = text; }
  void load() {
    saver.Show(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(saver.Window()));
  }
  VirtualTimer* timer() const { return static_cast<VirtualTimer*>(saver.ChainTimer()); }
  std::vector<Pic> visiblePictures() const {
    std::vector<Pic> v;
    for (std::size_t i = 0; i < kPictureCount; ++i) {
      if (saver.Picture(picAt(i))->Visible()) v.push_back(picAt(i));
    }
    return v;
  }
  QWindow* handle() const { return saver.Window()->windowHandle(); }
  QPoint centreOf(Pic p) const { return saver.Picture(p)->geometry().center(); }

  FakeHost host;
  LoggingDrive drive{host};
  Module module{host, drive};
  frmSaver saver{module, [] { return std::make_unique<VirtualTimer>(1); }};
};

TEST_F(SaverTest, LoadHidesThePointerReadsTheSettingAndArmsTheOpeningHold) {
  setSetting("1\r\n");
  saver.Load();  // the load's effects, before the window is shown
  EXPECT_EQ(host.calls, (std::vector<std::string>{"read c:\\DRAV01.ini", "sound Pirel01.wav flags 1"}));
  EXPECT_EQ(host.cursorCounter, -1);
  EXPECT_EQ(host.cursorCalls, 1);
  EXPECT_EQ(module.FirstMove, True);
  EXPECT_EQ(module.SettingValue, 1);
  EXPECT_EQ(saver.SoundOn, True);
  EXPECT_EQ(module.SoundName, "Pirel01.wav");
  EXPECT_EQ(saver.Window()->geometry(), QRect(0, 0, 800, 600));
  EXPECT_TRUE(saver.Window()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(saver.Window()->windowTitle().isEmpty());
  EXPECT_EQ(visiblePictures(), std::vector<Pic>{Pic::PirelPic});
  ASSERT_NE(saver.Chain(), nullptr);
  EXPECT_EQ(saver.Chain()->EnabledTimer(), TimerId::Timer202);
  EXPECT_EQ(saver.Chain()->EnabledCount(), 1);
  EXPECT_EQ(timer()->Due(), saver.Chain()->EnabledAtUs() + 12'000'000);
  load();
  EXPECT_TRUE(saver.Window()->isFullScreen());
  EXPECT_EQ(saver.Window()->windowState() & Qt::WindowFullScreen, Qt::WindowFullScreen);
}

TEST_F(SaverTest, TheSettingChoosesTheSoundFlagAtAFirstAndALaterShow) {
  const struct {
    const char* name;
    std::optional<const char*> first, second;  // nullopt: no settings file
    Integer soundOnFirst, soundOnSecond;
  } kCases[] = {
      {"on then off", "1", "2", True, False},
      {"off then on", "2", "1", False, True},
      {"missing reads as on", std::nullopt, std::nullopt, True, True},
      {"0 reads as on", "0", "0", True, True},
      {"3 at a first show keeps it off", "3", "3", False, False},
      {"3 after on keeps it on", "1", "3", True, True},
      {"3 after off keeps it off", "2", "3", False, False},
  };
  for (const auto& c : kCases) {
    FakeHost h;
    FakeDrive d;
    Module m(h, d);
    frmSaver s(m, [] { return std::make_unique<VirtualTimer>(1); });
    const std::optional<const char*> settings[2] = {c.first, c.second};
    const Integer expected[2] = {c.soundOnFirst, c.soundOnSecond};
    for (int show = 0; show < 2; ++show) {
      if (settings[show]) {
        d.files[kSettingsPath] = *settings[show];
      } else {
        d.files.erase(kSettingsPath);
      }
      h.played.clear();
      s.Show(false);
      EXPECT_EQ(s.SoundOn, expected[show]) << c.name << " show " << show;
      EXPECT_EQ(m.SoundName, "Pirel01.wav") << c.name;
      EXPECT_EQ(h.played,
                expected[show] == True ? std::vector<std::string>{"Pirel01.wav"} : std::vector<std::string>{})
          << c.name << " show " << show;
      s.Unload();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(SaverTest, PicturesArePlacedInPixelsAndStackedAsSpecified) {
  load();
  // 800 x 600: PirelPic at 126, 74 (a third of the free space), pieces flush inside.
  EXPECT_EQ(saver.Picture(Pic::PirelPic)->pos(), QPoint(126, 74));
  EXPECT_EQ(saver.Picture(Pic::Sword01Pic)->pos(), QPoint(126 + 257, 74 + 240));
  EXPECT_EQ(saver.Picture(Pic::Sword08Pic)->pos(), QPoint(126 + 258, 74 + 137));
  EXPECT_EQ(saver.Picture(Pic::Sword17Pic)->pos(), QPoint(126 + 257, 74));
  EXPECT_EQ(saver.Picture(Pic::OskirPic)->pos(), QPoint(315, 236));
  EXPECT_EQ(saver.Picture(Pic::Laser10Pic)->pos(), QPoint(456, 236));
  EXPECT_EQ(saver.Picture(Pic::GrellPic)->pos(), QPoint(242, 207));
  const QObjectList& children = saver.Window()->children();
  std::vector<const QObject*> pictures;
  for (const QObject* o : children) {
    if (dynamic_cast<const PictureBox*>(o) != nullptr) pictures.push_back(o);
  }
  ASSERT_EQ(pictures.size(), kPictureCount);
  for (std::size_t i = 0; i < kPictureCount; ++i) {
    // Later children are drawn above earlier ones: bottom of the stack first.
    EXPECT_EQ(pictures[i], saver.Picture(picAt(i)));
    EXPECT_EQ(saver.Picture(picAt(i))->size(), QSize(info(picAt(i)).widthPx, info(picAt(i)).heightPx));
    if (i > 0) {
      EXPECT_LT(info(picAt(i)).stack, info(picAt(i - 1)).stack);
    }
  }
}

QImage decoded(Pic p) {
  const assets::Bytes bmp = assets::pictureBmp(p);
  return QImage::fromData(bmp.data(), static_cast<int>(bmp.size()), "BMP")
      .convertToFormat(QImage::Format_RGB32);
}

TEST_F(SaverTest, TheDrawnWindowComposesThePiecesPixelExactly) {
  load();
  auto grab = [&] { return saver.Window()->grab().toImage().convertToFormat(QImage::Format_RGB32); };
  const QImage pirel = decoded(Pic::PirelPic);
  const QPoint pirelAt = saver.Picture(Pic::PirelPic)->pos();
  auto region = [](const QImage& img, QRect r) { return img.copy(r); };

  // All seventeen sword pieces visible: each is drawn whole at its place.
  for (int n = 1; n <= 17; ++n) saver.Picture(swordPiece(n))->SetVisible(true);
  QImage shot = grab();
  int coveredRows = 0;
  for (int n = 1; n <= 17; ++n) {
    PictureBox* piece = saver.Picture(swordPiece(n));
    EXPECT_EQ(region(shot, piece->geometry()), decoded(swordPiece(n))) << n;
    EXPECT_EQ(piece->geometry().right(), pirelAt.x() + 421) << "flush with the right edge: " << n;
    coveredRows += piece->height();
  }
  EXPECT_EQ(coveredRows, 378);
  // The one-pixel column left of Sword08Pic shows the first picture itself.
  const QRect column(saver.Picture(Pic::Sword08Pic)->x() - 1, saver.Picture(Pic::Sword08Pic)->y(), 1, 16);
  EXPECT_EQ(region(shot, column), region(pirel, column.translated(-pirelAt)));

  // Hiding the pieces brings back exactly the first picture's pixels.
  for (int n = 1; n <= 17; ++n) saver.Picture(swordPiece(n))->SetVisible(false);
  shot = grab();
  EXPECT_EQ(region(shot, QRect(pirelAt, pirel.size())), pirel);
  EXPECT_EQ(shot.pixel(0, 0), qRgb(0, 0, 0)) << "the background is black";

  // The bolt: neighbouring pieces meet without gap or overlap over OskirPic.
  saver.Picture(Pic::PirelPic)->SetVisible(false);
  saver.Picture(Pic::OskirPic)->SetVisible(true);
  for (int n = 1; n <= 10; ++n) saver.Picture(boltPiece(n))->SetVisible(true);
  shot = grab();
  const QPoint oskirAt = saver.Picture(Pic::OskirPic)->pos();
  for (int n = 1; n <= 10; ++n) {
    PictureBox* piece = saver.Picture(boltPiece(n));
    EXPECT_EQ(region(shot, piece->geometry()), decoded(boltPiece(n))) << n;
    EXPECT_EQ(piece->y(), oskirAt.y()) << n;
    if (n > 1) {
      EXPECT_EQ(piece->geometry().right() + 1, saver.Picture(boltPiece(n - 1))->x()) << n;
    }
  }
  for (int n = 1; n <= 10; ++n) saver.Picture(boltPiece(n))->SetVisible(false);
  EXPECT_EQ(region(grab(), QRect(oskirAt, QSize(422, 317))), decoded(Pic::OskirPic));
}

// Input through the window system, so that it is routed as real input is.
TEST_F(SaverTest, MouseOverAVisiblePictureIsDroppedAndOverTheBackgroundCounts) {
  load();
  QTest::mouseMove(handle(), centreOf(Pic::PirelPic));
  QTest::mousePress(handle(), Qt::LeftButton, {}, centreOf(Pic::PirelPic));
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, centreOf(Pic::PirelPic));
  QTest::mouseMove(handle(), centreOf(Pic::PirelPic) + QPoint(5, 5));
  EXPECT_EQ(module.FirstMove, True);
  EXPECT_TRUE(saver.IsLoaded());
  // Over the hidden OskirPic's box the move reaches the window: it only arms.
  QTest::mouseMove(handle(), centreOf(Pic::OskirPic) + QPoint(0, 60));
  EXPECT_EQ(module.FirstMove, False);
  EXPECT_FLOAT_EQ(module.LastX, static_cast<float>(centreOf(Pic::OskirPic).x() * 15));
  EXPECT_TRUE(saver.IsLoaded());
  // Back over the picture: still dropped.
  QTest::mouseMove(handle(), centreOf(Pic::PirelPic));
  EXPECT_TRUE(saver.IsLoaded());
  // The next differing position over the background ends the show.
  QTest::mouseMove(handle(), QPoint(5, 5));
  EXPECT_FALSE(saver.IsLoaded());
  EXPECT_EQ(host.played.back(), "Pirel05.wav");
  EXPECT_EQ(host.cursorCounter, 0) << "the pointer is back";
}

TEST_F(SaverTest, WhichKeysEndTheShow) {
  const struct {
    Qt::Key key;
    bool ends;
  } kCases[] = {
      {Qt::Key_A, true},        {Qt::Key_5, true},         {Qt::Key_Space, true}, {Qt::Key_Return, true},
      {Qt::Key_Escape, true},   {Qt::Key_Backspace, true}, {Qt::Key_Tab, true},   {Qt::Key_Shift, false},
      {Qt::Key_Control, false}, {Qt::Key_Alt, false},      {Qt::Key_Left, false}, {Qt::Key_Down, false},
      {Qt::Key_F1, false},      {Qt::Key_F12, false},
  };
  for (const auto& c : kCases) {
    module.LastX = 0;
    module.LastY = 0;
    load();
    ASSERT_TRUE(QTest::qWaitForWindowActive(saver.Window()));
    QTest::keyClick(handle(), c.key);
    EXPECT_EQ(!saver.IsLoaded(), c.ends) << QKeySequence(c.key).toString().toStdString();
    saver.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(SaverTest, AnyButtonOverTheBackgroundEndsOnThePress) {
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    module.LastX = 0;
    module.LastY = 0;
    load();
    QTest::mousePress(handle(), b, Qt::ShiftModifier, QPoint(3, 3));
    EXPECT_FALSE(saver.IsLoaded()) << b;
    // The release lands on whatever window is left, so no button stays down for later tests.
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::mouseRelease(other.windowHandle(), b, Qt::ShiftModifier, QPoint(3, 3));
    EXPECT_EQ(module.LastX, -1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(SaverTest, AShowAfterOneEndedByAKeyNeedsAMoveFirst) {
  // The pointer rests off the window, so no position is reported when the window opens.
  QCursor::setPos(-50, -50);
  const auto whenActive = [&](std::function<void()> f) {
    QTimer::singleShot(0, [&, f] {
      if (!QTest::qWaitForWindowActive(saver.Window())) {
        saver.Unload();  // fails the test below, never hangs
        return;
      }
      f();
    });
  };
  whenActive([&] { QTest::keyClick(saver.Window(), Qt::Key_A); });
  host.onShowModal("frmSaver");  // the first show, ended by a key
  EXPECT_EQ(module.LastX, -1);
  std::vector<bool> running;
  whenActive([&] {
    QTest::keyClick(saver.Window(), Qt::Key_B);
    running.push_back(saver.IsLoaded());
    if (!saver.IsLoaded()) return;
    // (A press here would come with a move to its place, which the window system reports
    // first: the rule's handling of a press at the stored pair is covered with the rule.)
    QTest::keyClick(saver.Window(), Qt::Key_Space);
    running.push_back(saver.IsLoaded());
    if (!saver.IsLoaded()) return;
    QTest::mouseMove(handle(), QPoint(37, 29));  // arms
    running.push_back(saver.IsLoaded());
    if (!saver.IsLoaded()) return;
    QTest::keyClick(saver.Window(), Qt::Key_C);  // ends
  });
  host.onShowModal("frmSaver");
  EXPECT_EQ(running, (std::vector<bool>{true, true, true}));
  EXPECT_FALSE(saver.IsLoaded());
  EXPECT_EQ(std::count(host.played.begin(), host.played.end(), "Pirel05.wav"), 2);
}

TEST_F(SaverTest, TheUnloadDestroysTheArmedTimerAndASecondShowStartsAfresh) {
  setSetting("1\r\n");
  load();
  timer()->AdvanceTo(timer()->NowUs() + 12'500'000);  // into the sword's growth
  saver.Picture(Pic::OskirPic)->SetVisible(true);     // whatever was visible ...
  saver.Unload();
  EXPECT_FALSE(saver.IsLoaded());
  EXPECT_EQ(saver.Chain(), nullptr);
  EXPECT_EQ(host.cursorCounter, 0);
  load();  // ... a second show begins with only PirelPic
  EXPECT_EQ(visiblePictures(), std::vector<Pic>{Pic::PirelPic});
  EXPECT_EQ(saver.Chain()->EnabledTimer(), TimerId::Timer202);
  EXPECT_EQ(host.cursorCounter, -1);
  EXPECT_EQ(module.FirstMove, True);
}

TEST_F(SaverTest, ACloseRequestEndsTheShowWithoutTheExitSound) {
  load();
  host.played.clear();
  saver.Window()->close();
  EXPECT_FALSE(saver.IsLoaded());
  EXPECT_TRUE(host.played.empty());
  EXPECT_EQ(host.cursorCounter, 0);
}

}  // namespace
}  // namespace tarnex

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
