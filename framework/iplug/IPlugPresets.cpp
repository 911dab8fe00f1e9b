// Presets, bank serialisation and the chunk header of the plug-in base.
#include "framework/iplug/IPlugBase.h"

#include "framework/wdl/WDL_String.h"

#include <cstring>

void IPreset::SetName(const char* name) {
  // Zeroing the whole field first guarantees the terminator, because strncpy writes none when the
  // name fills its limit: a 300-character name keeps 255 bytes and the last byte stays 0.
  std::memset(mName, 0, sizeof(mName));
  std::strncpy(mName, name ? name : "Empty", sizeof(mName) - 1);
}

// The pointer leads into the slot itself, so a later SetName on that slot changes the text behind
// it.
const char* IPlugBase::GetPresetName(int idx) const {
  const IPreset* pPreset = mPresets.Get(idx);
  return pPreset ? pPreset->mName : "";
}

// Stores the current state under this name in up to nPresets empty slots. A filled slot counts as
// initialized, so the next pass finds the one after it; slots that already hold a state are kept.
void IPlugBase::MakeDefaultPreset(const char* name, int nPresets) {
  WDL_MutexLock lock(&mMutex);
  for (int n = 0; n < nPresets; ++n) {
    IPreset* pPreset = nullptr;
    for (int i = 0; i < mPresets.GetSize() && !pPreset; ++i)
      if (!mPresets.Get(i)->mInitialized) pPreset = mPresets.Get(i);
    if (!pPreset) return;
    pPreset->mChunk.Clear();
    pPreset->SetName(name);
    // A state that could not be written leaves the slot empty.
    pPreset->mInitialized = SerializeState(&pPreset->mChunk);
    if (!pPreset->mInitialized) {
      pPreset->mChunk.Clear();
      return;
    }
  }
}

void IPlugBase::EnsureDefaultPreset() {
  MakeDefaultPreset("Empty", NPresets());
}

bool IPlugBase::RestorePreset(int idx) {
  WDL_MutexLock lock(&mMutex);
  IPreset* pPreset = mPresets.Get(idx);
  if (!pPreset || !pPreset->mInitialized) return false;
  if (UnserializeState(&pPreset->mChunk, 0) < 1) return false;
  // The index moves only after the state has loaded, so a refused preset leaves the old selection
  // in place.
  mCurrentPresetIdx.store(idx, std::memory_order_relaxed);
  PresetsChangedByHost();
  RedrawParamControls();
  return true;
}

void IPlugBase::ModifyCurrentPreset(const char* name) {
  WDL_MutexLock lock(&mMutex);
  IPreset* pPreset = mPresets.Get(GetCurrentPresetIdx());
  if (!pPreset) return;
  // Serialising into a local chunk keeps the slot's old state if writing fails; the name is still
  // changed then.
  ByteChunk state;
  if (SerializeState(&state)) {
    pPreset->mChunk = std::move(state);
    pPreset->mInitialized = true;
  }
  if (name) pPreset->SetName(name);
}

// Appends for each slot its name, a flag byte and, if the flag is 1, the state block. Neither a
// slot count nor block lengths are written, so the reader depends on its own slot count and on
// each state showing where it ends.
bool IPlugBase::SerializePresets(ByteChunk* pChunk) {
  if (!pChunk) return false;
  WDL_MutexLock lock(&mMutex);
  for (int i = 0; i < mPresets.GetSize(); ++i) {
    const IPreset* pPreset = mPresets.Get(i);
    if (pChunk->PutStr(pPreset->mName) <= 0) return false;
    uint8_t holds = pPreset->mInitialized ? 1 : 0;
    if (pChunk->Put(&holds) <= 0) return false;
    if (holds && pPreset->mChunk.Size() > 0 && pChunk->PutChunk(&pPreset->mChunk) <= 0)
      return false;
  }
  return true;
}

int IPlugBase::UnserializePresets(ByteChunk* pChunk, int startPos) {
  if (!pChunk) return -1;
  WDL_MutexLock lock(&mMutex);
  WDL_String name;
  uint8_t holds = 0;
  // A bank that is refused anywhere changes nothing: its framing and every stored block are
  // checked before any of it is taken.
  int pos = startPos;
  for (int i = 0; i < mPresets.GetSize() && pos >= 0; ++i) {
    pos = pChunk->Get(&holds, pChunk->GetStr(&name, pos));
    if (pos >= 0 && holds) pos = CheckState(pChunk, pos);
  }
  if (pos < 0) return -1;

  pos = startPos;
  for (int i = 0; i < mPresets.GetSize() && pos >= 0; ++i) {
    IPreset* pPreset = mPresets.Get(i);
    pos = pChunk->Get(&holds, pChunk->GetStr(&name, pos));
    if (pos < 0) break;
    pPreset->SetName(name.Get());
    if (holds) {
      // Each stored state is loaded into the live plug-in and serialised again from there, so the
      // slot receives a freshly written block.
      pos = UnserializeState(pChunk, pos);
      if (pos > 0) {
        ByteChunk state;
        if (SerializeState(&state)) {
          pPreset->mChunk = std::move(state);
          pPreset->mInitialized = true;
        }
      }
    }
  }
  // The loop leaves the last loaded state live, so the current preset is loaded again.
  // RestorePreset takes mMutex a second time here, which requires a re-entrant lock.
  RestorePreset(GetCurrentPresetIdx());
  return pos;
}

void IPlugBase::InitChunkWithIPlugVer(ByteChunk* pChunk) {
  if (!pChunk) return;
  pChunk->Clear();
  int32_t magic = kIPlugChunkMagic, ver = kIPlugChunkVersion;
  pChunk->Put(&magic);
  pChunk->Put(&ver);
}

// Returns the header version and sets pPos to where the contents begin: 8 behind the two 4-byte
// fields, or 0 with version 0 when the magic word is absent, so such a chunk is read from its
// first byte.
int IPlugBase::GetIPlugVerFromChunk(const ByteChunk* pChunk, int* pPos) {
  int32_t magic = 0, ver = 0;
  if (pChunk && pChunk->Get(&magic, 0) > 0 && magic == kIPlugChunkMagic) {
    // A chunk cut inside the header still starts its contents behind it.
    pChunk->Get(&ver, 4);
    if (pPos) *pPos = 8;
    return ver;
  }
  if (pPos) *pPos = 0;
  return 0;
}
