/*
 * Fills fixed-size text fields and converts between UTF-8 and UTF-16 without allocating. Each copy
 * zeroes the whole destination first and then stops one unit short of its end, which is what
 * guarantees the terminator. Source and destination must therefore not overlap. Malformed input
 * never stops a conversion; it turns into U+FFFD.
 */
#include "framework/vst3/Vst3Strings.h"

#include <cstring>

namespace vst3 {

void CopyText8(char8* dst, std::size_t size, const char* src) {
  if (!dst || size == 0) return;
  std::memset(dst, 0, size);
  if (!src) return;
  std::size_t n = std::strlen(src);
  if (n > size - 1) n = size - 1;
  std::memcpy(dst, src, n);
}

namespace {

// Decodes one UTF-8 character at s (length left `n`); returns the bytes used (>= 1).
std::size_t DecodeUtf8(const unsigned char* s, std::size_t n, char32_t& cp) {
  const unsigned char c = s[0];
  std::size_t len = c < 0x80           ? 1
                    : (c >> 5) == 0x6  ? 2
                    : (c >> 4) == 0xE  ? 3
                    : (c >> 3) == 0x1E ? 4
                                       : 0;
  // Covers stray continuation bytes and sequences cut off by the end of the text; the check also
  // keeps the loop below inside the buffer.
  if (len == 0 || len > n) {
    cp = 0xFFFD;
    return 1;
  }
  if (len == 1) {
    cp = c;
    return 1;
  }
  // Keeps the payload bits of the lead byte. For C3 A9 the mask is 0x1F, giving 3, and the loop
  // makes (3 << 6) | 0x29 = 0xE9.
  char32_t v = c & (0x7F >> len);
  for (std::size_t i = 1; i < len; ++i) {
    if ((s[i] & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so a valid character right after a broken sequence is
      // still decoded.
      cp = 0xFFFD;
      return 1;
    }
    v = (v << 6) | (s[i] & 0x3F);
  }
  static const char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, surrogates and values beyond Unicode: C0 80 yields 0, below the
  // two-byte minimum 0x80. The whole sequence is consumed here.
  if (v < kMin[len] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) v = 0xFFFD;
  cp = v;
  return len;
}

} // namespace

void CopyTextUtf16(char16* dst, std::size_t units, const char* src) {
  if (!dst || units == 0) return;
  std::memset(dst, 0, units * sizeof(char16));
  if (!src) return;
  const auto* s = reinterpret_cast<const unsigned char*>(src);
  std::size_t left = std::strlen(src);
  std::size_t out = 0;
  while (left > 0) {
    char32_t cp;
    const std::size_t used = DecodeUtf8(s, left, cp);
    const std::size_t need = cp >= 0x10000 ? 2 : 1;
    // Stops instead of skipping, so a shorter later character cannot slip in after a dropped one.
    if (out + need > units - 1) break;
    if (need == 2) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      const char32_t v = cp - 0x10000;
      dst[out++] = static_cast<char16>(0xD800 + (v >> 10));
      dst[out++] = static_cast<char16>(0xDC00 + (v & 0x3FF));
    } else {
      dst[out++] = static_cast<char16>(cp);
    }
    s += used;
    left -= used;
  }
}

void Utf16ToUtf8(char* dst, std::size_t size, const char16* src, std::size_t units) {
  if (!dst || size == 0) return;
  std::memset(dst, 0, size);
  if (!src) return;
  std::size_t out = 0;
  for (std::size_t i = 0; i < units && src[i] != 0; ++i) {
    char32_t cp = src[i];
    // A pair is joined only if its second half lies within `units`; a lone half falls through to
    // U+FFFD.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units && src[i + 1] >= 0xDC00 &&
        src[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    unsigned char buf[4];
    std::size_t n;
    if (cp < 0x80) {
      buf[0] = static_cast<unsigned char>(cp);
      n = 1;
    } else if (cp < 0x800) {
      buf[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
      buf[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      n = 2;
    } else if (cp < 0x10000) {
      buf[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
      buf[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      buf[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      n = 3;
    } else {
      buf[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
      buf[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
      buf[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
      buf[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
      n = 4;
    }
    if (out + n > size - 1) break;
    std::memcpy(dst + out, buf, n);
    out += n;
  }
}

} // namespace vst3
