#pragma once
// The nine editor bitmaps: what each one is called, how it is framed, and how to draw it.
// Multi-frame images hold their frames stacked vertically, frame 1 at the top.

#include "framework/lice/LICE_Bitmap.h"

#include <span>
#include <string>

namespace art {

/// One editor bitmap: its resource number, its file name under resources/img, its frame
/// count and the function that draws it (width and height are those of the drawn image).
struct ArtImage {
  int id;
  const char* fileName;
  int frames;
  LICE_Bitmap (*draw)();
};

/// The nine bitmaps in resource-number order.
std::span<const ArtImage> ArtImages();

LICE_Bitmap DrawBackground();  // 730 x 609, the editor art under every control
LICE_Bitmap DrawFaderHandle(); // 12 x 12, a disc on transparency
LICE_Bitmap DrawLed();         // 10 x 4, a small green bar
LICE_Bitmap DrawOkButton();    // 73 x 21, a button captioned OK
LICE_Bitmap DrawOnOff();       // 95 x 32, two frames: OFF selected, ON selected
LICE_Bitmap DrawRadio();       // 16 x 32, two frames: empty ring, ring with a filled centre
LICE_Bitmap DrawAboutPanel();  // 220 x 187, the About panel
LICE_Bitmap DrawSweepOut();    // 67 x 14, a captioned button
LICE_Bitmap DrawIndicator();   // 12 x 24, two frames: green disc, red disc

/// Draws every bitmap and writes it as a PNG into the folder dir (which must exist).
/// Returns false and describes the first failure in error when a file cannot be written.
/// The output is the same bytes on every run.
bool WriteArt(const std::string& dir, std::string& error);

} // namespace art
