/*
 * Turns preset values into the file's bytes and back, and takes a preset's name from its path.
 * Encoding lays the fields at fixed little-endian offsets, then scrambles the frequency, gain and
 * width arrays. Decoding settles version and length first, undoes that version's scramble in a
 * copy and reads the fields from there. Offsets, field order and scramble must change on both
 * sides together.
 */
#include "core/files/PresetFile.h"

#include "core/files/FileMessages.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tressel {
namespace {

void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutDouble(uint8_t* p, double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  PutU32(p, static_cast<uint32_t>(bits));
  PutU32(p + 4, static_cast<uint32_t>(bits >> 32));
}

// Stores the bits through memory: on 32-bit x86 a double returned by value passes through the
// x87 stack, which turns a signalling NaN into a quiet one, and the file's bits must stay.
void GetDouble(const uint8_t* p, double& out) {
  const uint64_t bits = uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
  std::memcpy(&out, &bits, sizeof(out));
}

// The current version's scramble of one 8-byte unit: upper word ^= lower word.
void XorUpperWithLower(uint8_t* unit) {
  // The lower word stays as it is, so a second pass restores the unit; encoding and decoding share
  // this step.
  for (int i = 0; i < 4; ++i)
    unit[4 + i] ^= unit[i];
}

} // namespace

void PresetValues::SetFilters(const FilterBank& bank) {
  mCurrentFilter = bank.mCurrentFilter;
  std::copy_n(bank.mFilterFreq, kMaxFilters, mFilterFreq);
  std::copy_n(bank.mFilterGain, kMaxFilters, mFilterGain);
  std::copy_n(bank.mFilterWidth, kMaxFilters, mFilterWidth);
  std::copy_n(bank.mFilterChannel, kMaxFilters, mFilterChannel);
  std::copy_n(bank.mFilterType, kMaxFilters, mFilterType);
}

void PresetValues::GetFilters(FilterBank& bank) const {
  bank.mCurrentFilter = mCurrentFilter;
  std::copy_n(mFilterFreq, kMaxFilters, bank.mFilterFreq);
  std::copy_n(mFilterGain, kMaxFilters, bank.mFilterGain);
  std::copy_n(mFilterWidth, kMaxFilters, bank.mFilterWidth);
  std::copy_n(mFilterChannel, kMaxFilters, bank.mFilterChannel);
  std::copy_n(mFilterType, kMaxFilters, bank.mFilterType);
}

PresetFileBytes EncodePresetFile(const PresetValues& v) {
  PresetFileBytes out{};
  uint8_t* p = out.data();
  PutU32(p, static_cast<uint32_t>(kPresetVersion));
  PutU32(p + 4, static_cast<uint32_t>(v.mCurrentFilter));
  const double globals[7] = {v.mMode,         v.mOutputGainNorm, v.mCrossfeedOn, v.mSweepVolume,
                             v.mBypassVolume, v.mSweepPosition,  v.mCrossfeed};
  for (int i = 0; i < 7; ++i)
    PutDouble(p + 8 + 8 * i, globals[i]);
  for (int i = 0; i < kMaxFilters; ++i) {
    PutDouble(p + kPresetFreqOffset + 8 * i, v.mFilterFreq[i]);
    PutDouble(p + kPresetGainOffset + 8 * i, v.mFilterGain[i]);
    PutDouble(p + kPresetWidthOffset + 8 * i, v.mFilterWidth[i]);
    // Decoding parts the sum with the masks 3 and 12, so a channel must lie in 0..3 and a type be
    // 0, 4, 8 or 12: 1 + 8 is stored as 9 and reads back as 1 and 8.
    PutU32(p + kPresetCodesOffset + 4 * i,
           static_cast<uint32_t>(v.mFilterChannel[i]) + static_cast<uint32_t>(v.mFilterType[i]));
  }
  // Runs once the arrays are filled; the header and the codes stay unscrambled.
  for (std::size_t off = kPresetFreqOffset; off < kPresetCodesOffset; off += 8)
    XorUpperWithLower(p + off);
  return out;
}

PresetDecodeResult DecodePresetFile(const uint8_t* bytes, std::size_t length) {
  PresetDecodeResult r;
  if (bytes == nullptr || length < 4) {
    r.mMessage = kMsgPresetDamaged;
    return r;
  }
  const int32_t version = static_cast<int32_t>(GetU32(bytes));
  r.mVersion = version;
  // Tested before the length, so a short file of a refused version still gets the old-version
  // notice.
  if (version >= kPresetVersionRefusedFirst && version <= kPresetVersionRefusedLast) {
    r.mMessage = kMsgPresetOldVersion;
    return r;
  }
  if ((version != kPresetVersion && version != kPresetVersionOld) || length < kPresetFileSize) {
    r.mMessage = kMsgPresetDamaged;
    return r;
  }

  // Only the first 2836 bytes are read; the unscramble works on a copy of them.
  PresetFileBytes buf;
  std::memcpy(buf.data(), bytes, kPresetFileSize);
  if (version == kPresetVersion) {
    // Units 8 .. n-1 with n = (length - 396) / 8. A unit whose upper word lies beyond byte 2836
    // changes nothing that is read, so the loop stops at the last unit wholly inside the copy.
    const std::size_t n = (length - 396) / 8;
    // A file of exactly 2836 bytes gives n = 305, so units 8 to 304 cover the three arrays of
    // doubles; in a longer file the range runs on into the codes, up to unit 353.
    const std::size_t last = std::min<std::size_t>(n, kPresetFileSize / 8);
    for (std::size_t j = 8; j < last; ++j)
      XorUpperWithLower(buf.data() + 8 * j);
  } else {
    // This scramble covers the codes too; its 16-byte key starts at the first frequency byte.
    for (std::size_t k = 0; k + kPresetFreqOffset < kPresetFileSize; ++k)
      buf[kPresetFreqOffset + k] ^= static_cast<uint8_t>(kOldPresetKey[k % 16] + 1);
  }

  const uint8_t* p = buf.data();
  PresetValues& v = r.mValues;
  // The index is held inside the arrays, so a stored 200 becomes 98. The doubles below pass
  // unchecked, NaN included, and must be held into range where they are used.
  v.mCurrentFilter = std::clamp(static_cast<int32_t>(GetU32(p + 4)), 0, kMaxFilters - 1);
  double* globals[7] = {&v.mMode,         &v.mOutputGainNorm, &v.mCrossfeedOn, &v.mSweepVolume,
                        &v.mBypassVolume, &v.mSweepPosition,  &v.mCrossfeed};
  for (int i = 0; i < 7; ++i)
    GetDouble(p + 8 + 8 * i, *globals[i]);
  for (int i = 0; i < kMaxFilters; ++i) {
    GetDouble(p + kPresetFreqOffset + 8 * i, v.mFilterFreq[i]);
    GetDouble(p + kPresetGainOffset + 8 * i, v.mFilterGain[i]);
    double width;
    GetDouble(p + kPresetWidthOffset + 8 * i, width);
    // The older version stores the width reversed: 0.15 in the file becomes 0.85.
    v.mFilterWidth[i] = version == kPresetVersionOld ? 1.0 - width : width;
    const uint32_t word = GetU32(p + kPresetCodesOffset + 4 * i);
    v.mFilterChannel[i] = static_cast<int32_t>(word & 3u);
    v.mFilterType[i] = version == kPresetVersionOld ? FilterPK : static_cast<int32_t>(word & 12u);
  }
  return r;
}

std::string PresetNameFromPath(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  std::string_view name = sep == std::string_view::npos ? path : path.substr(sep + 1);
  // A long name keeps its end. The cut may fall inside a UTF-8 character, so leading continuation
  // bytes (0x80 to 0xBF) are dropped and the name can come out shorter than the limit.
  if (name.size() > kPresetNameMax) {
    name = name.substr(name.size() - kPresetNameMax);
    while (!name.empty() && (static_cast<unsigned char>(name.front()) & 0xC0) == 0x80)
      name.remove_prefix(1);
  }
  return std::string(name);
}

} // namespace tressel
