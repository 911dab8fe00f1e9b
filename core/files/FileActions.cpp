/*
 * Joins the file access to the preset and filter-list formats: a save encodes in memory before it
 * writes, while a load or import reads the whole file before decoding it, and a failed read ends
 * the action with its notice text.
 */
#include "core/files/FileActions.h"

#include "core/files/FileIO.h"

#include <vector>

namespace tressel {

const char* SavePresetFile(const char* path, const PresetValues& values) {
  const PresetFileBytes bytes = EncodePresetFile(values);
  return WriteFileReplacing(path, bytes.data(), bytes.size());
}

PresetDecodeResult LoadPresetFile(const char* path) {
  std::vector<uint8_t> bytes;
  if (const char* message = ReadWholeFile(path, bytes)) {
    PresetDecodeResult refused;
    refused.mMessage = message;
    return refused;
  }
  return DecodePresetFile(bytes.data(), bytes.size());
}

const char* LoadFilterListFile(const char* path, FilterList& list) {
  list = FilterList{};
  std::vector<uint8_t> bytes;
  if (const char* message = ReadWholeFile(path, bytes, kMaxFilterListLength)) return message;
  // A readable file without any filters succeeds too, with a count of 0.
  list = ScanFilterList(bytes.data(), bytes.size());
  return nullptr;
}

} // namespace tressel
