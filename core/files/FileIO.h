#pragma once
// Reading and writing the files of the preset and filter-list actions. Editor thread (or any
// thread that is not the audio thread): these block on the file system; call them without the
// plug-in lock.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tressel {

// Largest file read whole: the length must fit a 32-bit signed count.
inline constexpr std::size_t kMaxReadLength = 0x7FFFFFFF;

// Reads the file at `path` whole into `out` (replaced). Returns null on success, otherwise the
// notice text to show ("File Open Error 1." when the file cannot be opened or is no regular file,
// its length cannot be found, it is longer than `maxLength` (found before anything is read), its
// buffer cannot be had, or it cannot be read whole); `out` is then empty.
const char* ReadWholeFile(const char* path, std::vector<uint8_t>& out,
                          std::size_t maxLength = kMaxReadLength);

// Names of the temporary files a save makes beside its target: this prefix and six characters.
// Hidden, and short, so that any name the file system takes can be saved to.
inline constexpr char kSaveTempPrefix[] = ".tressel-save-";

// True for a file name (no folder) a save's temporary file may have.
inline bool IsSaveTempName(const char* name) {
  const std::size_t prefix = sizeof(kSaveTempPrefix) - 1;
  return std::strncmp(name, kSaveTempPrefix, prefix) == 0 && std::strlen(name) == prefix + 6;
}

// Writes `length` bytes to the file at `path` as opening it for writing and writing would, but
// without putting an existing file at risk:
// - where `path` cannot be opened for writing (a read-only file, a folder, a missing folder),
//   nothing is written and "Save File Error_001" is returned;
// - a new file, a file that is not a regular one, or a file with more than one name is written
//   in place;
// - an existing regular file is replaced by a whole new one: the bytes go to a temporary file
//   beside it (beside the file a symbolic link names; the link stays), flushed to the disk and
//   renamed over it, keeping its permission bits and (where allowed) its owner. Where no
//   temporary file can be made there (a folder the user may not write to), the file is written
//   in place; where the disk is full, it is left as it was.
// Temporary files of saves into the same folder that were killed on the way are removed.
// Returns null on success, else the notice text: "Save File Error_001" as above, "Error_004:
// Can't write file." when the bytes could not be written whole (a new file is then removed).
const char* WriteFileReplacing(const char* path, const uint8_t* bytes, std::size_t length);

} // namespace tressel
