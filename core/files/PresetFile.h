#pragma once
// The "hdp" preset file: 2836 bytes, little-endian, holding the current filter, the seven global
// settings and the whole filter bank exactly as the plug-in keeps them (normalised values), so
// that a save and a load give back the same bits.
//
// Layout of the current version (offset, size, content):
//   0     4    int32 version word 128132 (bytes 84 F4 01 00)
//   4     4    int32 mCurrentFilter
//   8     8    double mMode, then at 16 mOutputGainNorm, 24 mCrossfeedOn, 32 mSweepVolume,
//              40 mBypassVolume, 48 mSweepPosition, 56 mCrossfeed
//   64    792  99 doubles mFilterFreq   } each double stored with its upper 32-bit word
//   856   792  99 doubles mFilterGain   } replaced by upper XOR lower (the same operation
//   1648  792  99 doubles mFilterWidth  } undoes it)
//   2440  396  99 int32 channel-type words: channel code (bits 0-1) plus type code (bits 2-3)
// History: 128128..128130 early layouts, no longer read; 128131 the same offsets with
// 1 - width, no filter types and a byte-wise keyed scramble (read only); 128132 current.
// All functions here are pure and may be called from any thread.

#include "engine/Codes.h"
#include "engine/FilterBank.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tressel {

inline constexpr int32_t kPresetVersion = 128132;             // current; the only version written
inline constexpr int32_t kPresetVersionOld = 128131;          // older; still read
inline constexpr int32_t kPresetVersionRefusedFirst = 128128; // 128128..128130: refused with
inline constexpr int32_t kPresetVersionRefusedLast = 128130;  // the old-version notice
inline constexpr std::size_t kPresetFileSize = 2836;
inline constexpr std::size_t kPresetFreqOffset = 64;
inline constexpr std::size_t kPresetGainOffset = 856;
inline constexpr std::size_t kPresetWidthOffset = 1648;
inline constexpr std::size_t kPresetCodesOffset = 2440;
static_assert(kPresetGainOffset == kPresetFreqOffset + 8 * kMaxFilters);
static_assert(kPresetWidthOffset == kPresetGainOffset + 8 * kMaxFilters);
static_assert(kPresetCodesOffset == kPresetWidthOffset + 8 * kMaxFilters);
static_assert(kPresetFileSize == kPresetCodesOffset + 4 * kMaxFilters);

// Key of the older (128131) scramble: byte 64 + k of such a file is XORed with
// (kOldPresetKey[k % 16] + 1) computed in 8 bits.
inline constexpr std::array<uint8_t, 16> kOldPresetKey = {
    0x5A, 0x13, 0xC7, 0x2E, 0x91, 0x04, 0xB8, 0x6F, 0xFF, 0x3D, 0x77, 0xA2, 0x19, 0xD5, 0x4C, 0x8B};

// Longest preset name shown after a load, in bytes (the buffer holds one more for the zero).
inline constexpr std::size_t kPresetNameMax = 51;

// Exactly the values a preset file carries. Default-constructed it is the plug-in's fresh state.
// Values are kept as stored: no range checks except mCurrentFilter after a decode (0..98).
struct PresetValues {
  int32_t mCurrentFilter = 0;
  double mMode = ModeEQ;        // EMode
  double mOutputGainNorm = 1.0; // normalised output gain
  double mCrossfeedOn = 0.0;    // switch, 1.0 is on
  double mSweepVolume = 0.8;    // normalised sweep level
  double mBypassVolume = 1.0;   // normalised bypass level
  double mSweepPosition = 0.5;  // normalised sweep frequency
  double mCrossfeed = 0.5;      // normalised crossfeed frequency
  double mFilterFreq[kMaxFilters];
  double mFilterGain[kMaxFilters];
  double mFilterWidth[kMaxFilters];
  int32_t mFilterChannel[kMaxFilters]; // EChannel codes (a decode gives word AND 3)
  int32_t mFilterType[kMaxFilters];    // EFilterType codes (a decode gives word AND 12)

  PresetValues() {
    const FilterBank fresh;
    SetFilters(fresh);
  }
  // Copies the filter arrays and the current filter from a bank (no checks).
  void SetFilters(const FilterBank& bank);
  // Copies the filter arrays and the current filter into a bank (mCurrentFilter is 0..98 after
  // a decode; mFilterCount and mDefaultWidth of the bank are left alone).
  void GetFilters(FilterBank& bank) const;
};

using PresetFileBytes = std::array<uint8_t, kPresetFileSize>;

// The whole file of the current version for the given values. Each channel-type word is the
// channel code plus the type code (added as 32-bit words with wrap-around, so foreign codes
// cannot overflow).
PresetFileBytes EncodePresetFile(const PresetValues& values);

// Result of reading a preset file. mMessage is null when the file was accepted (then mValues
// holds its values and mVersion its version), otherwise the notice text to show; on a refusal
// mValues is the fresh state and must not be applied.
struct PresetDecodeResult {
  const char* mMessage = nullptr;
  int32_t mVersion = 0;
  PresetValues mValues;
  bool Accepted() const { return mMessage == nullptr; }
};

// Reads a preset file of `length` bytes at `bytes` (may be null when length is 0). Refuses files
// shorter than 4 bytes or 2836 bytes and unknown versions with the damaged notice, versions
// 128128..128130 with the old-version notice. Reads versions 128131 and 128132 of any length of
// at least 2836 bytes; bytes from 2836 on are ignored, except that the current version's
// unscramble runs over the 8-byte units up to (length - 396) / 8 and so also over the
// channel-type words when the file is at least 2844 bytes long. Never reads past `length`.
PresetDecodeResult DecodePresetFile(const uint8_t* bytes, std::size_t length);

// The preset name shown after a load: the characters after the path's last '/' or '\'
// (whichever is later; the whole path when it has neither), extension included; when they are
// more than 51 bytes, their last 51 without the UTF-8 continuation bytes at their start, so that
// the name never begins inside a character.
std::string PresetNameFromPath(std::string_view path);

} // namespace tressel
