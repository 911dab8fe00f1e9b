#pragma once
// The process-wide font cache behind the text functions (internal to the pixel layer). Two forms,
// one per font system, chosen by the build: FreeType faces found through fontconfig
// (LICE_FontCache.cpp), and the system's fonts through GDI on Windows (LICE_FontCacheGdi.cpp).
// LICE_Text.cpp lays out and blends the glyphs either form gives.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace lice_detail {

/// One rendered glyph: 8-bit coverage (0..255) rows, its top-left corner relative to the pen
/// position on the baseline (left to the right, top above the baseline). Valid until the next
/// call on its face.
struct GlyphCoverage {
  const unsigned char* rows = nullptr;
  unsigned int width = 0;
  unsigned int height = 0;
  std::ptrdiff_t pitch = 0;
  int left = 0;
  int top = 0;
};

/// A face at one pixel size, in whole pixels.
class SizedFace {
public:
  virtual ~SizedFace() = default;
  /// Ascender (rounded up) and descender (negative, rounded down) of the line box.
  virtual std::int64_t Ascender() = 0;
  virtual std::int64_t Descender() = 0;
  /// The glyph index of a code point; 0 when the face has none.
  virtual unsigned int GlyphIndex(char32_t code) = 0;
  /// The kerning between two glyphs (0 where the face has none).
  virtual std::int64_t Kerning(unsigned int previous, unsigned int index) = 0;
  /// The glyph's advance; false when the glyph cannot be loaded.
  virtual bool Advance(unsigned int index, std::int64_t& advance) = 0;
  /// Renders the glyph; false when it cannot be rendered as coverage.
  virtual bool Render(unsigned int index, GlyphCoverage& out) = 0;
};

/// The lock that guards the font system and every cached face. Held for the whole of a text
/// operation, since a face is not safe to use from two threads at once.
std::mutex& FontLock();

/// The font a family name and weight resolve to (see LICE_Text.h for the rules): its file, or on
/// Windows the face name the system chose; empty when none. Caller holds FontLock().
std::string ResolveFontFile(const char* name, int weight);

/// The face for a name and weight at a pixel size (already clamped to 1..512), opened on first
/// use and kept for the life of the process (or of the module, when a host unloads it); nullptr
/// when no font can be had. Valid until the next call. Caller holds FontLock().
SizedFace* FaceAt(const char* name, int weight, int size);

} // namespace lice_detail
