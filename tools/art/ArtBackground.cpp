// The editor background: three panels (header, plot and filter editing, crossfeed) carrying
// every label, caption, fader track, entry field and grid line that no control draws. The
// positions follow the editor's control rectangles; the places where controls draw over the
// background (read-out, preset name, clip lamp, fader handles, radio buttons) stay plain.

#include "tools/art/ArtImages.h"
#include "tools/art/ArtPaint.h"
#include "tools/art/ArtPalette.h"

#include <cmath>
#include <cstdio>

namespace art {

namespace {

constexpr int kWidth = 730, kHeight = 609;

// The plot field (the response plot's rectangle) and its grid.
constexpr int kPlotL = 49, kPlotT = 97, kPlotR = 717, kPlotB = 392;
constexpr int kZeroDbRow = 133, kGridStep = 37, kGridRows = 7;

// Column of a frequency in Hz on the plot: 20 Hz at the left edge, 20 kHz at the right.
double FrequencyX(double hz) {
  return kPlotL + 667.0 * std::log10(hz / 20.0) / 3.0;
}

struct Track {
  int x, y, length; // the fader's rectangle starts at (x, y); the track is rows y + 5, y + 6
};
constexpr Track kTracks[] = {
    {376, 28, 155},  // sweep volume
    {376, 69, 155},  // bypass volume
    {45, 416, 678},  // sweep
    {45, 438, 310},  // gain
    {413, 438, 310}, // Q
    {215, 564, 300}, // crossfeed
    {49, 69, 155},   // output gain
};

void Panel(LICE_Bitmap& bmp, int l, int t, int r, int b) {
  FillRoundRect(bmp, l, t, r, b, 6.0, kPanelEdge);
  FillRoundRect(bmp, l + 1, t + 1, r - 1, b - 1, 5.0, kPanel);
}

LICE_TextStyle Label(LICE_TextAlign align = LICE_TextAlign::Near) {
  return TextStyle(kLabelSize, kText, false, align);
}
LICE_TextStyle Dim(int size, LICE_TextAlign align = LICE_TextAlign::Near) {
  return TextStyle(size, kTextDim, false, align);
}

// A label right-aligned to end at x, centred on row cy.
void LabelBefore(LICE_Bitmap& bmp, const char* text, int x, double cy) {
  TextAt(bmp, text, Label(LICE_TextAlign::Far), x - 200, x, cy);
}
void LabelAfter(LICE_Bitmap& bmp, const char* text, int x, double cy) {
  TextAt(bmp, text, Label(), x, x + 200, cy);
}

// A white entry field around an entry box [l, r) x [t, b), two pixels wider on each side and
// one taller, so the box itself lies on pure white.
void EntryField(LICE_Bitmap& bmp, int l, int t, int r, int b) {
  FillRoundRect(bmp, l - 2, t - 1, r + 2, b + 1, 2.0, kEntryField);
}

// A curved arrow for undo (dir -1, head to the left) or redo (dir +1), centred on (cx, cy).
void TurnArrow(LICE_Bitmap& bmp, double cx, double cy, int dir) {
  const double s = dir;
  const double acx = cx - s * 1.5, acy = cy + 0.5;
  constexpr double kOuter = 6.2, kInner = 4.5, kMid = (kOuter + kInner) / 2.0;
  if (dir < 0) {
    FillArc(bmp, acx, acy, kOuter, kInner, -90.0, 90.0, kText);
  } else {
    FillArc(bmp, acx, acy, kOuter, kInner, 90.0, 270.0, kText);
  }
  auto band = [&](double x0, double x1, double y0, double y1) {
    FillRegion(bmp, std::min(x0, x1), y0, std::max(x0, x1), y1, kText, [=](double x, double y) {
      return x >= std::min(x0, x1) && x < std::max(x0, x1) && y >= y0 && y < y1;
    });
  };
  band(acx, acx + s * 4.0, acy - kOuter, acy - kInner); // shaft towards the head
  band(acx, acx + s * 2.0, acy + kInner, acy + kOuter); // tail
  const double tipY = acy - kMid;
  FillTriangle(bmp, acx + s * 9.0, tipY, acx + s * 3.5, tipY - 4.5, acx + s * 3.5, tipY + 4.5,
               kText);
}

// A push button whose face carries a triangle pointing left (dir -1) or right (dir +1).
void ArrowButton(LICE_Bitmap& bmp, int l, int t, int r, int b, int dir) {
  Button(bmp, l, t, r, b, nullptr);
  const double cx = (l + r) / 2.0, cy = (t + b) / 2.0;
  FillTriangle(bmp, cx + dir * 4.0, cy, cx - dir * 3.0, cy - 4.5, cx - dir * 3.0, cy + 4.5, kText);
}

void Header(LICE_Bitmap& bmp) {
  Panel(bmp, 6, 6, 724, 90);
  // Title, and the output gain below it: clip lamp at 31..42, track from 49, read-out at
  // 205..250 right-aligned (all drawn by controls).
  const LICE_TextStyle first = TextStyle(kTitleSize, kText, true);
  const LICE_TextPlacement p = TextAt(bmp, "Orvanta", first, 31, 260, 25.0);
  TextAt(bmp, "Tressel", TextStyle(kTitleSize, kAccent, true), p.x + p.width + 5, 300, 25.0);
  TextAt(bmp, "Output gain", Dim(kLabelSize), 31, 250, 58.0);

  FillPixels(bmp, 266, 18, 1, 60, kDivider);
  // Mode: three radio buttons at x 282, rows 29, 47, 65 (16 pixels each).
  TextAt(bmp, "Mode", Dim(kLabelSize), 282, 350, 18.0);
  const char* const modes[] = {"Sweep", "EQ", "Bypass"};
  for (int i = 0; i < 3; ++i)
    LabelAfter(bmp, modes[i], 303, 29 + 18 * i + 8.0);

  FillPixels(bmp, 360, 18, 1, 60, kDivider);
  TextAt(bmp, "Sweep volume", Dim(kLabelSize), 376, 531, 18.0);
  TextAt(bmp, "Bypass volume", Dim(kLabelSize), 376, 531, 59.0);

  FillPixels(bmp, 543, 18, 1, 60, kDivider);
  Button(bmp, 555, 23, 603, 44, "Help");
  Button(bmp, 611, 23, 659, 44, "About");
  Button(bmp, 667, 23, 717, 44, "Import");
  Button(bmp, 555, 54, 632, 75, "Save preset");
  Button(bmp, 640, 54, 717, 75, "Load preset");
}

void Plot(LICE_Bitmap& bmp) {
  // A one-pixel frame just outside the field, then the near-black field itself.
  FillPixels(bmp, kPlotL - 1, kPlotT - 1, kPlotR - kPlotL + 2, kPlotB - kPlotT + 2, kPanelEdge);
  FillPixels(bmp, kPlotL, kPlotT, kPlotR - kPlotL, kPlotB - kPlotT, kField);

  // Vertical lines at 30..90 Hz, 100..900 Hz and 1..10 kHz; the decades a little brighter.
  for (double decade = 10.0; decade <= 1000.0; decade *= 10.0) {
    for (int k = (decade == 10.0 ? 3 : 1); k <= (decade == 1000.0 ? 10 : 9); ++k) {
      const int x = static_cast<int>(std::lround(FrequencyX(k * decade)));
      FillPixels(bmp, x, kPlotT, 1, kPlotB - kPlotT, k == 1 || k == 10 ? kGridMajor : kGrid);
    }
  }
  // Horizontal lines every 5 dB from 0 dB down to -30 dB, labelled left of the field.
  for (int i = 0; i < kGridRows; ++i) {
    const int y = kZeroDbRow + kGridStep * i;
    FillPixels(bmp, kPlotL, y, kPlotR - kPlotL, 1, i == 0 ? kGridMajor : kGrid);
    char text[16];
    std::snprintf(text, sizeof text, "%d dB", -5 * i);
    TextAt(bmp, text, Dim(kScaleSize, LICE_TextAlign::Far), 0, kPlotL - 5, y + 0.5);
  }
  // Frequency labels under the field, centred on their lines; the unit under the dB column.
  struct Mark {
    double hz;
    const char* text;
  };
  const Mark marks[] = {{20, "20"},   {200, "200"}, {2000, "2k"},  {3000, "3k"},
                        {4000, "4k"}, {5000, "5k"}, {20000, "20k"}};
  const LICE_TextStyle scale = Dim(kScaleSize);
  const double cy = kPlotB + 8.5;
  for (const Mark& m : marks) {
    // The end labels align with the field's edges, the others centre on their lines.
    const int w = TextWidth(m.text, scale);
    int left = static_cast<int>(std::lround(FrequencyX(m.hz) + 0.5 - w / 2.0));
    left = std::clamp(left, kPlotL, kPlotR - w);
    TextAt(bmp, m.text, scale, left, left + w + 1, cy);
  }
  TextAt(bmp, "Hz", Dim(kScaleSize, LICE_TextAlign::Far), 0, kPlotL - 5, cy);
}

void FilterEditing(LICE_Bitmap& bmp) {
  // Fader labels: Sweep at the left end of the sweep track, Gain and Q beside theirs.
  const LICE_TextStyle fader = TextStyle(kCaptionSize, kText, false, LICE_TextAlign::Far);
  TextAt(bmp, "Sweep", fader, 0, 41, 422.0);
  TextAt(bmp, "Gain", fader, 0, 41, 444.0);
  TextAt(bmp, "Q", fader, 300, 406, 444.0);
  FillPixels(bmp, 18, 459, 694, 1, kDivider);

  // Filter row: number box 112..130 between the two arrow buttons, channel buttons at 179,
  // 201 and 223 (16 pixels each, captions above), then the four push buttons.
  LabelBefore(bmp, "Filter No:", 81, 484.5);
  ArrowButton(bmp, 86, 474, 107, 495, -1);
  EntryField(bmp, 112, 475, 131, 493);
  ArrowButton(bmp, 137, 474, 158, 495, +1);
  const char* const channels[] = {"LR", "L", "R"};
  for (int i = 0; i < 3; ++i) {
    const int l = 179 + 22 * i;
    TextAt(bmp, channels[i], Dim(kCaptionSize, LICE_TextAlign::Center), l, l + 16, 470.0);
  }
  Button(bmp, 258, 474, 366, 495, "Set filter frequency");
  Button(bmp, 384, 474, 492, 495, "Reset current filter");
  Button(bmp, 510, 474, 618, 495, "Reset all filters");
  Button(bmp, 636, 474, 666, 495, nullptr);
  TurnArrow(bmp, 651.0, 484.5, -1);
  Button(bmp, 684, 474, 714, 495, nullptr);
  TurnArrow(bmp, 699.0, 484.5, +1);

  // Filter-type row: type buttons at 93, 184 and 275 with captions to their right, then the
  // frequency, gain and Q entry boxes on white fields with their labels and units.
  LabelBefore(bmp, "Filter type:", 88, 515.0);
  const char* const types[] = {"Peaking", "LowShelf", "HighShelf"};
  for (int i = 0; i < 3; ++i)
    LabelAfter(bmp, types[i], 93 + 91 * i + 20, 515.0);
  LabelBefore(bmp, "Frequency:", 448, 515.0);
  EntryField(bmp, 454, 506, 501, 524);
  TextAt(bmp, "Hz", Dim(kLabelSize), 507, 560, 515.0);
  LabelBefore(bmp, "Gain:", 571, 515.0);
  EntryField(bmp, 577, 506, 616, 524);
  TextAt(bmp, "dB", Dim(kLabelSize), 622, 660, 515.0);
  LabelBefore(bmp, "Q:", 667, 515.0);
  EntryField(bmp, 673, 506, 712, 524);
}

void Crossfeed(LICE_Bitmap& bmp) {
  Panel(bmp, 6, 540, 724, 603);
  TextAt(bmp, "Crossfeed", TextStyle(kHeadingSize, kAccent, true), 36, 300, 551.0);
  // The on/off switch sits at 36..130, 562..577; the track between MIN and MAX.
  TextAt(bmp, "MIN", Dim(kScaleSize, LICE_TextAlign::Far), 150, 208, 570.0);
  TextAt(bmp, "MAX", Dim(kScaleSize), 522, 570, 570.0);
  Button(bmp, 574, 560, 702, 581, "Restore default");
}

} // namespace

LICE_Bitmap DrawBackground() {
  LICE_Bitmap bmp(kWidth, kHeight);
  bmp.Clear(kWindow);
  Header(bmp);
  Panel(bmp, 6, 93, 724, 534);
  Plot(bmp);
  FilterEditing(bmp);
  Crossfeed(bmp);
  for (const Track& t : kTracks)
    FillPixels(bmp, t.x, t.y + 5, t.length, 2, kTrack);
  return bmp;
}

} // namespace art
