#pragma once
// The colours and type of the editor art: a calm dark theme with one accent colour (the
// teal of the faders' value bars), light text on dark panels, and a near-black plot field.

#include "framework/lice/LICE_Pixel.h"

namespace art {

inline constexpr LICE_pixel kWindow = LICE_RGBA(24, 27, 32, 255);     // behind the panels
inline constexpr LICE_pixel kPanel = LICE_RGBA(34, 38, 45, 255);      // panel surface
inline constexpr LICE_pixel kPanelEdge = LICE_RGBA(52, 58, 67, 255);  // 1-px panel outline
inline constexpr LICE_pixel kDivider = LICE_RGBA(46, 51, 59, 255);    // separators in a panel
inline constexpr LICE_pixel kButton = LICE_RGBA(49, 55, 65, 255);     // push-button face
inline constexpr LICE_pixel kButtonEdge = LICE_RGBA(74, 82, 95, 255); // push-button outline
inline constexpr LICE_pixel kText = LICE_RGBA(221, 225, 231, 255);    // labels and captions
inline constexpr LICE_pixel kTextDim = LICE_RGBA(139, 147, 159, 255); // units and scale labels
inline constexpr LICE_pixel kAccent = LICE_RGBA(0, 184, 194, 255);    // the one accent colour
inline constexpr LICE_pixel kAccentText = LICE_RGBA(12, 24, 27, 255); // text on the accent
inline constexpr LICE_pixel kTrack = LICE_RGBA(63, 70, 81, 255);      // fader groove
inline constexpr LICE_pixel kField = LICE_RGBA(9, 11, 13, 255);       // plot field
inline constexpr LICE_pixel kGrid = LICE_RGBA(36, 41, 48, 255);       // plot grid
inline constexpr LICE_pixel kGridMajor = LICE_RGBA(54, 61, 71, 255);  // decades and 0 dB
inline constexpr LICE_pixel kEntryField = LICE_RGBA(255, 255, 255, 255);
inline constexpr LICE_pixel kRing = LICE_RGBA(150, 158, 170, 255);   // unselected radio ring
inline constexpr LICE_pixel kHandle = LICE_RGBA(232, 236, 241, 255); // fader handle face
inline constexpr LICE_pixel kHandleRim = LICE_RGBA(16, 18, 22, 255); // fader handle outline
inline constexpr LICE_pixel kLampGreen = LICE_RGBA(46, 196, 104, 255);
inline constexpr LICE_pixel kLampRed = LICE_RGBA(236, 58, 58, 255);

// Type: one family for every label, a few sizes used consistently.
inline constexpr const char* kFont = "Arial";
inline constexpr int kTitleSize = 20;   // product title
inline constexpr int kHeadingSize = 12; // section headings (bold)
inline constexpr int kLabelSize = 12;   // labels beside controls
inline constexpr int kCaptionSize = 11; // button captions
inline constexpr int kScaleSize = 10;   // plot scale labels and small captions

} // namespace art
