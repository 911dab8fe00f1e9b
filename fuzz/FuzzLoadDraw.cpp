// Load then draw: the input is restored into a fresh instance, then the editor's whole
// surface is redrawn; no stored value may take a drawing computation out of range (the
// libFuzzer build also traps every double-to-int conversion that overflows). First byte: bit 0
// chooses a preset file loaded through the editor's Load action (written to a file the file
// prompt answers with), else a host state block; the rest is the block or the file.
#include <cstdio>
#include <string>

#include "core/GuiAction.h"
#include "core/IPlugEffect.h"
#include "framework/iplug/ByteChunk.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "fuzz/FuzzPlugin.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Writes the bytes to a preset file in the documents folder; its path, or empty on failure.
std::string WritePresetFile(const uint8_t* data, size_t size) {
  const std::string path = fuzz::Platform().DocumentsFolder() + "/fuzz-input.hdp";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok ? path : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IPlugEffect& plug = fuzz::FreshPlugin();
  HeadlessPlatform& platform = fuzz::Platform();
  platform.ClearRecords();
  const bool preset = size > 0 && (data[0] & 1);
  const uint8_t* body = size > 1 ? data + 1 : nullptr;
  const size_t length = size > 1 ? size - 1 : 0;
  if (preset) {
    const std::string path = WritePresetFile(body, length);
    if (path.empty()) return 0;
    platform.QueueFilePromptAnswer(path);
    plug.from_GUI(action::Load);
  } else {
    ByteChunk chunk;
    if (length > 0) chunk.PutBytes(body, static_cast<int>(length));
    plug.UnserializeState(&chunk, 0);
  }
  fuzz::DrawEditor(plug);
  fuzz::CheckPlugin(plug);
  platform.ClearRecords();
  return 0;
}
