#pragma once
// The 16 bytes of a class identifier made from four 32-bit words, in the two byte orders the
// binary interface knows. Linux (like macOS) uses the word order; Windows the GUID order.

#include <array>
#include <cstdint>

namespace tressel {

using ClassIdBytes = std::array<unsigned char, 16>;

// Each word most significant byte first.
constexpr ClassIdBytes ClassIdWordOrder(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
  ClassIdBytes b{};
  const uint32_t words[4] = {w1, w2, w3, w4};
  for (int w = 0; w < 4; ++w)
    for (int i = 0; i < 4; ++i)
      b[4 * w + i] = static_cast<unsigned char>(words[w] >> (24 - 8 * i));
  return b;
}

// Windows GUID layout: word 1 least significant byte first; word 2 as its upper then its lower
// 16 bits, each least significant byte first; words 3 and 4 most significant byte first.
constexpr ClassIdBytes ClassIdGuidOrder(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
  ClassIdBytes b = ClassIdWordOrder(w1, w2, w3, w4);
  for (int i = 0; i < 4; ++i)
    b[i] = static_cast<unsigned char>(w1 >> (8 * i));
  b[4] = static_cast<unsigned char>(w2 >> 16);
  b[5] = static_cast<unsigned char>(w2 >> 24);
  b[6] = static_cast<unsigned char>(w2);
  b[7] = static_cast<unsigned char>(w2 >> 8);
  return b;
}

// The order of the platform this module is built for.
constexpr ClassIdBytes ClassIdPlatformOrder(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
#if defined(_WIN32)
  return ClassIdGuidOrder(w1, w2, w3, w4);
#else
  return ClassIdWordOrder(w1, w2, w3, w4);
#endif
}

} // namespace tressel
