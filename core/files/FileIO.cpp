// POSIX file access for the preset and filter-list actions; a Windows build supplies its own
// version of this one file.
#include "core/files/FileIO.h"

#include "core/files/FileMessages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tressel {

const char* ReadWholeFile(const char* path, std::vector<uint8_t>& out, std::size_t maxLength) {
  out.clear();
  if (path == nullptr) return kMsgFileOpenError;
  // Non-blocking open, so that a named pipe cannot stall the editor; then only regular files
  // are read (a folder or a device has no length worth trusting).
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kMsgFileOpenError;
  const char* message = kMsgFileOpenError;
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
      static_cast<unsigned long long>(info.st_size) <= std::min(maxLength, kMaxReadLength)) {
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

namespace {

// Writes all `length` bytes at the file offset of fd. False on an error (errno tells it).
bool WriteAll(int fd, const uint8_t* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = write(fd, bytes + done, length - done);
    if (n > 0)
      done += static_cast<std::size_t>(n);
    else if (!(n < 0 && errno == EINTR))
      return false;
  }
  return true;
}

// Empties the open file and writes the bytes into it, flushed to the disk.
bool WriteInPlace(int fd, const uint8_t* bytes, std::size_t length) {
  return ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, bytes, length) &&
         fsync(fd) == 0;
}

// The folder part of a path, "/" for a file at the root.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Removes the temporary files that killed saves left in the folder (by any instance). A save holds
// a lock on its temporary file until it is renamed, and the lock ends with the process that held
// it: a file that can be locked belongs to no save that still runs.
void RemoveStaleTemps(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  const int dirFd = dirfd(dir);
  while (const dirent* entry = readdir(dir)) {
    if (!IsSaveTempName(entry->d_name)) continue;
    const int fd = openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(dirFd, entry->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

// Replaces the existing regular file `target` (open for writing as fd, which stays open) by a
// whole new one through a temporary file beside it; writes in place where no temporary file
// can be made there. Returns null on success, else the notice text.
const char* ReplaceExisting(int fd, const struct stat& existing, const uint8_t* bytes,
                            std::size_t length, const std::string& target) {
  const std::string folder = FolderOf(target);
  std::string temp = folder + "/" + kSaveTempPrefix + "XXXXXX";
  const int tempFd = mkostemp(temp.data(), O_CLOEXEC);
  if (tempFd < 0) {
    // A full disk would fail the bytes in place too, after the old file was emptied.
    if (errno == ENOSPC || errno == EDQUOT) return kMsgSaveWriteError;
    return WriteInPlace(fd, bytes, length) ? nullptr : kMsgSaveWriteError;
  }
  // Marks the file as in use until it is renamed (see RemoveStaleTemps); where the file system
  // keeps no locks, a later save leaves the file alone.
  flock(tempFd, LOCK_EX | LOCK_NB);
  // The owner first: changing it may clear the set-id bits that the mode then restores.
  if (existing.st_uid != geteuid() || existing.st_gid != getegid())
    (void)fchown(tempFd, existing.st_uid, existing.st_gid);
  fchmod(tempFd, existing.st_mode & 07777);
  const bool ok = WriteAll(tempFd, bytes, length) && fsync(tempFd) == 0 &&
                  std::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  close(tempFd);
  return ok ? nullptr : kMsgSaveWriteError;
}

} // namespace

const char* WriteFileReplacing(const char* path, const uint8_t* bytes, std::size_t length) {
  if (path == nullptr || *path == '\0') return kMsgSaveOpenError;
  // Open the target for writing, without emptying it: where this fails, the save is refused
  // and nothing is touched. Non-blocking, so that a named pipe cannot stall the editor.
  bool created = false;
  int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    created = fd >= 0;
  }
  if (fd < 0) return kMsgSaveOpenError;

  const char* message = kMsgSaveWriteError;
  struct stat existing;
  if (fstat(fd, &existing) != 0) {
    close(fd);
    return message;
  }
  if (!S_ISREG(existing.st_mode)) {
    // A device or the like takes the bytes as it would from any writer.
    if (WriteAll(fd, bytes, length)) message = nullptr;
    close(fd);
    return message;
  }
  // The file a symbolic link names (or the path itself), when it is certainly the open file.
  char* resolved = realpath(path, nullptr);
  struct stat named;
  const bool certain = resolved && stat(resolved, &named) == 0 && named.st_dev == existing.st_dev &&
                       named.st_ino == existing.st_ino;
  if (certain && !created && existing.st_nlink == 1) {
    message = ReplaceExisting(fd, existing, bytes, length, resolved);
  } else {
    // Nothing to keep (a new file), other names that must show the new bytes too (hard
    // links), or no certain name for a temporary file to replace: in place.
    if (WriteInPlace(fd, bytes, length))
      message = nullptr;
    else if (created && certain)
      unlink(resolved);
  }
  if (message == nullptr && certain) RemoveStaleTemps(FolderOf(resolved));
  std::free(resolved);
  close(fd);
  return message;
}

} // namespace tressel
