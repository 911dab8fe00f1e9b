// POSIX file access for the preset and filter-list actions; a Windows build supplies its own
// version of this one file.
#include "core/files/FileIO.h"

#include "core/files/FileMessages.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tressel {

const char* ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
  out.clear();
  if (path == nullptr) return kMsgFileOpenError;
  // Non-blocking open, so that a named pipe cannot stall the editor; then only regular files
  // are read (a folder or a device has no length worth trusting).
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kMsgFileOpenError;
  const char* message = kMsgFileOpenError;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
      static_cast<unsigned long long>(info.st_size) <= kMaxReadLength) {
    const std::size_t length = static_cast<std::size_t>(info.st_size);
    try {
      out.resize(length);
      std::size_t done = 0;
      while (done < length) {
        const ssize_t n = read(fd, out.data() + done, length - done);
        if (n > 0)
          done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
          continue;
        else
          break; // error, or the file shrank while it was read
      }
      if (done == length) message = nullptr;
    } catch (const std::bad_alloc&) {
    }
  }
  close(fd);
  if (message != nullptr) {
    out.clear();
    out.shrink_to_fit();
  }
  return message;
}

const char* WriteFileReplacing(const char* path, const uint8_t* bytes, std::size_t length) {
  if (path == nullptr || *path == '\0') return kMsgSaveOpenError;
  // A name of our own beside the target: same folder, so the rename stays on one file system.
  static std::atomic<unsigned> serial{0};
  const std::string target(path);
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = target + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(serial++);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return kMsgSaveOpenError;

  struct stat existing;
  if (stat(path, &existing) == 0 && S_ISREG(existing.st_mode)) fchmod(fd, existing.st_mode & 07777);

  bool ok = true;
  std::size_t done = 0;
  while (ok && done < length) {
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (n < 0 && errno == EINTR)
      continue;
    else
      ok = false;
  }
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && std::rename(temp.c_str(), path) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return kMsgSaveWriteError;
  }
  return nullptr;
}

} // namespace tressel
