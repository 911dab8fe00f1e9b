#pragma once
// Text drawn with FreeType glyphs, fonts chosen by name through fontconfig; in the Windows build
// with GDI's anti-aliased glyphs of the system's fonts of those names (LICE_FontCacheGdi.cpp),
// laid out and blended the same way. The rest of this note is about the FreeType form.
//
// Font names are matched deterministically: "Arial" means the family "Liberation Sans",
// "Verdana" and "Tahoma" mean "DejaVu Sans" (metric-compatible stand-ins installed with the
// packages fonts-liberation and fonts-dejavu-core); any other name is looked up as given. On the
// usual Debian layout this gives:
//   "Arial"             -> /usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf
//   "Arial", bold       -> /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
//   "Verdana"/"Tahoma"  -> /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
//   "Verdana"/"Tahoma", bold -> /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
// A name that resolves to no installed family falls back to "DejaVu Sans".
//
// Faces are opened once and kept in a process-wide cache guarded by one lock; every function
// here may be called from any thread.

#include "framework/lice/LICE_Bitmap.h"
#include "framework/lice/LICE_Pixel.h"

#include <string>

/// Horizontal placement within the rectangle. Values are stored in styles; keep them.
enum class LICE_TextAlign : int {
  Near = 0,   // left edge of the text at the rectangle's left
  Center = 1, // centred: left = rectangle left + trunc((rectangle width - text width) / 2)
  Far = 2,    // right edge of the text at the rectangle's right
};

/// Font weights (the usual 100..900 scale).
inline constexpr int LICE_FONT_WEIGHT_NORMAL = 400;
inline constexpr int LICE_FONT_WEIGHT_BOLD = 700;

/// How a text is drawn.
struct LICE_TextStyle {
  const char* font = "Arial";           // family name; null or empty means "Arial"
  int size = 12;                        // pixels per em (1..512; others are clamped)
  LICE_pixel colour = 0xFF000000;       // its alpha weights the glyphs
  int weight = LICE_FONT_WEIGHT_NORMAL; // LICE_FONT_WEIGHT_BOLD for bold
  LICE_TextAlign align = LICE_TextAlign::Near;
};

/// Where a text lands: its box's top-left corner and its size in pixels. The box is the text's
/// advance width by its line height (ascender to descender of the font at that size). Glyphs may
/// reach a little beyond that box; the ink bounds say which pixels a drawing actually touched.
struct LICE_TextPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  /// Bounds of the pixels drawn (right and bottom exclusive); all 0 when nothing was drawn
  /// (measuring only, nothing visible, or everything off the bitmap).
  int inkLeft = 0;
  int inkTop = 0;
  int inkRight = 0;
  int inkBottom = 0;
};

/// The font file the name and weight resolve to (see above; Windows: the face name GDI chose);
/// empty when none is installed.
std::string LICE_FontFile(const char* name, int weight);

/// Draws text (UTF-8, one line; invalid bytes are skipped, control characters draw nothing)
/// into dest with the style. The text's box starts at the rectangle's top edge (its ascender
/// line on top) and is placed near, centred or far within [left, right) by the alignment. The
/// text is NOT clipped to the rectangle, only to the bitmap. With measureOnly nothing is drawn
/// (dest may be null) and the placement is still returned. Glyphs are blended with their
/// coverage times the colour's alpha (copy mode, laid over the destination).
/// Returns the placement; width 0 and height 0 when no font could be loaded.
LICE_TextPlacement LICE_DrawText(LICE_Bitmap* dest, const char* text, const LICE_TextStyle& style,
                                 int left, int top, int right, int bottom,
                                 bool measureOnly = false);
