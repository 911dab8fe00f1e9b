#pragma once
// The file halves of the Save, Load and Import actions: each reads or writes one chosen file and
// gives back either its result or the notice text to show. Editor thread; call them without the
// plug-in lock (they block on the file system) and apply the result under the lock afterwards.

#include "core/files/FilterListImport.h"
#include "core/files/PresetFile.h"

#include <cstddef>

namespace tressel {

// Writes `values` as a preset file of the current version to `path`, replacing an existing file
// only once the new one is whole. Returns null on success, else "Save File Error_001" or
// "Error_004: Can't write file.".
const char* SavePresetFile(const char* path, const PresetValues& values);

// Reads and decodes the preset file at `path`. A file that cannot be read gives the message
// "File Open Error 1."; otherwise as DecodePresetFile.
PresetDecodeResult LoadPresetFile(const char* path);

// Largest filter list imported: 4 MiB. Published lists are a few kilobytes (a long graphic
// equalizer line some tens); a larger file is no list, and is refused before it is read.
inline constexpr std::size_t kMaxFilterListLength = std::size_t{4} << 20;

// Reads the filter list at `path` and scans it into `list`. Returns null on success, else
// "File Open Error 1." (and `list` is left empty) when the file cannot be read whole or is
// longer than kMaxFilterListLength, before anything of the plug-in should change.
const char* LoadFilterListFile(const char* path, FilterList& list);

} // namespace tressel
