/*
 * Maps a one-name DOS path to a file in a per-user folder and reads or replaces that file.
 * ReadPrefix and Replace both go through LocalPath first, so a name it refuses touches no file.
 * Replace writes a neighbour file and renames it over the old one, so a reader finds either the
 * old contents or the new.
 */
#include "platform/drivec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tarnex::platform {

namespace {

bool makeFolders(const std::string& path) {
  // Starts at 1 to pass over the leading slash: "/a/b" makes "/a", then "/a/b".
  for (std::size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string part = path.substr(0, i);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // One write may take just part of the data, so the rest goes round again.
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string DriveC::Root() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home != nullptr ? home : "") + "/.config";
  }
  return base + "/tarnex-picture-saver/drive_c";
}

std::optional<std::string> DriveC::LocalPath(std::string_view dosPath) {
  if (dosPath.size() < 4 || (dosPath[0] != 'c' && dosPath[0] != 'C') || dosPath[1] != ':' ||
      dosPath[2] != '\\') {
    return std::nullopt;
  }
  const std::string_view name = dosPath.substr(3);
  if (name == "." || name == "..") return std::nullopt;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return std::nullopt;
  }
  return Root() + "/" + std::string(name);
}

std::optional<std::string> DriveC::ReadPrefix(std::string_view dosPath, std::size_t maxBytes) {
  const auto path = LocalPath(dosPath);
  if (!path) return std::nullopt;
  // O_NONBLOCK: a pipe or device in the file's place must not hang the read.
  const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checked on the open descriptor, so the file tested is the file read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string text(maxBytes, '\0');
  std::size_t got = 0;
  while (got < maxBytes) {
    const ssize_t n = ::read(fd, text.data() + got, maxBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    // End of file: a short file gives a short result, not a failure.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  text.resize(got);
  return text;
}

bool DriveC::Replace(std::string_view dosPath, std::string_view contents) {
  const auto path = LocalPath(dosPath);
  if (!path || !makeFolders(Root())) return false;
  const std::string temp = *path + ".new";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The data is flushed before the rename, so the final name is not given to contents still
  // waiting to be written out.
  const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
  // Closed even after a failed write, and a close error also keeps the old file.
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temp.c_str(), path->c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace tarnex::platform
