// The host state block: the writer and the reader (both layouts), see core/StateBlock.h.
#include <array>
#include <cstdint>
#include <cstring>

#include "core/IPlugEffect.h"
#include "core/StateBlock.h"
#include "editor/AlgDisplayN.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/ITextControl.h"
#include "framework/platform/CLocale.h"

static_assert(4 + 3 * 8 * kMaxFilters + 2 * 4 * kMaxFilters + 4 + 52 == tressel::kStateParamsOffset,
              "the parameter block follows the name");
static_assert(tressel::kStateParamsOffset + 8 * kNumParams == tressel::kStateSize,
              "34 parameter values end the block");
static_assert(tressel::kOldStateParamsOffset + 8 * kNumParams == tressel::kOldStateSize,
              "the older block ends with the same parameter block");

namespace {

// Size of the stored name field: 51 characters and the terminating zero.
constexpr int kNameField = 52;

// A read position that turns -1 at the first read that does not fit and stays there.
class BlockReader {
public:
  BlockReader(const ByteChunk& chunk, int pos) : mChunk(chunk), mPos(pos) {}

  // Copies n bytes into dst and advances, when the position is valid and n bytes remain.
  bool Read(void* dst, int n) {
    if (mPos < 0 || n < 0 || mChunk.Size() - mPos < n) {
      mPos = -1;
      return false;
    }
    std::memcpy(dst, mChunk.GetBytes() + mPos, static_cast<size_t>(n));
    mPos += n;
    return true;
  }
  template <class T> bool ReadArray(T* dst, int count) {
    return Read(dst, count * static_cast<int>(sizeof(T)));
  }
  // The int32 at the position without advancing; false when fewer than 4 bytes remain.
  bool Peek(int32_t* dst) const {
    if (mPos < 0 || mChunk.Size() - mPos < 4) return false;
    std::memcpy(dst, mChunk.GetBytes() + mPos, sizeof(*dst));
    return true;
  }
  int Pos() const { return mPos; }

private:
  const ByteChunk& mChunk;
  int mPos;
};

// Everything a block carries, read whole before any of it is taken into the plug-in.
struct BlockContents {
  double mFreq[kMaxFilters], mGain[kMaxFilters], mWidth[kMaxFilters];
  int32_t mChannel[kMaxFilters], mType[kMaxFilters];
  int32_t mCurrent;
  char mName[kNameField]; // zero-terminated; empty in the older layout
  double mParams[kNumParams];
  int mParamsAt; // position of the parameter block in the chunk
};

// Reads the block at pos, in either layout. Returns the position after its parameter block, or
// -1 when the block runs short anywhere (then `out` is incomplete and must not be used).
int ReadBlock(const ByteChunk& chunk, int pos, BlockContents& out) {
  BlockReader in(chunk, pos >= 0 && pos <= chunk.Size() ? pos : -1);
  // The layouts differ by the first int32: 555 is the tag of the current one; anything else is
  // the first frequency of the older one, read again as part of the array.
  int32_t tag = 0;
  const bool current = in.Peek(&tag) && tag == tressel::kStateTag;
  if (current) in.Read(&tag, 4);
  const int n = kMaxFilters;
  in.ReadArray(out.mFreq, n);
  in.ReadArray(out.mGain, n);
  in.ReadArray(out.mWidth, n);
  in.ReadArray(out.mChannel, n);
  in.ReadArray(out.mType, n);
  in.Read(&out.mCurrent, 4);
  std::memset(out.mName, 0, sizeof(out.mName));
  if (current && in.Read(out.mName, kNameField)) out.mName[kNameField - 1] = '\0';
  out.mParamsAt = in.Pos();
  in.ReadArray(out.mParams, kNumParams);
  return in.Pos();
}

// The plug-in's settings behind the first positions of the parameter block, by position. The
// reader takes every one that is not null; the writer stores the ones the sound follows (mHeard)
// in place of the host parameters' values, which hosts may have moved by automation or through
// their own parameter list without reaching the sound. Positions 3 and 4 are passed over (the
// filter arrays carry the current filter's gain and width); positions 8 and 10 only feed copies
// of the radio values, so the parameters' values stay in the block there.
struct PositionSetting {
  double* mSetting;
  bool mHeard;
};
using PositionSettings = std::array<PositionSetting, 11>;
PositionSettings SettingsByPosition(IPlugEffect& p) {
  return {{{&p.mSweepVolume, true},
           {&p.mBypassVolume, true},
           {&p.mSweepPosition, true},
           {nullptr, false},
           {nullptr, false},
           {&p.mCrossfeed, true},
           {&p.mOutputGainNorm, true},
           {&p.mMode, true},
           {&p.mChannelSelect, false},
           {&p.mCrossfeedOn, true},
           {&p.mFilterTypeSelect, false}}};
}

} // namespace

bool IPlugEffect::SerializeState(ByteChunk* pChunk) {
  if (!pChunk) return false;
  WDL_MutexLock lock(mMutex);
  const int32_t tag = tressel::kStateTag;
  const int32_t current = mCurrentFilter;
  // A failed append leaves the chunk short; SerializeParams tells the caller.
  pChunk->Put(&tag);
  pChunk->PutArray(mFilterFreq, mFilterCount);
  pChunk->PutArray(mFilterGain, mFilterCount);
  pChunk->PutArray(mFilterWidth, mFilterCount);
  pChunk->PutArray(mFilterChannel, mFilterCount);
  pChunk->PutArray(mFilterType, mFilterCount);
  pChunk->Put(&current);
  pChunk->PutBytes(mPresetName, static_cast<int>(sizeof(mPresetName)));
  const int paramsAt = pChunk->Size();
  if (!SerializeParams(pChunk)) return false;
  // The parameter block was appended whole behind paramsAt.
  const PositionSettings settings = SettingsByPosition(*this);
  for (size_t i = 0; i < settings.size(); ++i)
    if (settings[i].mHeard)
      std::memcpy(pChunk->GetBytes() + paramsAt + 8 * i, settings[i].mSetting, sizeof(double));
  return true;
}

int IPlugEffect::CheckState(const ByteChunk* pChunk, int startPos) const {
  if (!pChunk) return -1;
  BlockContents block;
  return ReadBlock(*pChunk, startPos, block);
}

int IPlugEffect::UnserializeState(ByteChunk* pChunk, int startPos) {
  if (!pChunk) return -1;
  // The block is read whole first: one that runs short anywhere is refused and changes nothing.
  BlockContents block;
  if (ReadBlock(*pChunk, startPos, block) < 0) return -1;

  WDL_MutexLock lock(mMutex);
  const int n = kMaxFilters;
  std::memcpy(mFilterFreq, block.mFreq, sizeof(block.mFreq));
  std::memcpy(mFilterGain, block.mGain, sizeof(block.mGain));
  std::memcpy(mFilterWidth, block.mWidth, sizeof(block.mWidth));
  std::memcpy(mFilterChannel, block.mChannel, sizeof(block.mChannel));
  std::memcpy(mFilterType, block.mType, sizeof(block.mType));
  mCurrentFilter = block.mCurrent < 0 ? 0 : (block.mCurrent > n - 1 ? n - 1 : block.mCurrent);
  const PositionSettings settings = SettingsByPosition(*this);
  for (size_t i = 0; i < settings.size(); ++i)
    if (settings[i].mSetting) *settings[i].mSetting = block.mParams[i];

  DeriveStoredSettings();

  if (GetGUI() && mFilterNumberEntry) {
    char number[16];
    CLocaleSnprintf(number, sizeof(number), "%d", static_cast<int>(mCurrentFilter) + 1);
    mFilterNumberEntry->mDisplayText.Set(number);
    mFilterNumberEntry->Redraw();
  }
  if (mFilterLed) mFilterLed->Hide(mFilterGain[CurrentFilterIndex()] == 0.5);

  undo_reset();
  RaschetKoef();

  // The design above empties the name; the stored one (or none) is put back after it.
  static_assert(sizeof(mPresetName) == kNameField, "the name field is the name buffer");
  std::memcpy(mPresetName, block.mName, sizeof(mPresetName));
  if (mPresetNameText) mPresetNameText->SetTextFromPlug(mPresetName);

  return UnserializeParams(pChunk, block.mParamsAt);
}
