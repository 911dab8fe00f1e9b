// The host state block: the writer and the reader (both layouts), see core/StateBlock.h.
#include <cmath>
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
  int Pos() const { return mPos; }

private:
  const ByteChunk& mChunk;
  int mPos;
};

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
  return SerializeParams(pChunk);
}

int IPlugEffect::UnserializeState(ByteChunk* pChunk, int startPos) {
  if (!pChunk) return -1;
  WDL_MutexLock lock(mMutex);
  char name[kNameField] = {};
  // A start outside the chunk reads nothing (but still resets and redesigns below).
  BlockReader in(*pChunk, startPos >= 0 && startPos <= pChunk->Size() ? startPos : -1);

  // The layouts differ by the first int32: 555 is the tag of the current one; anything else is
  // the first frequency of the older one, read again as part of the array.
  int32_t tag = 0;
  bool current = false;
  if (in.Pos() >= 0 && pChunk->Size() - in.Pos() >= 4) {
    std::memcpy(&tag, pChunk->GetBytes() + in.Pos(), sizeof(tag));
    current = tag == tressel::kStateTag;
    if (current) in.Read(&tag, 4);
  } else {
    in.Read(&tag, 4); // fewer than 4 bytes: every later read fails
  }

  // Once a read has not fitted, every later one fails: the members after it keep their values.
  const int n = kMaxFilters;
  in.ReadArray(mFilterFreq, n);
  in.ReadArray(mFilterGain, n);
  in.ReadArray(mFilterWidth, n);
  in.ReadArray(mFilterChannel, n);
  in.ReadArray(mFilterType, n);
  int32_t storedCurrent = 0;
  if (in.Read(&storedCurrent, 4))
    mCurrentFilter = storedCurrent < 0 ? 0 : (storedCurrent > n - 1 ? n - 1 : storedCurrent);

  if (current) {
    char field[kNameField];
    if (in.Read(field, kNameField)) std::memcpy(name, field, kNameField - 1); // name[51] stays 0
  }

  // The nine settings in position order; the first one that does not fit ends the taking.
  const int paramsAt = in.Pos();
  if (paramsAt >= 0) {
    double* const taken[] = {&mSweepVolume,   &mBypassVolume, &mSweepPosition,   nullptr,
                             nullptr,         &mCrossfeed,    &mOutputGainNorm,  &mMode,
                             &mChannelSelect, &mCrossfeedOn,  &mFilterTypeSelect};
    for (int i = 0; i < static_cast<int>(sizeof(taken) / sizeof(taken[0])); ++i) {
      const int at = paramsAt + 8 * i;
      if (pChunk->Size() - at < 8) break;
      if (taken[i]) std::memcpy(taken[i], pChunk->GetBytes() + at, sizeof(double));
    }
  }

  // Derived values from the settings as they now stand.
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
  std::memcpy(mPresetName, name, sizeof(mPresetName));
  if (mPresetNameText) mPresetNameText->SetTextFromPlug(mPresetName);

  return UnserializeParams(pChunk, paramsAt);
}
