// Windows file access for the preset and filter-list actions (the POSIX form is ../FileIO.cpp;
// the build picks one). The same guarantees as there where Windows allows them: a file that
// cannot be opened for writing is refused untouched, and an existing file is replaced whole
// through a temporary file beside it (ReplaceFileA keeps its attributes and access rights).
#include "core/files/FileIO.h"

#include "core/files/FileMessages.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <string>

namespace tressel {

namespace {

// Closes a file handle when it goes out of scope (unless it was closed already).
class FileHandle {
public:
  explicit FileHandle(HANDLE handle) : mHandle(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }
  bool Valid() const { return mHandle != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return mHandle; }
  void Close() { Reset(INVALID_HANDLE_VALUE); }
  void Reset(HANDLE handle) {
    if (Valid()) CloseHandle(mHandle);
    mHandle = handle;
  }

private:
  HANDLE mHandle;
};

// Moves exactly `length` bytes with transfer (ReadFile or WriteFile), in calls of at most 1 GiB;
// false on an error or an early end.
template <class Bytes, class Transfer>
bool TransferAll(HANDLE file, Bytes* bytes, std::size_t length, Transfer transfer) {
  std::size_t done = 0;
  while (done < length) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(length - done, 1u << 30));
    DWORD n = 0;
    if (!transfer(file, bytes + done, chunk, &n, nullptr) || n == 0) return false;
    done += n;
  }
  return true;
}

bool ReadAll(HANDLE file, uint8_t* bytes, std::size_t length) {
  return TransferAll(file, bytes, length, &ReadFile);
}

bool WriteAll(HANDLE file, const uint8_t* bytes, std::size_t length) {
  return TransferAll(file, bytes, length, &WriteFile);
}

// Empties the open file and writes the bytes into it, flushed to the disk.
bool WriteInPlace(HANDLE file, const uint8_t* bytes, std::size_t length) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && SetEndOfFile(file) &&
         WriteAll(file, bytes, length) && FlushFileBuffers(file);
}

// The folder part of a path with its separator ("" for a bare name).
std::string FolderOf(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// Removes the temporary files that killed saves left in the folder (by any instance): a save
// keeps its temporary file open without sharing until it is renamed, so a file that can be
// opened for deletion belongs to no save that still runs.
void RemoveStaleTemps(const std::string& folder) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + kSaveTempPrefix + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!IsSaveTempName(found.cFileName)) continue;
    const HANDLE stale = CreateFileA((folder + found.cFileName).c_str(), DELETE, 0, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (stale != INVALID_HANDLE_VALUE) CloseHandle(stale);
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

// A new temporary file beside the target, open for writing without sharing; its name in `name`.
HANDLE CreateTemp(const std::string& folder, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned salt =
        (GetCurrentProcessId() * 2654435761u) ^ GetTickCount() ^ (counter.fetch_add(1) * 40503u);
    char suffix[8];
    std::snprintf(suffix, sizeof(suffix), "%06x", salt & 0xFFFFFFu);
    name = folder + kSaveTempPrefix + suffix;
    const HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

} // namespace

const char* ReadWholeFile(const char* path, std::vector<uint8_t>& out, std::size_t maxLength) {
  out.clear();
  if (path == nullptr || *path == '\0') return kMsgFileOpenError;
  FileHandle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return kMsgFileOpenError;
  // Only files on a disk are read (a pipe or a device has no length worth trusting).
  LARGE_INTEGER size{};
  if (GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size) ||
      size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > std::min(maxLength, kMaxReadLength))
    return kMsgFileOpenError;
  const std::size_t length = static_cast<std::size_t>(size.QuadPart);
  try {
    out.resize(length);
  } catch (const std::bad_alloc&) {
    return kMsgFileOpenError;
  }
  if (!ReadAll(file.Get(), out.data(), length)) {
    out.clear();
    out.shrink_to_fit();
    return kMsgFileOpenError;
  }
  return nullptr;
}

const char* WriteFileReplacing(const char* path, const uint8_t* bytes, std::size_t length) {
  if (path == nullptr || *path == '\0') return kMsgSaveOpenError;
  // Open the target for writing, without emptying it: where this fails (read-only, a folder, a
  // missing folder, held without write sharing), the save is refused and nothing is touched.
  bool created = false;
  FileHandle target(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!target.Valid() && GetLastError() == ERROR_FILE_NOT_FOUND) {
    target.Reset(CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    created = target.Valid();
  }
  if (!target.Valid()) return kMsgSaveOpenError;

  if (GetFileType(target.Get()) != FILE_TYPE_DISK) {
    // A device or the like takes the bytes as it would from any writer.
    return WriteAll(target.Get(), bytes, length) ? nullptr : kMsgSaveWriteError;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(target.Get(), &info)) return kMsgSaveWriteError;
  // A read-only file is refused even where the open went through (an administrator's or a
  // backup right lets it): it cannot be replaced without clearing the attribute.
  if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) return kMsgSaveOpenError;
  const bool single = info.nNumberOfLinks == 1;
  const std::string folder = FolderOf(path);
  if (created || !single) {
    // Nothing to keep (a new file) or other names that must show the new bytes too: in place.
    if (WriteInPlace(target.Get(), bytes, length)) {
      RemoveStaleTemps(folder);
      return nullptr;
    }
    if (created) {
      target.Close();
      DeleteFileA(path);
    }
    return kMsgSaveWriteError;
  }

  std::string temp;
  FileHandle tempFile(CreateTemp(folder, temp));
  if (!tempFile.Valid()) {
    // A full disk would fail the bytes in place too, after the old file was emptied.
    const DWORD error = GetLastError();
    if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return kMsgSaveWriteError;
    if (!WriteInPlace(target.Get(), bytes, length)) return kMsgSaveWriteError;
    RemoveStaleTemps(folder);
    return nullptr;
  }
  const bool written = WriteAll(tempFile.Get(), bytes, length) && FlushFileBuffers(tempFile.Get());
  tempFile.Close();
  target.Close();
  if (!written || !ReplaceFileA(path, temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                nullptr, nullptr)) {
    DeleteFileA(temp.c_str());
    return kMsgSaveWriteError;
  }
  RemoveStaleTemps(folder);
  return nullptr;
}

} // namespace tressel
