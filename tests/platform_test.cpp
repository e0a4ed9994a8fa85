// The platform layer: drive C, the instance lock, the pointer counter, forms and the timer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QBuffer>
#include <QCursor>
#include <QEventLoop>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "assets/assets.h"
#include "platform/bitmaps.h"
#include "platform/drivec.h"
#include "platform/forms.h"
#include "platform/instance.h"
#include "platform/pointer.h"
#include "platform/precisetimer.h"
#include "platform/runtime.h"

namespace fs = std::filesystem;

namespace tarnex::platform {
namespace {

// Every test gets its own configuration and runtime folders.
class TempHome : public ::testing::Test {
 protected:
  // mkdtemp fills in the X characters in place, so the template must be a writable array. The
  // runtime folder is created here but the config folder is not, so code that writes to drive C
  // has to make its own folders.
  void SetUp() override {
    char tmpl[] = "/tmp/tarnex-platform-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    fs::create_directories(dir_ / "run");
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "run").c_str(), 1);
  }
  // remove_all deletes a symbolic link itself and not its target, so the link to /dev/zero that
  // one test leaves is harmless here.
  void TearDown() override { fs::remove_all(dir_); }

  // Binary mode keeps "\r\n" as stored. A file that cannot be opened gives an empty string.
  static std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
};

using DriveCTest = TempHome;

// A valid path is the drive letter c in either case, a colon, a backslash and one plain name.
// Other drives, drive-relative names, "." and "..", and names holding either kind of slash give no
// path, so a name cannot lead out of the root folder.
TEST_F(DriveCTest, MapsOnlyPlainNamesInTheRoot) {
  const std::string root = (dir_ / "config" / "tarnex-picture-saver" / "drive_c").string();
  EXPECT_EQ(DriveC::Root(), root);
  EXPECT_EQ(DriveC::LocalPath("c:\\DRAV01.ini"), root + "/DRAV01.ini");
  EXPECT_EQ(DriveC::LocalPath("C:\\DRAV01.ini"), root + "/DRAV01.ini");
  for (const char* bad : {"d:\\DRAV01.ini", "c:DRAV01.ini", "c:\\", "c:\\..", "c:\\.", "c:\\a\\b", "c:\\../x",
                          "c:\\a/b", "DRAV01.ini"}) {
    EXPECT_FALSE(DriveC::LocalPath(bad).has_value()) << bad;
  }
}

TEST_F(DriveCTest, ReplaceWritesTheWholeFileAndMakesTheFolder) {
  DriveC drive;
  ASSERT_TRUE(drive.Replace("c:\\DRAV01.ini", "2\r\n"));
  EXPECT_EQ(readFile(*DriveC::LocalPath("c:\\DRAV01.ini")), "2\r\n");
  ASSERT_TRUE(drive.Replace("c:\\DRAV01.ini", "1\r\n"));
  EXPECT_EQ(readFile(*DriveC::LocalPath("c:\\DRAV01.ini")), "1\r\n");
  // The new contents are written to a ".new" file beside the target, which must not be left over
  // after a successful replace.
  EXPECT_FALSE(fs::exists(*DriveC::LocalPath("c:\\DRAV01.ini") + ".new"));
}

TEST_F(DriveCTest, AFailedReplaceLeavesThePreviousFileWhole) {
  DriveC drive;
  ASSERT_TRUE(drive.Replace("c:\\DRAV01.ini", "2\r\n"));
  const std::string path = *DriveC::LocalPath("c:\\DRAV01.ini");
  fs::create_directory(path + ".new");  // the temporary file cannot be made
  // The write fails at the temporary file, before the old file has been touched, so the old
  // contents survive.
  EXPECT_FALSE(drive.Replace("c:\\DRAV01.ini", "1\r\n"));
  EXPECT_EQ(readFile(path), "2\r\n");
}

TEST_F(DriveCTest, ReadPrefixIsBoundedAndNeverHangs) {
  DriveC drive;
  const std::string path = *DriveC::LocalPath("c:\\DRAV01.ini");
  EXPECT_FALSE(drive.ReadPrefix("c:\\DRAV01.ini", 256).has_value()) << "missing";
  // No Replace has run in this test, so the drive folder does not exist yet.
  fs::create_directories(fs::path(path).parent_path());
  {
    // The inner scope closes the stream, so the full 5 MiB are on disk before the read below.
    std::ofstream big(path, std::ios::binary);
    big << " 2 \r\n" << std::string(5 << 20, 'x');
  }
  const auto prefix = drive.ReadPrefix("c:\\DRAV01.ini", 256);
  ASSERT_TRUE(prefix.has_value());
  EXPECT_EQ(prefix->size(), 256u);
  EXPECT_EQ(prefix->substr(0, 5), " 2 \r\n");

  fs::remove(path);
  fs::create_directory(path);
  // From here on the same path is reused for things that are not regular files; each is removed
  // before the next is made.
  EXPECT_FALSE(drive.ReadPrefix("c:\\DRAV01.ini", 256).has_value()) << "a folder";
  fs::remove(path);
  // A plain blocking open of a pipe for reading waits until a writer appears, so without a guard
  // this call would hang the test run.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_FALSE(drive.ReadPrefix("c:\\DRAV01.ini", 256).has_value()) << "a pipe with no writer";
  fs::remove(path);
  // /dev/zero never reaches an end of file. The link is followed, and what it points to decides
  // the refusal.
  fs::create_symlink("/dev/zero", path);
  EXPECT_FALSE(drive.ReadPrefix("c:\\DRAV01.ini", 256).has_value()) << "a device";
}

using InstanceLockTest = TempHome;

// Both locks live in one process and must still exclude each other. A classic fcntl record lock
// would not do, as it belongs to the process and would be granted twice.
TEST_F(InstanceLockTest, OneHolderAtATime) {
  InstanceLock first, second;
  EXPECT_TRUE(first.Acquire());
  EXPECT_FALSE(second.Acquire());
  first.Release();
  EXPECT_TRUE(second.Acquire());
}

TEST_F(InstanceLockTest, AKilledHolderLeavesNoLockBehind) {
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // The lock is created after the fork, so the parent holds no copy of its descriptor that could
    // keep it alive.
    InstanceLock lock;
    const char ok = lock.Acquire() ? 'y' : 'n';
    [[maybe_unused]] auto n = ::write(ready[1], &ok, 1);
    ::pause();
    ::_exit(0);
  }
  char ok = 0;
  // Blocks until the child has tried the lock, so the check below cannot run too early.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  InstanceLock mine;
  EXPECT_FALSE(mine.Acquire()) << "a live copy's lock is never taken over";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // The child has been killed and reaped by now, so the system has closed its descriptors. It
  // never ran its own release code, and the lock must be free all the same.
  EXPECT_TRUE(mine.Acquire());
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(InstanceLockTest, FallsBackToAPerUserFileInTheTempFolder) {
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("TMPDIR", dir_.c_str(), 1);
  // The user id in the name keeps users who share one temp folder from blocking each other.
  EXPECT_EQ(InstanceLock::LockPath(),
            (dir_ / ("tarnex-picture-saver-" + std::to_string(::getuid()) + ".lock")).string());
  ::unsetenv("TMPDIR");
}

// Qt's own image readers are the reference for the program's decoder.
QImage viaQt(assets::Bytes b, const char* format) {
  // Both sides must be in the same pixel format, because QImage's comparison treats images of
  // different formats as unequal.
  return QImage::fromData(b.data(), static_cast<int>(b.size()), format).convertToFormat(QImage::Format_RGB32);
}

TEST(Bitmaps, DecodesEveryPictureAndTheBannerAsQtDoes) {
  for (std::size_t i = 0; i < kPictureCount; ++i) {
    const Pic p = picAt(i);
    const QImage mine = DecodeBmp(assets::pictureBmp(p));
    ASSERT_EQ(mine.size(), QSize(info(p).widthPx, info(p).heightPx)) << info(p).name;
    EXPECT_EQ(mine, viaQt(assets::pictureBmp(p), "BMP")) << info(p).name;
  }
  EXPECT_EQ(DecodeBmp(assets::bannerBmp()), viaQt(assets::bannerBmp(), "BMP"));
}

TEST(Bitmaps, DecodesTheIconsAsQtDoes) {
  for (assets::Bytes ico : {assets::programIcon(), assets::setupIcon(), assets::versionIcon()}) {
    const std::vector<QImage> mine = DecodeIco(ico);
    // QBuffer only points at this array, so the array has to outlive both the buffer and the
    // reader.
    QByteArray data(reinterpret_cast<const char*>(ico.data()), static_cast<qsizetype>(ico.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ICO");
    ASSERT_EQ(static_cast<int>(mine.size()), reader.imageCount());
    for (std::size_t n = 0; n < mine.size(); ++n) {
      // An icon file holds several images; each one is matched with the image of the same index in
      // Qt's reader.
      ASSERT_TRUE(reader.jumpToImage(static_cast<int>(n)));
      const QImage reference = reader.read().convertToFormat(QImage::Format_ARGB32);
      ASSERT_EQ(mine[n].size(), reference.size());
      for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
          const QRgb a = mine[n].pixel(x, y), b = reference.pixel(x, y);
          // Transparent pixels agree on being transparent; the others on their colour.
          ASSERT_EQ(qAlpha(a), qAlpha(b)) << x << "," << y;
          // The colour under a fully transparent pixel is never seen, and the two decoders may
          // differ there.
          if (qAlpha(b) != 0) {
            ASSERT_EQ(a, b) << x << "," << y;
          }
        }
      }
      // Comparing alpha alone would also pass if both decoders returned opaque images, so each
      // icon image must have at least one transparent pixel.
      bool anyTransparent = false;
      for (int y = 0; y < mine[n].height(); ++y) {
        for (int x = 0; x < mine[n].width(); ++x) anyTransparent |= qAlpha(mine[n].pixel(x, y)) == 0;
      }
      EXPECT_TRUE(anyTransparent) << "the mask is applied";
    }
  }
}

TEST(Bitmaps, ACutOrDamagedFileGivesANullImageNeverACrash) {
  const assets::Bytes bmp = assets::pictureBmp(Pic::Laser05Pic);
  // Each shorter length from 0 to size - 1 must be refused; a picture is not returned half filled.
  for (std::size_t n = 0; n < bmp.size(); ++n) EXPECT_TRUE(DecodeBmp(bmp.first(n)).isNull()) << n;
  const assets::Bytes ico = assets::setupIcon();
  // A cut icon may still yield the images that are complete, so only the count is limited.
  for (std::size_t n = 0; n < ico.size(); ++n) EXPECT_LE(DecodeIco(ico.first(n)).size(), 2u) << n;
  std::vector<std::uint8_t> damaged(bmp.begin(), bmp.end());
  // The height is a signed little-endian number in bytes 22 to 25, so 0xFF in byte 25 sets the
  // sign.
  damaged[22] = 0xFF;  // a huge negative height
  damaged[25] = 0xFF;
  EXPECT_TRUE(DecodeBmp(damaged).isNull());
  // Starts again from the intact file, so only one field is wrong at a time.
  damaged.assign(bmp.begin(), bmp.end());
  // These are the low bytes of the little-endian offset to the pixel rows, which becomes at least
  // 0xFFF0 = 65520.
  damaged[10] = 0xF0;  // pixel rows said to start past the end
  damaged[11] = 0xFF;
  EXPECT_TRUE(DecodeBmp(damaged).isNull());
}

// The counter starts at 0. Zero as argument takes one off, and each non-zero value adds one, -1
// (True) included.
TEST(PointerCounter, CountsAndBlanksThePointerWhileNegative) {
  PointerCounter pointer;
  EXPECT_EQ(pointer.ShowCursor(0), -1);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  EXPECT_EQ(pointer.ShowCursor(0), -2);
  EXPECT_EQ(pointer.ShowCursor(-1), -1);
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(pointer.ShowCursor(1), 0);
  // Qt stacks override cursors. The count went down to -2, yet nothing is left at 0, so the blank
  // cursor must not be pushed once per call.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "visible again at 0";
  EXPECT_EQ(pointer.ShowCursor(-1), 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CommandLine, JoinsTheArgumentsWithSingleBlanks) {
  EXPECT_EQ(JoinCommandLine({}), "");
  EXPECT_EQ(JoinCommandLine({"/s"}), "/s");
  EXPECT_EQ(JoinCommandLine({"/p", "1234"}), "/p 1234");
  // An empty argument still gets its separating blank, so the result starts with one.
  EXPECT_EQ(JoinCommandLine({"", "x"}), " x");
}

// A form that records its life.
class TestForm : public Form {
 public:
  explicit TestForm(std::string name) : Form(std::move(name)) {}
  std::vector<std::string> log;
  std::function<void()> onLoad;
  Integer cancelUnload = 0;
  // A QPointer turns null when its label is deleted, which lets a test see that the controls were
  // freed.
  QPointer<QLabel> label;
  int loads = 0;  // the form's own variable: outlives every window

 protected:
  // The label is a child of the window and is deleted with it. The event handler captures this
  // form, so the form must outlive its window.
  std::unique_ptr<FormWindow> CreateWindow() override {
    auto w = std::make_unique<FormWindow>();
    w->resize(100, 80);
    label = new QLabel("design", w.get());
    log.push_back("create");
    w->onEvent = [this](QEvent* e) {
      if (e->type() == QEvent::User) log.push_back("user-event");
      return false;
    };
    return w;
  }
  // Logs the caption before changing it: a second load that logs "design" again must have new
  // controls, not reused ones.
  void Form_Load() override {
    ++loads;
    log.push_back("load caption=" + label->text().toStdString());
    label->setText("changed");
    if (onLoad) onLoad();
  }
  // A non-zero Cancel keeps the form loaded.
  void Form_Unload(Integer& Cancel) override {
    log.push_back("unload");
    Cancel = cancelUnload;
  }
  void ControlsDestroyed() override { log.push_back("destroyed"); }
};

TEST(Forms, AModalShowReturnsOnlyAfterTheUnload) {
  TestForm form("frmTest");
  // Queued before Show, because Show(true) does not return until the form is unloaded; the timer
  // fires inside the modal event loop.
  QTimer::singleShot(0, [&] {
    form.log.push_back("running");
    EXPECT_TRUE(form.Window()->isVisible());
    form.Unload();
    EXPECT_FALSE(form.IsLoaded());
  });
  form.Show(true);
  form.log.push_back("returned");
  EXPECT_EQ(form.log, (std::vector<std::string>{"create", "load caption=design", "running", "unload",
                                                "destroyed", "returned"}));
}

TEST(Forms, EachLoadBuildsTheControlsAfreshAndVariablesLive) {
  TestForm form("frmTest");
  for (int round = 1; round <= 2; ++round) {
    form.log.clear();
    QTimer::singleShot(0, [&] { form.Unload(); });
    form.Show(true);
    // Entry 0 is "create", so entry 1 holds the caption that the load found.
    EXPECT_EQ(form.log.at(1), "load caption=design") << "round " << round;
    EXPECT_EQ(form.loads, round);
  }
  // Old windows may be waiting for deferred deletion, and these events need an explicit push when
  // no event loop is running.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.label.isNull()) << "the old controls are freed";
}

TEST(Forms, CancelKeepsTheFormLoaded) {
  TestForm form("frmTest");
  form.Load();
  form.cancelUnload = -1;
  form.Unload();
  // The handler has run, but the window stays. The next Unload asks again and succeeds with Cancel
  // at 0.
  EXPECT_TRUE(form.IsLoaded());
  form.cancelUnload = 0;
  form.Unload();
  EXPECT_FALSE(form.IsLoaded());
}

TEST(Forms, EventsQueuedForAnUnloadedWindowAreNeverDelivered) {
  TestForm form("frmTest");
  form.Load();
  // The event is queued for the window and the unload comes before any event loop has run. Qt
  // discards queued events only when their receiver is destroyed, so a window with delayed
  // deletion would still get this one.
  QCoreApplication::postEvent(form.Window(), new QEvent(QEvent::User));
  form.Unload();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(std::count(form.log.begin(), form.log.end(), "user-event"), 0);
}

TEST(Forms, AnUnloadFromInsideTheWindowsOwnEventIsSafe) {
  // The handler that unloads runs inside the window's own event delivery.
  TestForm form("frmTest");
  // The window exists only once the form is loaded, so its handler is replaced here, on load.
  form.onLoad = [&] {
    form.Window()->onEvent = [&](QEvent* e) {
      // The window's own event function is still on the call stack here. Deleting the window at
      // once would make the call return into a destroyed object.
      if (e->type() == QEvent::MouseButtonPress) form.Unload();
      return e->type() == QEvent::MouseButtonPress;
    };
  };
  QTimer::singleShot(0, [&] {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(form.Window(), &press);
  });
  form.Show(true);
  EXPECT_FALSE(form.IsLoaded());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(Forms, CloseRequestsUnloadAndTheProgramEndReturnsEveryModalShow) {
  // The program-end state is shared by the forms, so it is cleared before and after this test to
  // keep it from leaking into others.
  Form::ResetProgramEndForTests();
  TestForm outer("frmOuter"), inner("frmInner");
  Runtime runtime({});
  runtime.Register(outer);
  runtime.Register(inner);
  // The first timer runs in the outer form's modal loop and opens the inner form. The second,
  // queued just before that, runs in the inner loop, so both forms are open when the close request
  // arrives.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] {
      runtime.CloseRequestFromSystem();  // closes the inner form, then the outer one
    });
    inner.Show(true);
    inner.log.push_back("inner returned");
  });
  outer.Show(true);
  EXPECT_EQ(inner.log.back(), "inner returned");
  EXPECT_FALSE(inner.IsLoaded());
  EXPECT_FALSE(outer.IsLoaded());

  QTimer::singleShot(0, [&] {
    // The same nesting again, but the program end closes both forms and must let both Show calls
    // return.
    QTimer::singleShot(0, [&] { runtime.End(); });
    inner.Show(true);
  });
  outer.Show(true);
  EXPECT_FALSE(outer.IsLoaded());
  EXPECT_FALSE(inner.IsLoaded());
  // The single entry comes from the close request in the first half; End destroys the windows
  // without calling Form_Unload.
  EXPECT_EQ(std::count(outer.log.begin(), outer.log.end(), "unload"), 1) << "the end runs no unload handler";
  Form::ResetProgramEndForTests();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PreciseTimer, FiresOnceAtItsDeadlineAndCancelStopsIt) {
  PreciseTimer timer;
  EXPECT_EQ(timer.ShortestPeriodMs(), PreciseTimer::kDefaultShortestPeriodMs);
  std::vector<std::int64_t> fired;
  QEventLoop loop;
  timer.onFire = [&] {
    fired.push_back(timer.NowUs());
    loop.quit();
  };
  // Deadlines are in microseconds on the timer's own clock, so this is 5 ms ahead.
  const std::int64_t due = timer.NowUs() + 5000;
  timer.ArmAt(due);
  // If the timer never fires, the guard leaves the loop after 5000 ms, and the test fails instead
  // of hanging.
  QTimer guard;
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  guard.start(5000);
  loop.exec();
  ASSERT_EQ(fired.size(), 1u);
  // Firing late is allowed, firing early is not.
  EXPECT_GE(fired[0], due);

  timer.ArmAt(timer.NowUs() + 2000);
  timer.Cancel();
  // Waits 30 ms, well past the cancelled 2 ms deadline, so a late firing would be noticed.
  QTimer::singleShot(30, &loop, &QEventLoop::quit);
  loop.exec();
  EXPECT_EQ(fired.size(), 1u) << "a cancelled timer does not fire";

  timer.ArmAt(timer.NowUs() - 1000);  // already past: fires at once
  guard.start(5000);
  loop.exec();
  EXPECT_EQ(fired.size(), 2u);
}

}  // namespace
}  // namespace tarnex::platform

// Widgets and cursors need a live application object, so one QApplication is made first and shared
// by the whole run.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
