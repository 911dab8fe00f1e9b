#pragma once
// The "txt" filter-list scanner. It looks only at single bytes: the upper-case keywords "PK",
// "LS" and "HS" (anywhere, also inside words) choose the filter type, and every following group
// of three number tokens gives one filter's frequency (Hz), gain (dB) and Q, in file order.
// A number token starts at a digit, '-' or '.' and runs over the following digits and points;
// its value is read as the "C" locale reads it whatever the process locale is. All functions
// here are pure and may be called from any thread.

#include "engine/Codes.h"
#include "engine/FilterBank.h"

#include <cstddef>
#include <cstdint>

namespace tressel {

// Characters of a number token that take part in its value; a longer token keeps its first 49
// and is read on to its end.
inline constexpr int kImportTokenMax = 49;

// One imported filter, in the bank's normalised encodings (each 0..1; engine/Units.h).
struct ImportedFilter {
  double mFreq = 0.5;       // FrequencySetting(Fc): log10(Fc / 20) / 3, Fc held to 20..20000 Hz
  double mGain = 0.5;       // GainSetting(G): (G + 20) / 40, G held to -20..20 dB
  double mWidth = 0.85;     // WidthSetting(Q): log10(10 Q) / log10(200), Q held to 0.1..20
  int32_t mType = FilterPK; // FilterPK, FilterLS or FilterHS
};

// The filters found in a list, in file order; at most 99 (further ones are ignored). The
// channel of an imported filter is always ChannelLR.
struct FilterList {
  int32_t mCount = 0; // 0..99
  ImportedFilter mFilters[kMaxFilters];
};

// Scans `length` bytes at `bytes` (may be null when length is 0). Any bytes are accepted.
FilterList ScanFilterList(const uint8_t* bytes, std::size_t length);

// The bank after an import: every filter reset (0.5, 0.5, the default width, ChannelLR,
// FilterPK), then filters 0 .. mCount-1 take the list's values; mCurrentFilter becomes 0.
void ApplyFilterList(const FilterList& list, FilterBank& bank);

// The value of a token of digits, '-' and '.' as the "C" locale's atof reads it: the longest
// leading part that forms a decimal number, 0 when there is none. Other characters end the
// number. Independent of the process locale.
double ReadDecimalC(const char* text, std::size_t length);

} // namespace tressel
