#include "framework/lice/LICE_Text.h"

#include "framework/lice/LICE_Blend.h"
#include "framework/lice/LICE_FontCache.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <mutex>
#include <vector>

using lice_detail::BlendPixel;
using lice_detail::ScaleWeight;

namespace lice_detail {

// One lock for the text calls here and either font cache form.
std::mutex& FontLock() {
  static std::mutex lock;
  return lock;
}

} // namespace lice_detail

namespace {

constexpr int kMinSize = 1;
constexpr int kMaxSize = 512;
// Longest text drawn; anything beyond is ignored (a line of text in an editor is far shorter).
constexpr std::size_t kMaxCodePoints = 4096;

// Decodes UTF-8, skipping malformed sequences, overlong forms, surrogates and control
// characters.
std::vector<char32_t> DecodeUtf8(const char* text) {
  std::vector<char32_t> out;
  if (!text) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p && out.size() < kMaxCodePoints) {
    const unsigned char c = *p;
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F, minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F, minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07, minimum = 0x10000;
    } else {
      ++p;
      continue;
    }
    int taken = 1;
    bool valid = true;
    for (; taken <= extra; ++taken) {
      if ((p[taken] & 0xC0) != 0x80) {
        valid = false;
        break;
      }
      cp = (cp << 6) | (p[taken] & 0x3F);
    }
    p += taken;
    if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) continue;
    out.push_back(cp);
  }
  return out;
}

int ClampToInt(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// Bounds of the pixels a text touched (empty while left >= right).
struct InkBounds {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  void Add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
  }
};

// Blends one rendered glyph (8-bit coverage) with its top-left pixel at (x, y).
void BlendGlyph(LICE_Bitmap* dest, const lice_detail::GlyphCoverage& glyph, std::int64_t x,
                std::int64_t y, LICE_pixel colour, InkBounds& ink) {
  const int colourAlpha = LICE_GETA(colour);
  const int mode = LICE_BLIT_MODE_COPY | LICE_BLIT_USE_ALPHA;
  for (unsigned int row = 0; row < glyph.height; ++row) {
    const std::int64_t dy = y + row;
    if (dy < 0 || dy >= dest->Height()) continue;
    const unsigned char* cov = glyph.rows + static_cast<std::ptrdiff_t>(row) * glyph.pitch;
    LICE_pixel* line = dest->Bits() + static_cast<std::size_t>(dy) * dest->RowSpan();
    for (unsigned int col = 0; col < glyph.width; ++col) {
      const std::int64_t dx = x + col;
      if (dx < 0 || dx >= dest->Width() || cov[col] == 0) continue;
      const int w = ScaleWeight(ScaleWeight(256, cov[col]), colourAlpha);
      if (w <= 0) continue;
      line[dx] = BlendPixel(line[dx], colour, w, mode);
      ink.Add(static_cast<int>(dx), static_cast<int>(dy));
    }
  }
}

} // namespace

std::string LICE_FontFile(const char* name, int weight) {
  std::lock_guard<std::mutex> hold(lice_detail::FontLock());
  return lice_detail::ResolveFontFile(name, weight);
}

LICE_TextPlacement LICE_DrawText(LICE_Bitmap* dest, const char* text, const LICE_TextStyle& style,
                                 int left, int top, int right, [[maybe_unused]] int bottom,
                                 bool measureOnly) {
  LICE_TextPlacement placement;
  const std::vector<char32_t> codes = DecodeUtf8(text);

  std::lock_guard<std::mutex> hold(lice_detail::FontLock());
  const int size = std::clamp(style.size, kMinSize, kMaxSize);
  lice_detail::SizedFace* face = lice_detail::FaceAt(style.font, style.weight, size);
  if (!face) return placement;

  // Line box: ascender (rounded up) to descender (rounded down), in whole pixels.
  const std::int64_t ascender = face->Ascender();
  const std::int64_t lineHeight = ascender - face->Descender();

  // Pass 1: advances (hinted, whole pixels) with pair kerning where the font has it.
  std::vector<unsigned int> glyphs(codes.size());
  std::vector<std::int64_t> penX(codes.size());
  std::int64_t width = 0;
  unsigned int previous = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const unsigned int index = face->GlyphIndex(codes[i]);
    width += face->Kerning(previous, index);
    glyphs[i] = index;
    penX[i] = width;
    std::int64_t advance = 0;
    if (face->Advance(index, advance)) width += advance;
    previous = index;
  }

  std::int64_t x = left;
  if (style.align == LICE_TextAlign::Center)
    x = left + (static_cast<std::int64_t>(right) - left - width) / 2;
  else if (style.align == LICE_TextAlign::Far)
    x = static_cast<std::int64_t>(right) - width;
  placement.x = ClampToInt(x);
  placement.y = top;
  placement.width = ClampToInt(width);
  placement.height = ClampToInt(lineHeight);

  if (measureOnly || !dest || !dest->Bits() || dest->Width() <= 0 || dest->Height() <= 0)
    return placement;

  // Pass 2: render and blend each glyph; the baseline lies `ascender` below the top edge.
  const std::int64_t baseline = static_cast<std::int64_t>(top) + ascender;
  InkBounds ink;
  lice_detail::GlyphCoverage glyph;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    if (!face->Render(glyphs[i], glyph)) continue;
    BlendGlyph(dest, glyph, x + penX[i] + glyph.left, baseline - glyph.top, style.colour, ink);
  }
  if (ink.left < ink.right) {
    placement.inkLeft = ink.left;
    placement.inkTop = ink.top;
    placement.inkRight = ink.right;
    placement.inkBottom = ink.bottom;
  }
  return placement;
}
