// The preset-file decoder: the input is a whole file. An accepted file has its current filter
// in 0..98, and its values written as a file of the current version decode to the same bits.
#include <cstring>

#include "core/files/PresetFile.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Compares stored bytes, not numbers: a NaN equals an identical NaN, while 0.0 and -0.0 differ.
// For an array type sizeof(T) spans all its elements.
template <class T> bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Goes member by member instead of comparing the whole structs, so that padding between members
// cannot cause a false difference.
bool SameValues(const tressel::PresetValues& a, const tressel::PresetValues& b) {
  return a.mCurrentFilter == b.mCurrentFilter && SameBits(a.mMode, b.mMode) &&
         SameBits(a.mOutputGainNorm, b.mOutputGainNorm) &&
         SameBits(a.mCrossfeedOn, b.mCrossfeedOn) && SameBits(a.mSweepVolume, b.mSweepVolume) &&
         SameBits(a.mBypassVolume, b.mBypassVolume) &&
         SameBits(a.mSweepPosition, b.mSweepPosition) && SameBits(a.mCrossfeed, b.mCrossfeed) &&
         SameBits(a.mFilterFreq, b.mFilterFreq) && SameBits(a.mFilterGain, b.mFilterGain) &&
         SameBits(a.mFilterWidth, b.mFilterWidth) && SameBits(a.mFilterChannel, b.mFilterChannel) &&
         SameBits(a.mFilterType, b.mFilterType);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tressel::PresetDecodeResult r = tressel::DecodePresetFile(size ? data : nullptr, size);
  if (!r.Accepted()) {
    if (r.mMessage[0] == '\0') fuzz::Fail("refusal with an empty notice");
    return 0;
  }
  // Only a shorter file is an error here; accepting one with extra bytes at the end is not
  // reported.
  if (size < tressel::kPresetFileSize) fuzz::Fail("accepted a file shorter than a whole one");
  if (r.mVersion != tressel::kPresetVersion && r.mVersion != tressel::kPresetVersionOld)
    fuzz::Fail("accepted version " + std::to_string(r.mVersion));
  if (r.mValues.mCurrentFilter < 0 || r.mValues.mCurrentFilter > kMaxFilters - 1)
    fuzz::Fail("decoded current filter " + std::to_string(r.mValues.mCurrentFilter));
  // A channel code may use bits 0 and 1 (0 to 3), a type code bits 2 and 3 (0, 4, 8 or 12). A type
  // of 5 fails, since 5 & ~12 leaves 1.
  for (int i = 0; i < kMaxFilters; ++i)
    if ((r.mValues.mFilterChannel[i] & ~3) != 0 || (r.mValues.mFilterType[i] & ~12) != 0)
      fuzz::Fail("channel or type code outside its bits at filter " + std::to_string(i));

  // The second decode must report kPresetVersion even when the input was of the old version, so
  // this also covers carrying old values over. Values are compared only once that decode is
  // accepted.
  const tressel::PresetFileBytes file = tressel::EncodePresetFile(r.mValues);
  const tressel::PresetDecodeResult again = tressel::DecodePresetFile(file.data(), file.size());
  if (!again.Accepted() || again.mVersion != tressel::kPresetVersion)
    fuzz::Fail("re-encoded file refused");
  else if (!SameValues(r.mValues, again.mValues))
    fuzz::Fail("re-encoded file decodes to other values");
  return 0;
}
