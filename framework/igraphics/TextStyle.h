// An IText style and an IColor as the pixel layer takes them (for the surface and its text
// field). Any thread.
#pragma once

#include "framework/iplug/IPlugStructs.h"
#include "framework/lice/LICE_Pixel.h"
#include "framework/lice/LICE_Text.h"

inline LICE_pixel ToLicePixel(const IColor& c) {
  auto clamp = [](int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); };
  return LICE_RGBA(clamp(c.R), clamp(c.G), clamp(c.B), clamp(c.A));
}

// The style's font, size, colour (colour, the text colour to use) and alignment; bold at
// weight 700.
inline LICE_TextStyle ToLiceTextStyle(const IText& text, const IColor& colour) {
  LICE_TextStyle style;
  style.font = text.mFont;
  style.size = text.mSize;
  style.colour = ToLicePixel(colour);
  style.weight = text.mStyle == IText::kStyleBold ? LICE_FONT_WEIGHT_BOLD : LICE_FONT_WEIGHT_NORMAL;
  style.align = text.mAlign == IText::kAlignNear  ? LICE_TextAlign::Near
                : text.mAlign == IText::kAlignFar ? LICE_TextAlign::Far
                                                  : LICE_TextAlign::Center;
  return style;
}
