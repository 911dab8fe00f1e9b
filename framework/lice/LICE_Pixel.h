#pragma once
// Pixels of the framework's bitmaps and the drawing modes the pixel operations accept.
//
// A pixel is one 32-bit word holding 0xAARRGGBB: alpha in bits 24..31, red 16..23, green 8..15,
// blue 0..7. On the little-endian machines we build for, the bytes in memory are B, G, R, A.
// Alpha is straight (not premultiplied): 255 is opaque, 0 fully transparent.

#include <cstdint>

using LICE_pixel = std::uint32_t;

/// Packs 8-bit channels (each taken modulo 256) into a pixel. Any thread.
constexpr LICE_pixel LICE_RGBA(int r, int g, int b, int a) {
  return (static_cast<LICE_pixel>(a & 0xFF) << 24) | (static_cast<LICE_pixel>(r & 0xFF) << 16) |
         (static_cast<LICE_pixel>(g & 0xFF) << 8) | static_cast<LICE_pixel>(b & 0xFF);
}

/// Channel accessors, 0..255. Any thread.
constexpr int LICE_GETA(LICE_pixel p) {
  return static_cast<int>((p >> 24) & 0xFF);
}
constexpr int LICE_GETR(LICE_pixel p) {
  return static_cast<int>((p >> 16) & 0xFF);
}
constexpr int LICE_GETG(LICE_pixel p) {
  return static_cast<int>((p >> 8) & 0xFF);
}
constexpr int LICE_GETB(LICE_pixel p) {
  return static_cast<int>(p & 0xFF);
}

/// Drawing modes: one of the operations below, optionally combined (bitwise or) with
/// LICE_BLIT_USE_ALPHA. The weight of a drawn pixel is a = alpha argument (clamped to 0..1)
/// times the antialiasing coverage of that pixel (lines and glyphs, otherwise 1); with
/// LICE_BLIT_USE_ALPHA, a is further multiplied by the source pixel's own alpha / 255.
///
/// - LICE_BLIT_MODE_COPY: every channel moves from the destination towards the source by a:
///   d' = d + (s - d) * a. With a = 1 the source pixel replaces the destination exactly (alpha
///   included); without LICE_BLIT_USE_ALPHA the source's alpha does not weight the result (a
///   plain copy). With LICE_BLIT_USE_ALPHA the destination alpha becomes d + (255 - d) * a
///   (the source is laid over the destination), so an opaque destination stays opaque.
/// - LICE_BLIT_MODE_ADD: colour channels add s * a, saturating at 255; alpha as for COPY with
///   LICE_BLIT_USE_ALPHA (d + (255 - d) * a).
enum LICE_BlitMode : int {
  LICE_BLIT_MODE_COPY = 0,
  LICE_BLIT_MODE_ADD = 1,
  LICE_BLIT_MODE_MASK = 0xFF,
  LICE_BLIT_USE_ALPHA = 0x10000,
};
