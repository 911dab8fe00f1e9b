// The editor surface after incremental redraw passes, on pixels: after any sequence of edits and
// timer ticks the draw bitmap equals a full redraw of the same state, and so does a window that
// copies only the area each pass reports. The edits are real control events through the
// surface's mouse dispatch, the scripted text entry and file prompts, the audio callback and the
// host's parameter changes, chosen by a seeded generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/lice/LICE_Draw.h"
#include "tests/support/Vst3Fixture.h"

namespace {

namespace fs = std::filesystem;

class RedrawSurfaceTest : public Vst3EditorTest {
protected:
  void SetUp() override {
    Vst3EditorTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "tressel-redraw-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    mFolder = pattern;
    mWindow = LICE_Bitmap(Gui()->Width(), Gui()->Height());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(mFolder, ignored);
    Vst3EditorTest::TearDown();
  }

  // One timer tick. The pass may change nothing outside the area it reports; the window then
  // copies that area from the surface, as the editor window does.
  void Tick() {
    const LICE_Bitmap before = *Gui()->GetDrawBitmap();
    IRECT area;
    if (!Gui()->OnTimer(&area)) {
      ExpectSame(*Gui()->GetDrawBitmap(), before, "a tick without a pass");
      return;
    }
    const LICE_Bitmap& after = *Gui()->GetDrawBitmap();
    const IRECT changed = Differences(after, before);
    EXPECT_TRUE(changed.Empty() || area.Contains(changed))
        << "pixels changed within " << Area(changed) << ", outside the reported area " << Area(area)
        << Trail();
    if (!area.Empty())
      LICE_Blit(&mWindow, &after, area.L, area.T, area.L, area.T, area.W(), area.H(), 1.0f,
                LICE_BLIT_MODE_COPY);
  }
  // Ticks until no control is dirty and none has a redraw request left.
  void Settle() {
    for (int i = 0; i < 8 && Pending(); ++i)
      Tick();
    ASSERT_FALSE(Pending()) << "the surface does not settle" << Trail();
  }
  bool Pending() {
    if (Gui()->IsDirty()) return true;
    for (int i = 0; i < Gui()->GetNControls(); ++i)
      if (Gui()->GetControl(i)->RedrawRequested()) return true;
    return false;
  }
  // The state drawn from scratch: every visible control over a fresh surface. The surface
  // itself is left as it was.
  LICE_Bitmap FullRedraw() {
    LICE_SysBitmap* bmp = Gui()->GetDrawBitmap();
    const LICE_Bitmap kept = *bmp;
    bmp->Clear(LICE_RGBA(0, 0, 0, 255));
    Gui()->SetAllControlsDirty();
    Gui()->Draw();
    LICE_Bitmap full = *bmp;
    static_cast<LICE_Bitmap&>(*bmp) = kept;
    return full;
  }
  // Settles, then compares the surface and the window with a full redraw.
  void ExpectWhole(const char* when) {
    Settle();
    const LICE_Bitmap full = FullRedraw();
    ExpectSame(*Gui()->GetDrawBitmap(), full, (std::string(when) + ": surface").c_str());
    ExpectSame(mWindow, full, (std::string(when) + ": window").c_str());
  }
  // The box around every pixel in which two bitmaps of the same size differ (empty: none).
  static IRECT Differences(const LICE_Bitmap& a, const LICE_Bitmap& b) {
    IRECT box;
    const int w = a.Width();
    for (int y = 0; y < a.Height(); ++y) {
      const LICE_pixel* pa = a.Bits() + static_cast<size_t>(y) * a.RowSpan();
      const LICE_pixel* pb = b.Bits() + static_cast<size_t>(y) * b.RowSpan();
      if (std::equal(pa, pa + w, pb)) continue;
      for (int x = 0; x < w; ++x)
        if (pa[x] != pb[x]) box = box.Union(IRECT(x, y, x + 1, y + 1));
    }
    return box;
  }
  void ExpectSame(const LICE_Bitmap& got, const LICE_Bitmap& want, const char* what) {
    const IRECT differ = Differences(got, want);
    EXPECT_TRUE(differ.Empty()) << what << ": pixels differ within " << Area(differ) << Trail();
  }
  static std::string Area(const IRECT& r) {
    char buf[64];
    std::snprintf(buf, sizeof(buf), "(%d, %d, %d, %d)", r.L, r.T, r.R, r.B);
    return buf;
  }
  std::string Trail() const {
    std::string t = "\nevents:";
    for (const std::string& e : mEvents)
      t += "\n  " + e;
    return t;
  }

  // --- the events ---------------------------------------------------------------------

  uint32_t Next() {
    mSeed = mSeed * 1664525u + 1013904223u;
    return mSeed >> 8;
  }
  int Pick(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  // A point inside a random visible control (the background too), or anywhere.
  void RandomPoint(int& x, int& y) {
    IGraphics* g = Gui();
    for (int tries = 0; tries < 10 && Pick(8) != 0; ++tries) {
      const IControl* c = g->GetControl(Pick(g->GetNControls()));
      const IRECT r = c->GetRECT();
      if (c->IsHidden() || r.Empty()) continue;
      x = r.L + Pick(r.W());
      y = r.T + Pick(r.H());
      return;
    }
    x = Pick(g->Width());
    y = Pick(g->Height());
  }
  void Note(const std::string& e) { mEvents.push_back(e); }
  std::string At(const char* what, int x, int y) {
    return std::string(what) + " " + std::to_string(x) + "," + std::to_string(y);
  }

  // A filter list of n filters, some of them at the ends of the range, where the markers' numbers
  // reach past the plot.
  std::string FilterList(int n) {
    static const char* const kTypes[] = {"PK", "LS", "HS"};
    static const int kFreqs[] = {20, 21, 100, 1000, 5000, 19000, 20000};
    static const char* const kGains[] = {"-12.0", "-3.5", "2.0", "6.5", "15.0"};
    const fs::path path = mFolder / ("list" + std::to_string(mFiles++) + ".txt");
    std::ofstream out(path);
    for (int i = 1; i <= n; ++i)
      out << "Filter " << i << ": ON " << kTypes[Pick(3)] << " Fc " << kFreqs[Pick(7)]
          << " Hz Gain " << kGains[Pick(5)] << " dB Q " << (1 + Pick(9)) << ".00\n";
    return path.string();
  }
  void RandomEvent() {
    int x = 0, y = 0;
    RandomPoint(x, y);
    IMouseMod left(true), right(false, true);
    if (platform.TextEntryIsOpen() && Pick(3) != 0) {
      static const char* const kTexts[] = {"05",   "0000007", "99",  "12",    "abc", "",
                                           "1000", "-6",      "3.5", "20000", "0.1", "1"};
      const char* text = kTexts[Pick(12)];
      if (Pick(6) == 0) {
        Note("cancel entry");
        platform.CancelOpenTextEntry();
      } else {
        Note(std::string("commit '") + text + "'");
        platform.CommitOpenTextEntry(text);
      }
      return;
    }
    switch (Pick(12)) {
    case 0:
    case 1:
    case 2:
      Note(At("click", x, y));
      Click(x, y, left);
      break;
    case 3: {
      const int steps = 1 + Pick(3);
      std::string e = At("drag from", x, y);
      Press(x, y, left);
      for (int s = 0; s < steps; ++s) {
        x += Pick(401) - 200;
        y += Pick(21) - 10;
        e += " to " + std::to_string(x) + "," + std::to_string(y);
        Gui()->OnMouseDrag(x, y, &left);
      }
      Release(x, y, left);
      Note(e);
      break;
    }
    case 4:
      Note(At("right click", x, y));
      Click(x, y, right);
      break;
    case 5:
      Note(At("double click", x, y));
      Click(x, y, left);
      Gui()->OnMouseDblClick(x, y, &left);
      Release(x, y, left);
      break;
    case 6: {
      const int notches = Pick(7) - 3;
      IMouseMod mod;
      mod.C = Pick(4) == 0;
      Note(At("wheel", x, y) + " by " + std::to_string(notches));
      Gui()->OnMouseWheel(x, y, &mod, notches);
      break;
    }
    case 7: {
      const double level = Pick(2) ? 2.5 : 0.25;
      Note("audio block at " + std::to_string(level));
      PlayBlock(level);
      break;
    }
    case 8: {
      static const double kValues[] = {0.0, 0.25, 0.5, 0.77, 1.0};
      const int param = Pick(11);
      const double v = kValues[Pick(5)];
      Note("host sets parameter " + std::to_string(param) + " to " + std::to_string(v));
      controller->setParamNormalized(static_cast<vst3::ParamID>(param), v);
      break;
    }
    case 9: {
      // A filter list through the Import button.
      const std::string list = FilterList(1 + Pick(15));
      Note("import " + list);
      platform.QueueFilePromptAnswer(list);
      Click(690, 33);
      break;
    }
    case 10: {
      // A preset saved under a long name with descenders, then loaded: the name line runs long.
      static const char* const kNames[] = {
          "Jaggy preset", "A rather long preset name, typed by a listener who likes words (gjpqy)",
          "x"};
      const std::string path = (mFolder / (std::string(kNames[Pick(3)]) + ".hdp")).string();
      Note("save and load " + path);
      platform.QueueFilePromptAnswer(path);
      Click(590, 64);
      platform.QueueFilePromptAnswer(path);
      Click(680, 64);
      break;
    }
    default:
      Note("previous or next filter");
      Click(Pick(2) ? 147 : 96, 484);
      break;
    }
    // Keep the host's records short.
    Take();
  }

  fs::path mFolder;
  LICE_Bitmap mWindow;
  uint32_t mSeed = 0;
  int mFiles = 0;
  std::vector<std::string> mEvents;
};

} // namespace

// The first tick draws everything; the second, after one edit, keeps every control outside the
// edited one (the clip lamp, the filter number, the radio groups, the crossfeed controls).
TEST_F(RedrawSurfaceTest, SecondTickKeepsEveryControl) {
  Tick();
  ExpectWhole("after the first tick");
  Note(At("click", 300, 420));
  Click(300, 420); // the sweep fader, and through it the plot
  Tick();
  ExpectWhole("after the second tick");
}

TEST_F(RedrawSurfaceTest, AnySequenceOfEditsAndTicksEndsAsAFullRedraw) {
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    mSeed = seed;
    mEvents.clear();
    for (int step = 0; step < 60; ++step) {
      RandomEvent();
      for (int t = Pick(3); t > 0; --t)
        Tick();
      if (Pick(3) == 0) ExpectWhole("settled");
      if (HasFailure()) return;
    }
    ExpectWhole("at the end");
    if (HasFailure()) return;
  }
}
