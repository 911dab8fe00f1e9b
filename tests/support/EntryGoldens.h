#pragma once
// A table of typed (or imported) frequencies, gains and Q values and the golden digest of the
// settings they store: the numeric entry boxes and the filter-list import map a value to the
// same setting, so the two tests that run this table expect the same digest. The values span
// each range, its clamped ends and beyond.
#include "tests/support/Digest.h"

#include <cstddef>

namespace testsupport {

inline constexpr std::size_t kEntryGoldenCount = 13;
inline constexpr const char* kFrequencyTexts[kEntryGoldenCount] = {
    "10",   "20",        "20.5", "33",      "100",         "440",  "632.45",
    "1000", "1234.5678", "5000", "15999.9", "19999.99999", "25000"};
inline constexpr const char* kGainTexts[kEntryGoldenCount] = {
    "-25", "-20", "-12.5", "-6", "-0.1", "0", "0.05", "1.2", "3.33", "7", "19.99", "20", "31"};
inline constexpr const char* kQTexts[kEntryGoldenCount] = {
    "0.05", "0.1", "0.25", "0.5", "0.707", "1", "1.41", "3.54", "4.321", "10", "19.5", "20", "40"};

// Digest (tests/support/Digest.h) of the stored frequency settings of the table in order, then
// the gain settings, then the width settings (the settings come from log10).
inline constexpr const char* kEntryGoldenDigest =
    Golden("0x0d714742f0a0e41d", "0xfe5d6e3e30cdabf6", "0xfe5d6e3e30cdabf6");

} // namespace testsupport
