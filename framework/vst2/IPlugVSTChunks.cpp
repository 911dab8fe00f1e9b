// Programs and state chunks of the VST 2 wrapper.
//
// Chunk framing: a program chunk is the framework header (IPlugBase::InitChunkWithIPlugVer)
// followed by the state block; a bank chunk is the header followed by every preset
// (IPlugBase::SerializePresets), with the current preset refreshed from the current state first.
// On restore a chunk that starts with the header's magic is read from behind the header, any
// other chunk from its start. A chunk that the reader refuses changes nothing and is reported
// as refused to the host.

#include <cstring>

#include "framework/iplug/IPlugConstants.h"
#include "framework/vst2/IPlugVST.h"
#include "framework/vst2/Vst2Opcodes.h"
#include "framework/vst2/Vst2Text.h"

vst2::IntPtr IPlugVST::SetProgram(vst2::IntPtr program) {
  if (program < 0 || program >= NPresets()) return 0;
  RestorePreset(static_cast<int>(program));
  return 0;
}

vst2::IntPtr IPlugVST::GetProgramName(int program, char* text) {
  if (!text) return 0;
  WDL_MutexLock lock(mMutex);
  if (program < 0 || program >= NPresets()) {
    text[0] = '\0';
    return 0;
  }
  vst2::CopyText(text, GetPresetName(program), vst2::kMaxProgNameLen);
  return 1;
}

vst2::IntPtr IPlugVST::SetProgramName(const char* text) {
  if (!text) return 0;
  char name[vst2::kMaxProgNameLen + 1];
  const std::size_t n = vst2::BoundedLength(text, vst2::kMaxProgNameLen);
  std::memcpy(name, text, n);
  name[n] = '\0';
  WDL_MutexLock lock(mMutex);
  if (IPreset* preset = GetPreset(GetCurrentPresetIdx())) preset->SetName(name);
  return 0;
}

vst2::IntPtr IPlugVST::GetChunk(vst2::Int32 kind, void** data) {
  if (!data) return 0;
  *data = nullptr;
  if (!DoesStateChunks() || (kind != vst2::kChunkBank && kind != vst2::kChunkProgram)) return 0;
  WDL_MutexLock lock(mMutex);
  InitChunkWithIPlugVer(&mChunkOut);
  bool ok;
  if (kind == vst2::kChunkProgram) {
    ok = SerializeState(&mChunkOut);
  } else {
    ModifyCurrentPreset();
    ok = SerializePresets(&mChunkOut);
  }
  if (!ok || mChunkOut.Size() <= 0) {
    mChunkOut.Clear();
    return 0;
  }
  *data = mChunkOut.GetBytes();
  return mChunkOut.Size();
}

vst2::IntPtr IPlugVST::SetChunk(vst2::Int32 kind, vst2::IntPtr size, const void* data) {
  // Nothing to read is refused before the state is touched.
  if (!DoesStateChunks() || !data || size <= 0 || size > ByteChunk::kMaxSize) return 0;
  if (kind != vst2::kChunkBank && kind != vst2::kChunkProgram) return 0;
  // The host's bytes are only valid during this call: take a copy first.
  ByteChunk chunk;
  if (chunk.PutBytes(data, static_cast<int>(size)) != static_cast<int>(size)) return 0;

  int pos = 0;
  {
    WDL_MutexLock lock(mMutex);
    const int version = GetIPlugVerFromChunk(&chunk, &pos);
    if (kind == vst2::kChunkProgram || version < kIPlugChunkVersion) {
      // A refused block leaves the current preset's stored block alone too.
      pos = UnserializeState(&chunk, pos);
      if (pos >= 0) ModifyCurrentPreset();
    } else {
      pos = UnserializePresets(&chunk, pos);
    }
  }
  if (pos < 0) return 0;
  RedrawParamControls();
  return 1;
}
