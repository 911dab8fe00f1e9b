/*
 * Keeps the table that ties each editor bitmap to its number, file name, frame count and drawing
 * function, and walks it to write them all as PNG files.
 */
#include "tools/art/ArtImages.h"

#include "framework/lice/LICE_PNG.h"

namespace art {

std::span<const ArtImage> ArtImages() {
  // Static storage keeps the returned span valid after the call.
  static constexpr ArtImage kImages[] = {
      {101, "background.png", 1, DrawBackground},
      {102, "fader.png", 1, DrawFaderHandle},
      {103, "led.png", 1, DrawLed},
      {104, "OK.png", 1, DrawOkButton},
      {105, "onoff.png", 2, DrawOnOff},
      {106, "radio.png", 2, DrawRadio},
      {108, "about_dialog.png", 1, DrawAboutPanel},
      {112, "sweep_out.png", 1, DrawSweepOut},
      {113, "indicator.png", 2, DrawIndicator},
  };
  return kImages;
}

bool WriteArt(const std::string& dir, std::string& error) {
  for (const ArtImage& image : ArtImages()) {
    const LICE_Bitmap bmp = image.draw();
    const std::string path = dir + "/" + image.fileName;
    // The first failure ends the run; files written before it stay.
    if (!LICE_WritePNG(path.c_str(), bmp)) {
      error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

} // namespace art
