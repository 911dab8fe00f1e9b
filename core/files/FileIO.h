#pragma once
// Reading and writing the files of the preset and filter-list actions. Editor thread (or any
// thread that is not the audio thread): these block on the file system; call them without the
// plug-in lock.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tressel {

// Largest file read whole: the length must fit a 32-bit signed count.
inline constexpr std::size_t kMaxReadLength = 0x7FFFFFFF;

// Reads the file at `path` whole into `out` (replaced). Returns null on success, otherwise the
// notice text to show ("File Open Error 1." when the file cannot be opened or is no regular file,
// its length cannot be found, it is longer than kMaxReadLength, its buffer cannot be had, or it
// cannot be read whole); `out` is then empty.
const char* ReadWholeFile(const char* path, std::vector<uint8_t>& out);

// Writes `length` bytes to the file at `path` safely: into a new temporary file in the same
// folder, flushed to the disk, then renamed over `path`, so that an existing file is replaced
// only by a whole new one and is left as it was when anything fails. An existing file's
// permission bits are kept. Returns null on success, otherwise the notice text to show:
// "Save File Error_001" when no file can be created there, "Error_004: Can't write file." when
// writing, flushing or replacing fails (the temporary file is removed).
const char* WriteFileReplacing(const char* path, const uint8_t* bytes, std::size_t length);

} // namespace tressel
