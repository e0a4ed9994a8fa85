#include "platform/wavplayer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <vector>

#include "assets/assets.h"
#include "platform/wavdecode.h"

namespace tarnex::platform {

namespace {

// A sound file that has been found and whose headers make sense: it is opened without
// blocking, so a name that was swapped for a pipe or a device after it was found cannot
// hold up the caller. Only its headers are read here; its frames are read on the player's
// thread, so even the largest file the player takes costs the caller next to nothing.
class SoundFile {
 public:
  static std::unique_ptr<SoundFile> Open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return nullptr;
    auto file = std::unique_ptr<SoundFile>(new SoundFile(fd));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
        static_cast<std::uintmax_t>(st.st_size) > kMaxWavFileBytes) {
      return nullptr;
    }
    const WavReadAt readAt = [fd](std::uint64_t offset, std::span<std::uint8_t> out) {
      return readFully(fd, offset, out);
    };
    std::optional<WavLayout> layout = ReadWavLayout(readAt, static_cast<std::uint64_t>(st.st_size));
    if (!layout) return nullptr;
    file->layout_ = *layout;
    return file;
  }
  ~SoundFile() { ::close(fd_); }
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  // The sound, or nullopt when the file no longer holds all the frames its headers promised.
  std::optional<WavSound> Load() const {
    std::vector<std::uint8_t> frames(layout_.dataBytes);
    if (readFully(fd_, layout_.dataOffset, frames) != frames.size()) return std::nullopt;
    return DecodeWavFrames(layout_, std::move(frames));
  }

 private:
  explicit SoundFile(int fd) : fd_(fd) {}

  static std::size_t readFully(int fd, std::uint64_t offset, std::span<std::uint8_t> out) {
    std::size_t got = 0;
    while (got < out.size()) {
      const ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    return got;
  }

  int fd_;
  WavLayout layout_;
};

std::optional<std::string> executableFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path().string();
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A buffer that owns the sound it serves, so the samples live as long as the sink that
// reads them.
class SoundBuffer : public QBuffer {
 public:
  SoundBuffer(std::shared_ptr<const WavSound> sound, QObject* parent)
      : QBuffer(parent),
        sound_(std::move(sound)),
        bytes_(QByteArray::fromRawData(reinterpret_cast<const char*>(sound_->data.data()),
                                       static_cast<qsizetype>(sound_->data.size()))) {
    setBuffer(&bytes_);
    open(QIODevice::ReadOnly);
  }

  // Adds silence at the end up to the given size, in whole frames.
  void PadTo(qsizetype size, int bytesPerFrame) {
    if (bytes_.size() >= size) return;
    size += (bytesPerFrame - size % bytesPerFrame) % bytesPerFrame;
    const char silence = sound_->encoding == WavEncoding::UInt8 ? char(0x80) : char(0);
    QByteArray padded(bytes_.constData(), bytes_.size());  // a copy: the sound's own bytes stay shared
    padded.append(size - padded.size(), silence);
    bytes_ = std::move(padded);
  }

 private:
  std::shared_ptr<const WavSound> sound_;
  QByteArray bytes_;
};

QAudioFormat formatOf(const WavSound& sound) {
  QAudioFormat f;
  f.setSampleRate(static_cast<int>(sound.sampleRate));
  f.setChannelCount(sound.channels);
  f.setChannelConfig(QAudioFormat::defaultChannelConfigForChannelCount(sound.channels));
  switch (sound.encoding) {
    case WavEncoding::UInt8:
      f.setSampleFormat(QAudioFormat::UInt8);
      break;
    case WavEncoding::Int16:
      f.setSampleFormat(QAudioFormat::Int16);
      break;
    case WavEncoding::Int32:
      f.setSampleFormat(QAudioFormat::Int32);
      break;
    case WavEncoding::Float32:
      f.setSampleFormat(QAudioFormat::Float);
      break;
  }
  return f;
}

// The system's audio output through Qt Multimedia: one audio sink per sound, fed from memory
// in the file's own rate, channels and encoding; the sound server converts them for the
// device. When the sink has taken the last sample, the sound is still in the server's and
// the device's buffers: the output waits until that much has had time to play, then closes
// the stream, so no stream, timer or poll is left while nothing plays.
class SystemOutput : public WavOutput {
 public:
  ~SystemOutput() override;
  bool Start(std::shared_ptr<const WavSound> sound, std::function<void()> finished) override;
  void Stop() override;

 private:
  void stateChanged(QAudio::State state);
  void finish();
  void retireSink();

  // The delay from the sink to the loudspeaker that the stream asks for: the server sizes
  // the stream's buffer and the device's together to stay within it. Short, so a sound
  // starts soon and a cut-off one stops soon; long enough that the player's thread can be
  // late by tens of milliseconds.
  static constexpr int kBufferMs = 80;
  // The most silence added to a short sound so that the server starts it.
  static constexpr qint64 kMaxPadUs = 1000000;
  // The sink feeds the server once a period; its first feed comes one period after the start.
  static constexpr qint64 kFeedPeriodUs = 20000;
  // How long past its length a sound may take before the output gives up on the device.
  static constexpr int kStallGraceMs = 2000;
  // The sound server answers the close of a stream with change notices about its device;
  // Qt's audio layer must have taken them in before the program ends and tears it down.
  static constexpr int kSettleAfterCloseMs = 50;

  std::unique_ptr<QObject> context_;  // made on the player's thread, for timers and connections
  QTimer* playedOut_ = nullptr;
  QTimer* stallGuard_ = nullptr;
  QAudioSink* sink_ = nullptr;
  SoundBuffer* source_ = nullptr;
  std::vector<QPointer<QAudioSink>> retired_;
  std::function<void()> finished_;
  QElapsedTimer sinceStart_;
  qint64 lengthUs_ = 0;   // the sound with its padding
  qint64 latencyUs_ = 0;  // the delay to the loudspeaker, as asked for or as granted if more
  QElapsedTimer sinceClose_;
};

SystemOutput::~SystemOutput() {
  Stop();
  for (const QPointer<QAudioSink>& s : retired_) delete s.data();
  if (sinceClose_.isValid() && sinceClose_.elapsed() < kSettleAfterCloseMs) {
    QThread::msleep(static_cast<unsigned long>(kSettleAfterCloseMs - sinceClose_.elapsed()));
  }
}

bool SystemOutput::Start(std::shared_ptr<const WavSound> sound, std::function<void()> finished) {
  Stop();
  if (!context_) {
    context_ = std::make_unique<QObject>();
    auto singleShot = [this](auto slot) {
      auto* t = new QTimer(context_.get());
      t->setSingleShot(true);
      QObject::connect(t, &QTimer::timeout, context_.get(), slot);
      return t;
    };
    playedOut_ = singleShot([this] { finish(); });
    stallGuard_ = singleShot([this] { finish(); });
  }
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return false;
  const QAudioFormat format = formatOf(*sound);
  sink_ = new QAudioSink(device, format);
  sink_->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
  source_ = new SoundBuffer(std::move(sound), sink_);
  sink_->start(source_);
  if (sink_->state() == QAudio::StoppedState) {
    retireSink();
    return false;
  }
  // The server leaves a stream unplayed while it holds less than its start threshold, and a
  // sound shorter than that would never be heard: it gets silence up to a full buffer. The
  // sink reads its source first one period after the start, so this is still in time.
  source_->PadTo(std::min<qsizetype>(sink_->bufferSize(), format.bytesForDuration(kMaxPadUs)),
                 format.bytesPerFrame());
  // Connected once the sink runs: a failed start reports its stop while still inside start.
  QAudioSink* const sink = sink_;
  QObject::connect(sink_, &QAudioSink::stateChanged, context_.get(), [this, sink](QAudio::State state) {
    if (sink == sink_) stateChanged(state);
  });
  finished_ = std::move(finished);
  sinceStart_.start();
  lengthUs_ = format.durationForFrames(static_cast<qint32>(source_->size() / format.bytesPerFrame()));
  latencyUs_ =
      std::max<qint64>(kBufferMs * 1000, format.durationForBytes(static_cast<qint32>(sink_->bufferSize())));
  stallGuard_->start(static_cast<int>((lengthUs_ + latencyUs_) / 1000 + kStallGraceMs));
  return true;
}

void SystemOutput::Stop() {
  finished_ = nullptr;
  for (QTimer* t : {playedOut_, stallGuard_}) {
    if (t) t->stop();
  }
  retireSink();
}

void SystemOutput::stateChanged(QAudio::State state) {
  if (state == QAudio::IdleState && source_->atEnd()) {
    if (playedOut_->isActive()) return;
    // The sink has handed the server the last sample: what is left takes at most the delay
    // to the loudspeaker. And a sound plays in real time from the sink's first feed, so it
    // is not over before its length has passed since then either.
    const qint64 leftUs =
        std::max<qint64>(lengthUs_ - sinceStart_.nsecsElapsed() / 1000, 0) + latencyUs_ + kFeedPeriodUs;
    playedOut_->start(static_cast<int>(leftUs / 1000) + 1);
  } else if (state == QAudio::StoppedState) {
    finish();  // the sink closed itself: the sound server went away
  }
}

void SystemOutput::finish() {
  std::function<void()> done = std::move(finished_);
  Stop();
  if (done) done();
}

void SystemOutput::retireSink() {
  if (!sink_) return;
  QObject::disconnect(sink_, nullptr, context_.get(), nullptr);
  sink_->stop();
  // Destroying a sink makes Qt dispatch this thread's events; later, from the event loop,
  // nothing of the player is half done when that happens.
  sink_->deleteLater();
  std::erase_if(retired_, [](const QPointer<QAudioSink>& s) { return s.isNull(); });
  retired_.emplace_back(sink_);
  sink_ = nullptr;
  source_ = nullptr;
  sinceClose_.start();
}

}  // namespace

struct WavPlayer::Impl {
  explicit Impl(std::unique_ptr<WavOutput> out) : output(std::move(out)) {}

  void ensureThread();
  void submit(std::unique_ptr<SoundFile> file);
  void takeRequests();
  void handleRequest();
  void markFinished(std::uint64_t gen);
  std::shared_ptr<const WavSound> chime();

  std::unique_ptr<WavOutput> output;  // used and destroyed on the player's thread only
  QThread* thread = nullptr;
  QObject* dispatcher = nullptr;  // lives on the player's thread

  // The latest sound asked for and not yet taken by the player's thread: a file, or none for
  // the chime. Only the latest matters, since each sound cuts off the one before.
  std::mutex mutex;
  std::unique_ptr<SoundFile> pending;
  std::uint64_t pendingGen = 0;
  bool posted = false;

  // Each Play gets the next number; the player's thread records the highest one that has
  // ended. A sound plays while the last number asked for has not ended.
  std::atomic<std::uint64_t> requested{0};
  std::atomic<std::uint64_t> finished{0};

  // On the player's thread: guards against a request handled inside another.
  bool handling = false;
  bool again = false;
  bool closing = false;

  bool chimeDecoded = false;  // on the player's thread
  std::shared_ptr<const WavSound> chimeSound;
};

void WavPlayer::Impl::ensureThread() {
  if (thread) return;
  thread = new QThread;
  thread->setObjectName(QStringLiteral("wavplayer"));
  dispatcher = new QObject;
  dispatcher->moveToThread(thread);
  QObject::connect(thread, &QThread::finished, dispatcher, &QObject::deleteLater);
  thread->start();
}

void WavPlayer::Impl::submit(std::unique_ptr<SoundFile> file) {
  ensureThread();
  bool post = false;
  std::unique_ptr<SoundFile> superseded;  // closed outside the lock
  {
    std::lock_guard<std::mutex> lock(mutex);
    superseded = std::exchange(pending, std::move(file));
    pendingGen = requested.fetch_add(1) + 1;
    post = !posted;
    posted = true;
  }
  if (post) {
    QMetaObject::invokeMethod(
        dispatcher, [this] { takeRequests(); }, Qt::QueuedConnection);
  }
}

void WavPlayer::Impl::takeRequests() {
  if (closing) return;
  if (handling) {
    again = true;
    return;
  }
  handling = true;
  do {
    again = false;
    handleRequest();
  } while (again && !closing);
  handling = false;
}

void WavPlayer::Impl::handleRequest() {
  std::unique_ptr<SoundFile> file;
  std::uint64_t gen = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!posted) return;
    posted = false;
    file = std::move(pending);
    gen = pendingGen;
  }
  std::shared_ptr<const WavSound> sound;
  if (file) {
    if (std::optional<WavSound> loaded = file->Load())
      sound = std::make_shared<const WavSound>(std::move(*loaded));
    file.reset();
  }
  if (!sound) sound = chime();
  if (!sound) {
    output->Stop();  // nothing to play, but the sound before is cut off all the same
    markFinished(gen);
  } else if (!output->Start(std::move(sound), [this, gen] { markFinished(gen); })) {
    markFinished(gen);
  }
}

void WavPlayer::Impl::markFinished(std::uint64_t gen) {
  std::uint64_t seen = finished.load();
  while (seen < gen && !finished.compare_exchange_weak(seen, gen)) {
  }
}

std::shared_ptr<const WavSound> WavPlayer::Impl::chime() {
  if (!chimeDecoded) {
    chimeDecoded = true;
    if (std::optional<WavSound> s = DecodeWav(assets::defaultChimeWav())) {
      chimeSound = std::make_shared<const WavSound>(std::move(*s));
    }
  }
  return chimeSound;
}

WavPlayer::WavPlayer() : WavPlayer(std::make_unique<SystemOutput>()) {}

WavPlayer::WavPlayer(std::unique_ptr<WavOutput> output) : impl_(std::make_unique<Impl>(std::move(output))) {}

WavPlayer::~WavPlayer() {
  if (!impl_->thread) return;
  Impl* impl = impl_.get();
  QMetaObject::invokeMethod(
      impl->dispatcher,
      [impl] {
        impl->closing = true;
        impl->output.reset();
        QThread::currentThread()->quit();
      },
      Qt::QueuedConnection);
  // A sound server that accepts the connection and then never answers holds the player's
  // thread inside Qt's audio layer until the server's client library gives up; the player
  // does not wait for that, and leaves the thread behind.
  if (impl->thread->wait(QDeadlineTimer(3000))) {
    delete impl->thread;
  } else {
    (void)impl_.release();
  }
}

bool WavPlayer::Play(const std::string& bareName) {
  std::unique_ptr<SoundFile> file;
  if (const std::optional<std::string> path = Find(bareName)) file = SoundFile::Open(*path);
  const bool named = file != nullptr;
  impl_->submit(std::move(file));  // none: the chime
  return named;
}

bool WavPlayer::IsPlaying() const { return impl_->finished.load() < impl_->requested.load(); }

std::optional<std::string> WavPlayer::Find(const std::string& bareName) {
  // Only a plain name in one of the two folders: the name comes from outside, and no
  // folder part, "." or ".." may lead it anywhere else.
  constexpr std::string_view kFolderParts("/\\\0", 3);
  if (bareName.empty() || bareName == "." || bareName == ".." ||
      bareName.find_first_of(kFolderParts) != std::string::npos) {
    return std::nullopt;
  }
  std::vector<std::string> folders;
  std::error_code ec;
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  if (!ec) folders.push_back(cwd.string());
  if (std::optional<std::string> exeDir = executableFolder()) folders.push_back(*exeDir);
  for (const std::string& folder : folders) {
    std::string path = folder;
    if (path.empty() || path.back() != '/') path += '/';
    path += bareName;
    if (isRegularFile(path)) return path;
  }
  return std::nullopt;
}

}  // namespace tarnex::platform
