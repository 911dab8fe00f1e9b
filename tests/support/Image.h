// A picture of a window or an editor surface: width by height pixels as 0x00RRGGBB words, rows
// top to bottom. What the Linux and the Windows window tests capture and compare.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  // Pixels that differ from other's inside the rectangle (both images at least that large).
  int CountDifferent(const Image& other, int l, int t, int r, int b) const {
    int n = 0;
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x)
        if (At(x, y) != other.At(x, y)) ++n;
    return n;
  }
  // Pixels that differ from other's; more than the image has when the sizes differ.
  int CountDifferent(const Image& other) const {
    if (width != other.width || height != other.height) return width * height + 1;
    int n = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i)
      n += pixels[i] != other.pixels[i];
    return n;
  }
};

} // namespace testsupport
