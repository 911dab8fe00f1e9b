// The About panel. The editor lays it at (273, 151) over the plot, writes the version number
// over it from (121, 31) in a 16-pixel font and puts the OK button at (74, 140); the panel
// leaves both places clear.

#include "tools/art/ArtImages.h"
#include "tools/art/ArtPaint.h"
#include "tools/art/ArtPalette.h"

namespace art {

LICE_Bitmap DrawAboutPanel() {
  constexpr int kW = 220, kH = 187;
  LICE_Bitmap bmp(kW, kH);
  bmp.Clear(kPanel & 0x00FFFFFFu);
  FillRoundRect(bmp, 0, 0, kW, kH, 6.0, kAccent);
  FillRoundRect(bmp, 1, 1, kW - 1, kH - 1, 5.0, kPanel);

  TextAt(bmp, "Orvanta Tressel", TextStyle(17, kText, true, LICE_TextAlign::Center), 0, kW, 16.0);
  // The version caption: same size as the number the editor writes beside it, and on the
  // same line (the number's text box starts at row 31).
  LICE_TextStyle version = TextStyle(16, kTextDim, false, LICE_TextAlign::Far);
  version.font = "Verdana";
  LICE_DrawText(&bmp, "Version", version, 0, 31, 114, 47);

  FillPixels(bmp, 16, 60, kW - 32, 1, kDivider);
  const LICE_TextStyle notice = TextStyle(kCaptionSize, kTextDim, false, LICE_TextAlign::Center);
  const char* const lines[] = {"Headphone equalizer with a sweep",
                               "test signal, 99 filters and crossfeed.", "",
                               "VST is a trademark of Steinberg", "Media Technologies GmbH."};
  double cy = 76.0;
  for (const char* line : lines) {
    TextAt(bmp, line, notice, 0, kW, cy);
    cy += 13.0;
  }
  return bmp;
}

} // namespace art
