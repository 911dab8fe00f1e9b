// The host state block: the writer, and the reader's handling of the parameter block.
#include <cstdint>

#include "core/IPlugEffect.h"
#include "core/StateBlock.h"

static_assert(4 + 3 * 8 * kMaxFilters + 2 * 4 * kMaxFilters + 4 + 52 == tressel::kStateParamsOffset,
              "the parameter block follows the name");
static_assert(tressel::kStateParamsOffset + 8 * kNumParams == tressel::kStateSize,
              "34 parameter values end the block");
static_assert(tressel::kOldStateParamsOffset + 8 * kNumParams == tressel::kOldStateSize,
              "the older block ends with the same parameter block");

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

// Until the full reader takes the filter bank and the settings back, a block is accepted only
// as far as its parameter block goes: a block of either layout gives its 34 values back to the
// parameters, anything shorter is refused with -1 and changes nothing.
int IPlugEffect::UnserializeState(ByteChunk* pChunk, int startPos) {
  if (!pChunk || startPos < 0 || startPos > pChunk->Size()) return -1;
  WDL_MutexLock lock(mMutex);
  int32_t tag = 0;
  if (pChunk->Get(&tag, startPos) < 0) return -1;
  const int size = tag == tressel::kStateTag ? tressel::kStateSize : tressel::kOldStateSize;
  const int paramsAt =
      tag == tressel::kStateTag ? tressel::kStateParamsOffset : tressel::kOldStateParamsOffset;
  if (pChunk->Size() - startPos < size) return -1;
  return UnserializeParams(pChunk, startPos + paramsAt);
}
