#pragma once
// The host state block of the plug-in. Current layout (3500 bytes, machine byte order):
//   0     int32 tag 555
//   4     99 doubles mFilterFreq
//   796   99 doubles mFilterGain
//   1588  99 doubles mFilterWidth
//   2380  99 int32 mFilterChannel
//   2776  99 int32 mFilterType
//   3172  int32 mCurrentFilter
//   3176  52 bytes mPresetName (zero-terminated text)
//   3228  34 doubles: the host parameters in index order
// History: 3444 bytes without tag and name (older, read only); 3500 bytes with both (current).

namespace tressel {

inline constexpr int kStateTag = 555;
inline constexpr int kStateSize = 3500;
inline constexpr int kOldStateSize = 3444;
inline constexpr int kStateParamsOffset = 3228;
inline constexpr int kOldStateParamsOffset = 3172;

} // namespace tressel
