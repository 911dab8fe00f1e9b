// The editor in one fixed state, as the Linux and the Windows window tests both show it: the
// state block both load through the modules' interfaces, the areas of the surface where text is
// drawn (the two systems draw text with different fonts: FreeType's stand-ins on Linux, GDI's
// own fonts on Windows), and the picture the Linux test leaves for the Windows one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "editor/AlgDisplayN.h"
#include "editor/PlotGeometry.h"
#include "framework/igraphics/BitmapCache.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ITextControl.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/SurfacePixels.h"

namespace screenshot {

// A state unlike the fresh one wherever the editor shows it: five active filters of all three
// types on all three channels (curves and numbered markers, one of two digits, two markers
// sharing a column range), filter 7 current (its box shows "7", its line at 5 kHz), crossfeed
// on, the sweep mode, -2.4 dB output gain and a preset name. The current filter's and the
// sweep's lines lie right of the preset name, so nothing but text is drawn over the name.
inline std::vector<std::uint8_t> StateBlock() {
  statetest::StateValues v;
  for (int i = 0; i < kMaxFilters; ++i) {
    v.freq[i] = 0.5;
    v.gain[i] = 0.5; // inactive
    v.width[i] = 0.85;
    v.channel[i] = ChannelLR;
    v.type[i] = FilterPK;
  }
  struct Filter {
    int index;
    double freq, gain, width;
    std::int32_t channel, type;
  };
  static constexpr Filter kFilters[] = {
      {0, 0.15, 0.75, 0.5, ChannelLR, FilterLS}, {2, 0.45, 0.3, 0.7, ChannelL, FilterPK},
      {4, 0.62, 0.65, 0.6, ChannelR, FilterPK},  {6, 0.8, 0.6, 0.55, ChannelLR, FilterHS},
      {11, 0.43, 0.4, 0.8, ChannelR, FilterPK},
  };
  for (const Filter& f : kFilters) {
    v.freq[f.index] = f.freq;
    v.gain[f.index] = f.gain;
    v.width[f.index] = f.width;
    v.channel[f.index] = f.channel;
    v.type[f.index] = f.type;
  }
  v.current = 6;
  std::snprintf(v.name, sizeof(v.name), "%s", "Closed-back 250 ohm");
  // Sweep and bypass volumes, sweep position, the current filter's gain and width, crossfeed,
  // output gain, mode, channel, crossfeed on, filter type.
  const double params[11] = {0.4, 0.7, 0.9, 0.6, 0.55, 0.35, 0.6, 0.0, 0.0, 1.0, 1.0};
  for (int i = 0; i < 11; ++i)
    v.params[i] = params[i];
  return statetest::Encode(v);
}

// Where the surface draws text: a visible text control or entry box, or a filter marker's label.
struct TextArea {
  // The pixels the text may touch: the box joined with the box the text's layout takes (text is
  // not clipped to its control).
  IRECT rect;
  // The control's rectangle, or the marker's black box.
  IRECT box;
  // A marker: its label is drawn on a black box; otherwise straight on the background.
  bool marker = false;
};

// The areas of the surface of plug (its editor made) where text shows now: the visible controls
// that draw a text that is not empty, then the filter markers.
inline std::vector<TextArea> TextAreas(IPlugEffect& plug) {
  IGraphics* g = plug.GetGUI();
  std::vector<TextArea> areas;
  auto add = [&](const IRECT& rect, const IText& style, const char* text, bool marker) {
    IRECT measured = rect;
    g->DrawIText(&style, text, &measured, true);
    areas.push_back({rect.Union(measured), rect, marker});
  };
  for (int i = 0; i < g->GetNControls(); ++i) {
    IControl* c = g->GetControl(i);
    if (c->IsHidden()) continue;
    const char* text = nullptr;
    if (auto* t = dynamic_cast<ITextControl*>(c)) text = t->GetTextString();
    if (auto* box = dynamic_cast<AlgDisplayN*>(c)) text = box->mDisplayText.Get();
    if (text && *text) add(c->GetRECT(), c->GetText(), text, false);
  }
  plot::Marker markers[kMaxFilters];
  const int n = plot::PlaceMarkers(plug.mFilterFreq, plug.mFilterGain, kMaxFilters, markers);
  // The plot's label style.
  const IText label(12, &COLOR_WHITE, "Arial", IText::kStyleBold, IText::kAlignCenter, 0,
                    IText::kQualityDefault);
  for (int k = 0; k < n; ++k)
    add(markers[k].box, label, std::to_string(markers[k].filter + 1).c_str(), true);
  return areas;
}

// The surface's background bitmap as 0xRRGGBB words, rows top to bottom (empty when it cannot
// be loaded).
inline std::vector<std::uint32_t> BackgroundPixels(IGraphics* g) {
  const IBitmap b = g->LoadIBitmap(101, "resources/img/background.png");
  const LICE_Bitmap* pixels = b.mData ? b.mData->Pixels() : nullptr;
  if (!pixels) return {};
  return surfacetest::BitmapPixels(*pixels);
}

// Whether the picture (rows of width pixels) shows text in the area: some pixel of the
// control's rectangle differs from the background bitmap; for a marker, its black box shows
// (the plot itself has no black) with some pixel of it not black.
inline bool ShowsText(const std::vector<std::uint32_t>& pixels, int width, const TextArea& area,
                      const std::vector<std::uint32_t>& background) {
  bool black = false, other = false;
  for (int y = area.box.T; y < area.box.B; ++y)
    for (int x = area.box.L; x < area.box.R; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width + x;
      if (i >= pixels.size()) continue;
      const std::uint32_t blank = area.marker ? 0 : (i < background.size() ? background[i] : 0);
      (pixels[i] == blank ? black : other) = true;
    }
  return other && (black || !area.marker);
}

// A window's picture and its text areas. In a file: int32 width and height, the pixels as
// 0xRRGGBB uint32 words, int32 count of areas, each as int32 left, top, right, bottom of its
// rectangle, the same of its box, and the marker flag; all little-endian (both systems' byte
// order).
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::vector<TextArea> text;
};

inline bool WritePicture(const std::string& path, const Picture& p) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto put = [&](std::int32_t v) { std::fwrite(&v, sizeof(v), 1, f); };
  put(p.width);
  put(p.height);
  std::fwrite(p.pixels.data(), sizeof(std::uint32_t), p.pixels.size(), f);
  put(static_cast<std::int32_t>(p.text.size()));
  for (const TextArea& a : p.text)
    for (int v : {a.rect.L, a.rect.T, a.rect.R, a.rect.B, a.box.L, a.box.T, a.box.R, a.box.B,
                  a.marker ? 1 : 0})
      put(v);
  return std::fclose(f) == 0;
}

// False when the file is missing, short or not of this layout.
inline bool ReadPicture(const std::string& path, Picture& p) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bool ok = true;
  auto get = [&]() {
    std::int32_t v = 0;
    ok = ok && std::fread(&v, sizeof(v), 1, f) == 1;
    return v;
  };
  p.width = get();
  p.height = get();
  ok = ok && p.width > 0 && p.height > 0 && p.width <= 4096 && p.height <= 4096;
  if (ok) {
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    ok = std::fread(p.pixels.data(), sizeof(std::uint32_t), p.pixels.size(), f) == p.pixels.size();
  }
  const std::int32_t n = get();
  ok = ok && n >= 0 && n <= 1000;
  p.text.clear();
  for (std::int32_t i = 0; ok && i < n; ++i) {
    TextArea a;
    for (IRECT* r : {&a.rect, &a.box}) {
      const int l = get(), t = get(), right = get(), b = get();
      *r = IRECT(l, t, right, b);
    }
    a.marker = get() != 0;
    p.text.push_back(a);
  }
  ok = ok && std::fgetc(f) == EOF;
  std::fclose(f);
  return ok;
}

} // namespace screenshot
