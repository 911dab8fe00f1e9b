// The redraw pass on pixels: which controls are drawn, in which order and only within the pass's
// area, how the redraw request of a control carries over to the next pass, how text that runs
// past a control's rectangle is kept whole, and the clip lamp lit from another thread while the
// editor cleans; the draw bitmap made on first use.
#include "SurfaceTestSupport.h"

#include "framework/igraphics/BitmapCache.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/lice/LICE_Draw.h"
#include "tests/support/RealtimeCounters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

using Log = std::vector<std::string>;

constexpr LICE_pixel kStart = LICE_RGBA(0, 0, 0, 255); // a fresh surface

// An instance may live without its editor ever opening: the surface's 730 x 609 draw bitmap is
// made (opaque black) when it is first used, not by the constructor.
TEST(DrawBitmap, IsMadeOnFirstUseNotByTheConstructor) {
  rtcount::Arm();
  auto gfx = std::make_unique<IGraphics>(nullptr, 730, 609);
  const rtcount::Counts made = rtcount::Disarm();
  EXPECT_EQ(made.allocations, 1); // the surface object itself, no pixels
  const LICE_SysBitmap* bitmap = gfx->GetDrawBitmap();
  ASSERT_EQ(bitmap->Width(), 730);
  ASSERT_EQ(bitmap->Height(), 609);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{729, 608}, std::pair{365, 300}})
    EXPECT_EQ(bitmap->GetPixel(x, y), kStart);
  EXPECT_EQ(gfx->GetDrawBitmap(), bitmap);
}

LICE_pixel ToPixel(const IColor& c) {
  return LICE_RGBA(c.R, c.G, c.B, c.A);
}

// A control that fills its rectangle (and, when it has one, a spill rectangle beyond it, as a
// long text would) with its colour, and logs each draw.
class PaintProbe : public ProbeControl {
public:
  PaintProbe(const std::string& name, IRECT rect, IColor colour, std::vector<std::string>* log)
      : ProbeControl(nullptr, name, rect, -1, log), mColour(colour) {}
  bool Draw(IGraphics* g) override {
    ProbeControl::Draw(g);
    g->FillIRect(&mColour, &mRECT);
    if (!mSpill.Empty()) g->FillIRect(&mColour, &mSpill);
    return true;
  }
  IColor mColour;
  IRECT mSpill;
};

class RedrawPass : public ::testing::Test {
protected:
  void SetUp() override {
    gfx = std::make_unique<IGraphics>(nullptr, 100, 100, 0);
    bg = Add("bg", IRECT(0, 0, 100, 100));
    p = Add("p", IRECT(10, 10, 20, 20));
    q = Add("q", IRECT(50, 50, 60, 60));
    s = Add("s", IRECT(55, 55, 75, 75)); // over a corner of q
    r = Add("r", IRECT(80, 0, 100, 10));
    h = Add("h", IRECT(12, 12, 18, 18));
    h->Hide(true);
    Pass(); // every control starts dirty: draw everything once
    Pass(); // and hiding h asked for one more pass
    ExpectEveryPixelIsTheTopControl();
  }
  PaintProbe* Add(const char* name, IRECT rect) {
    auto* c = new PaintProbe(name, rect, NextColour(), &log);
    gfx->AttachControl(c);
    controls.push_back(c);
    return c;
  }
  IColor NextColour() {
    ++colours;
    return IColor(255, (colours * 37) % 256, (colours * 91) % 256, (colours * 53) % 256);
  }
  // Gives every control a new colour without marking it: a pass that draws a control shows its
  // new colour, and a control the pass leaves alone keeps showing the old one.
  void Recolour() {
    for (PaintProbe* c : controls)
      c->mColour = NextColour();
  }
  // One timer tick (or, with over, a pass over that area), checked on the pixels: inside the
  // area the pass reports every pixel shows the topmost visible control there, outside it
  // nothing has changed. Returns what was drawn and clears the log.
  Log Pass(IRECT* pArea = nullptr, const IRECT* over = nullptr) {
    const LICE_Bitmap before = *gfx->GetDrawBitmap();
    IRECT area;
    if (over)
      area = gfx->Draw(over);
    else
      gfx->OnTimer(&area);
    ExpectPassPixels(before, area);
    if (pArea) *pArea = area;
    Log drawn = log;
    log.clear();
    return drawn;
  }
  void ExpectPassPixels(const LICE_Bitmap& before, const IRECT& area) {
    const LICE_SysBitmap& after = *gfx->GetDrawBitmap();
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) {
        const LICE_pixel want = area.Contains(x, y) ? Top(x, y) : before.GetPixel(x, y);
        ASSERT_EQ(after.GetPixel(x, y), want) << x << "," << y << " in pass over " << area.L << ","
                                              << area.T << "," << area.R << "," << area.B;
      }
  }
  // The colour a full redraw gives the point: the last attached visible control that paints it.
  LICE_pixel Top(int x, int y) const {
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
      const PaintProbe* c = *it;
      if (!c->IsHidden() && (c->GetRECT().Contains(x, y) || c->mSpill.Contains(x, y)))
        return ToPixel(c->mColour);
    }
    return kStart;
  }
  void ExpectEveryPixelIsTheTopControl() {
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        ASSERT_EQ(gfx->GetDrawBitmap()->GetPixel(x, y), Top(x, y)) << x << "," << y;
  }

  Log log;
  int colours = 0;
  std::unique_ptr<IGraphics> gfx;
  std::vector<PaintProbe*> controls;
  PaintProbe *bg, *p, *q, *s, *r, *h;
};

TEST(RedrawPassFresh, FirstPassDrawsEveryVisibleControlInAttachOrder) {
  IGraphics fresh(nullptr, 100, 100, 0);
  Log drawn;
  const IColor red(255, 255, 0, 0), green(255, 0, 255, 0), blue(255, 0, 0, 255);
  fresh.AttachControl(new PaintProbe("one", IRECT(0, 0, 60, 60), red, &drawn));
  fresh.AttachControl(new PaintProbe("two", IRECT(40, 40, 100, 100), green, &drawn));
  auto* hidden = new PaintProbe("three", IRECT(0, 0, 100, 100), blue, &drawn);
  fresh.AttachControl(hidden);
  hidden->Hide(true);
  IRECT area;
  ASSERT_TRUE(fresh.OnTimer(&area));
  EXPECT_EQ(area, IRECT(0, 0, 100, 100));
  EXPECT_EQ(drawn, (Log{"one draw", "two draw"}));
  const LICE_SysBitmap* bmp = fresh.GetDrawBitmap();
  EXPECT_EQ(bmp->GetPixel(10, 10), ToPixel(red));
  EXPECT_EQ(bmp->GetPixel(50, 50), ToPixel(green)); // the later control lies over the earlier
  EXPECT_EQ(bmp->GetPixel(99, 99), ToPixel(green));
  EXPECT_EQ(bmp->GetPixel(10, 90), kStart); // covered by the hidden control only
  // Hiding asked for one more pass over the hidden control's area.
  ASSERT_TRUE(fresh.IsDirty(&area));
  EXPECT_EQ(area, IRECT(0, 0, 100, 100));
  fresh.OnTimer();
  EXPECT_FALSE(fresh.IsDirty());
  EXPECT_EQ(bmp->GetPixel(10, 90), kStart);
}

TEST_F(RedrawPass, DrawsControlsMeetingTheUnionOfDirtyRectanglesOnlyWithinIt) {
  struct Case {
    std::vector<PaintProbe*> dirty;
    IRECT area;
    Log drawn;
  } cases[] = {
      // s meets q's rectangle: it is drawn too, but only its corner inside the area changes.
      {{q}, IRECT(50, 50, 60, 60), {"bg draw", "q draw", "s draw"}},
      // The union of p and q spans (10, 10, 60, 60); r lies outside it.
      {{q, p}, IRECT(10, 10, 60, 60), {"bg draw", "p draw", "q draw", "s draw"}},
      // The union of p and r, (10, 0, 100, 20), still misses q and s.
      {{r, p}, IRECT(10, 0, 100, 20), {"bg draw", "p draw", "r draw"}},
      {{s}, IRECT(55, 55, 75, 75), {"bg draw", "q draw", "s draw"}},
      {{bg}, IRECT(0, 0, 100, 100), {"bg draw", "p draw", "q draw", "s draw", "r draw"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn.size());
    Recolour();
    for (PaintProbe* d : c.dirty)
      d->SetDirty(false);
    IRECT dirtyArea;
    ASSERT_TRUE(gfx->IsDirty(&dirtyArea));
    EXPECT_EQ(dirtyArea, c.area);
    IRECT drawnArea;
    EXPECT_EQ(Pass(&drawnArea), c.drawn);
    EXPECT_EQ(drawnArea, c.area);
    EXPECT_FALSE(gfx->IsDirty());
  }
  // Nothing dirty: no pass at all, and no pixel changes.
  Recolour();
  const LICE_Bitmap before = *gfx->GetDrawBitmap();
  EXPECT_FALSE(gfx->OnTimer());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(gfx->GetDrawBitmap()->GetPixel(15, 15), before.GetPixel(15, 15));
}

TEST_F(RedrawPass, RedrawRequestMakesTheControlDirtyForOneMorePass) {
  r->SetValueFromUserInput(0.5); // dirty now and a redraw request
  Recolour();
  EXPECT_EQ(Pass(), (Log{"bg draw", "r draw"}));
  EXPECT_TRUE(r->IsDirty());
  Recolour();
  EXPECT_EQ(Pass(), (Log{"bg draw", "r draw"}));
  EXPECT_FALSE(gfx->IsDirty());

  // A request alone does not make a pass; it turns into the dirty mark when the next pass
  // cleans the controls, even a pass that did not draw the control: p keeps its old colour
  // through r's pass and shows the new one on the pass after.
  Recolour();
  p->Redraw();
  EXPECT_FALSE(gfx->OnTimer());
  r->SetDirty(false);
  EXPECT_EQ(Pass(), (Log{"bg draw", "r draw"}));
  EXPECT_NE(gfx->GetDrawBitmap()->GetPixel(15, 15), ToPixel(p->mColour));
  EXPECT_EQ(Pass(), (Log{"bg draw", "p draw"}));
  EXPECT_EQ(gfx->GetDrawBitmap()->GetPixel(15, 15), ToPixel(p->mColour));
  EXPECT_EQ(Pass(), Log{});
}

TEST_F(RedrawPass, HidingShowsWhatLiesBeneathAndShowingBringsItBack) {
  p->Hide(true);
  EXPECT_EQ(Pass(), (Log{"bg draw"}));
  EXPECT_EQ(gfx->GetDrawBitmap()->GetPixel(15, 15), ToPixel(bg->mColour));
  EXPECT_EQ(Pass(), (Log{"bg draw"}));
  EXPECT_EQ(Pass(), Log{});
  p->Hide(false);
  EXPECT_EQ(Pass(), (Log{"bg draw", "p draw"}));
  EXPECT_EQ(gfx->GetDrawBitmap()->GetPixel(15, 15), ToPixel(p->mColour));
  EXPECT_EQ(gfx->GetDrawBitmap()->GetPixel(13, 13), ToPixel(p->mColour)); // h stays hidden
}

TEST_F(RedrawPass, SetAllControlsDirtyRedrawsEverything) {
  Recolour();
  gfx->SetAllControlsDirty();
  IRECT drawnArea;
  EXPECT_EQ(Pass(&drawnArea), (Log{"bg draw", "p draw", "q draw", "s draw", "r draw"}));
  EXPECT_EQ(drawnArea, IRECT(0, 0, 100, 100));
  ExpectEveryPixelIsTheTopControl();
}

TEST_F(RedrawPass, DirtyControlWithoutAreaDrawsNothingAndIsCleaned) {
  PaintProbe* empty = Add("empty", IRECT(30, 30, 30, 40));
  Pass();
  Recolour();
  empty->SetDirty(false);
  EXPECT_TRUE(gfx->IsDirty());
  IRECT drawnArea;
  EXPECT_EQ(Pass(&drawnArea), Log{});
  EXPECT_TRUE(drawnArea.Empty());
  EXPECT_FALSE(gfx->IsDirty());
}

// A control whose drawing runs past its rectangle (a text longer than its box): the pass grows
// by what it paints, the control is redrawn wherever a pass covers what it painted, and what it
// no longer paints is repainted with what lies beneath.
TEST_F(RedrawPass, PaintingBeyondTheRectangleIsKeptWhole) {
  // q's text grows to the right, past its rectangle and above s.
  q->mSpill = IRECT(60, 50, 85, 54);
  Recolour();
  q->SetDirty(false);
  IRECT area;
  Pass(&area);
  EXPECT_EQ(area, IRECT(50, 50, 85, 60));
  EXPECT_EQ(q->GetDrawnRECT(), IRECT(50, 50, 85, 60));
  EXPECT_EQ(q->GetRedrawRECT(), IRECT(50, 50, 85, 60));
  EXPECT_EQ(gfx->GetDrawBitmap()->GetPixel(80, 51), ToPixel(q->mColour));

  // A pass over a part of what q painted, outside q's rectangle, draws q again there.
  Recolour();
  const IRECT spillOnly(78, 50, 85, 54);
  EXPECT_EQ(Pass(&area, &spillOnly), (Log{"bg draw", "q draw"}));
  EXPECT_EQ(area, spillOnly);
  EXPECT_EQ(gfx->GetDrawBitmap()->GetPixel(80, 51), ToPixel(q->mColour));

  // The dirty area of q covers what it painted, so the shorter text leaves nothing behind.
  q->mSpill = IRECT();
  q->SetDirty(false);
  IRECT dirtyArea;
  ASSERT_TRUE(gfx->IsDirty(&dirtyArea));
  EXPECT_EQ(dirtyArea, IRECT(50, 50, 85, 60));
  Pass(&area);
  EXPECT_EQ(area, IRECT(50, 50, 85, 60));
  EXPECT_EQ(gfx->GetDrawBitmap()->GetPixel(80, 51), ToPixel(bg->mColour));
  EXPECT_EQ(q->GetRedrawRECT(), q->GetRECT());
}

// The clip lamp: the audio thread lights it with SetValueFromUserInput while the editor thread
// may be in the middle of a pass that has just drawn the lamp unlit. Whenever the pass's
// cleaning of the lamp falls inside that call, before or after the dirty mark, the lamp stays
// dirty and the next pass shows it lit.
class HookedLamp : public IBitmapControl {
public:
  HookedLamp(const IBitmap* bitmap) : IBitmapControl(nullptr, 10, 10, -1, bitmap) {}
  bool Draw(IGraphics* g) override {
    IBitmapControl::Draw(g);
    if (auto f = std::exchange(mAfterDraw, nullptr)) f();
    return true;
  }
  void SetDirty(bool push) override {
    if (auto f = std::exchange(mBeforeMark, nullptr)) f();
    IBitmapControl::SetDirty(push);
    if (auto f = std::exchange(mAfterMark, nullptr)) f();
  }
  void SetClean() override {
    if (std::exchange(mCleanedAlready, false)) return;
    IBitmapControl::SetClean();
  }
  // The pass's cleaning of the lamp, run at this moment instead of after the drawing.
  void CleanNowForThePass() {
    IBitmapControl::SetClean();
    mCleanedAlready = true;
  }
  std::function<void()> mAfterDraw, mBeforeMark, mAfterMark;
  bool mCleanedAlready = false;
};

TEST(ClipLamp, LightingIsNeverLostToTheCleaningOfAPass) {
  constexpr LICE_pixel kUnlit = LICE_RGBA(40, 0, 0, 255), kLit = LICE_RGBA(255, 40, 40, 255);
  LICE_Bitmap frames(12, 24);
  LICE_FillRect(&frames, 0, 0, 12, 12, kUnlit, 1.0f, LICE_BLIT_MODE_COPY);
  LICE_FillRect(&frames, 0, 12, 12, 12, kLit, 1.0f, LICE_BLIT_MODE_COPY);
  const CachedImage image(&frames);
  const IBitmap bitmap(&image, 12, 24, 2);
  for (bool cleanBeforeMark : {true, false}) {
    SCOPED_TRACE(cleanBeforeMark ? "cleaned before the dirty mark" : "cleaned after it");
    IGraphics g(nullptr, 40, 40, 0);
    auto* lamp = new HookedLamp(&bitmap);
    g.AttachControl(lamp);
    g.OnTimer();
    ASSERT_EQ(g.GetDrawBitmap()->GetPixel(15, 15), kUnlit);

    lamp->SetDirty(false); // a pass is due over the lamp
    lamp->mAfterDraw = [&] {
      auto clean = [&] { lamp->CleanNowForThePass(); };
      (cleanBeforeMark ? lamp->mBeforeMark : lamp->mAfterMark) = clean;
      lamp->SetValueFromUserInput(1.0); // the audio thread, right after the lamp was drawn
    };
    g.OnTimer();
    EXPECT_EQ(g.GetDrawBitmap()->GetPixel(15, 15), kUnlit); // drawn before the light came
    EXPECT_TRUE(lamp->IsDirty());
    g.OnTimer();
    EXPECT_EQ(g.GetDrawBitmap()->GetPixel(15, 15), kLit);
  }
}

TEST(Surface, FrameRateAndSize) {
  struct Case {
    int fps, expectedFps, intervalMs;
  } cases[] = {{0, 25, 40}, {-3, 25, 40}, {50, 50, 20}, {1, 1, 1000}};
  for (const Case& c : cases) {
    IGraphics g(nullptr, 730, 609, c.fps);
    EXPECT_EQ(g.FPS(), c.expectedFps);
    EXPECT_EQ(g.TimerIntervalMs(), c.intervalMs);
    EXPECT_EQ(g.GetDrawBitmap()->Width(), 730);
    EXPECT_EQ(g.GetDrawBitmap()->Height(), 609);
  }
}

TEST(Surface, DeletesControlsLastAttachedFirst) {
  struct Tracked : IControl {
    Tracked(int id, std::vector<int>* order) : IControl(nullptr, IRECT()), mId(id), mOrder(order) {}
    ~Tracked() override { mOrder->push_back(mId); }
    bool Draw(IGraphics*) override { return true; }
    int mId;
    std::vector<int>* mOrder;
  };
  std::vector<int> order;
  {
    IGraphics g(nullptr, 10, 10);
    for (int i = 0; i < 4; ++i)
      g.AttachControl(new Tracked(i, &order));
    EXPECT_EQ(g.AttachControl(nullptr), -1);
  }
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0}));
}

} // namespace
