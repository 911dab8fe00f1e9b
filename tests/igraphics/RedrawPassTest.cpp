// The redraw pass: which controls are drawn, in which order, and how the redraw request of a
// control carries over to the next pass.
#include "SurfaceTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Log = std::vector<std::string>;

class RedrawPass : public ::testing::Test {
protected:
  void SetUp() override {
    gfx = std::make_unique<IGraphics>(nullptr, 100, 100, 0);
    bg = Add("bg", IRECT(0, 0, 100, 100));
    p = Add("p", IRECT(10, 10, 20, 20));
    q = Add("q", IRECT(50, 50, 60, 60));
    r = Add("r", IRECT(80, 0, 100, 10));
    h = Add("h", IRECT(12, 12, 18, 18));
    h->Hide(true);
    Pass(); // every control starts dirty: draw everything once
    Pass(); // and hiding h asked for one more pass
    log.clear();
  }
  ProbeControl* Add(const char* name, IRECT rect) {
    auto* c = new ProbeControl(nullptr, name, rect, -1, &log);
    gfx->AttachControl(c);
    return c;
  }
  // One timer tick; returns what was drawn and clears the log.
  Log Pass() {
    gfx->OnTimer();
    Log drawn = log;
    log.clear();
    return drawn;
  }

  Log log;
  std::unique_ptr<IGraphics> gfx;
  ProbeControl *bg, *p, *q, *r, *h;
};

TEST_F(RedrawPass, FirstPassDrawsEveryVisibleControlInAttachOrder) {
  RecordingPlug plug;
  IGraphics fresh(&plug, 100, 100, 0);
  Log drawn;
  fresh.AttachControl(new ProbeControl(&plug, "one", IRECT(0, 0, 10, 10), -1, &drawn));
  fresh.AttachControl(new ProbeControl(&plug, "two", IRECT(90, 90, 100, 100), -1, &drawn));
  auto* hidden = new ProbeControl(&plug, "three", IRECT(0, 0, 100, 100), -1, &drawn);
  fresh.AttachControl(hidden);
  hidden->Hide(true);
  IRECT area;
  ASSERT_TRUE(fresh.IsDirty(&area));
  EXPECT_EQ(area, IRECT(0, 0, 100, 100));
  fresh.Draw(&area);
  EXPECT_EQ(drawn, (Log{"one draw", "two draw"}));
  // Hiding asked for one more pass over the hidden control's area.
  ASSERT_TRUE(fresh.IsDirty(&area));
  EXPECT_EQ(area, IRECT(0, 0, 100, 100));
  fresh.Draw(&area);
  EXPECT_FALSE(fresh.IsDirty());
}

TEST_F(RedrawPass, DrawsVisibleControlsMeetingTheUnionOfDirtyRectangles) {
  struct Case {
    std::vector<ProbeControl*> dirty;
    IRECT area;
    Log drawn;
  } cases[] = {
      {{q}, IRECT(50, 50, 60, 60), {"bg draw", "q draw"}},
      // The union of p and q spans (10, 10, 60, 60); r lies outside it.
      {{q, p}, IRECT(10, 10, 60, 60), {"bg draw", "p draw", "q draw"}},
      // The union of p and r, (10, 0, 100, 20), still misses q.
      {{r, p}, IRECT(10, 0, 100, 20), {"bg draw", "p draw", "r draw"}},
      {{bg}, IRECT(0, 0, 100, 100), {"bg draw", "p draw", "q draw", "r draw"}},
  };
  for (const Case& c : cases) {
    for (ProbeControl* d : c.dirty)
      d->SetDirty(false);
    IRECT area;
    ASSERT_TRUE(gfx->IsDirty(&area));
    EXPECT_EQ(area, c.area);
    EXPECT_EQ(Pass(), c.drawn);
    EXPECT_FALSE(gfx->IsDirty());
  }
  // Nothing dirty: no pass at all.
  EXPECT_FALSE(gfx->OnTimer());
  EXPECT_TRUE(log.empty());
}

TEST_F(RedrawPass, RedrawRequestMakesTheControlDirtyForOneMorePass) {
  q->SetValueFromUserInput(0.5); // dirty now and a redraw request
  EXPECT_EQ(Pass(), (Log{"bg draw", "q draw"}));
  EXPECT_TRUE(q->IsDirty());
  EXPECT_EQ(Pass(), (Log{"bg draw", "q draw"}));
  EXPECT_FALSE(gfx->IsDirty());

  // A request alone does not make a pass; it turns into the dirty mark when the next pass
  // cleans the controls, even a pass that did not draw the control.
  p->Redraw();
  EXPECT_FALSE(gfx->OnTimer());
  r->SetDirty(false);
  EXPECT_EQ(Pass(), (Log{"bg draw", "r draw"}));
  EXPECT_EQ(Pass(), (Log{"bg draw", "p draw"}));
  EXPECT_EQ(Pass(), Log{});
}

TEST_F(RedrawPass, HidingRedrawsWhatLiesBeneathTwice) {
  p->Hide(true);
  EXPECT_EQ(Pass(), (Log{"bg draw"}));
  EXPECT_EQ(Pass(), (Log{"bg draw"}));
  EXPECT_EQ(Pass(), Log{});
  p->Hide(false);
  EXPECT_EQ(Pass(), (Log{"bg draw", "p draw"}));
}

TEST_F(RedrawPass, SetAllControlsDirtyRedrawsEverything) {
  gfx->SetAllControlsDirty();
  IRECT drawnArea;
  gfx->OnTimer(&drawnArea);
  EXPECT_EQ(drawnArea, IRECT(0, 0, 100, 100));
  EXPECT_EQ(log, (Log{"bg draw", "p draw", "q draw", "r draw"}));
}

TEST_F(RedrawPass, DirtyControlWithoutAreaDrawsNothingAndIsCleaned) {
  ProbeControl* empty = Add("empty", IRECT(30, 30, 30, 40));
  Pass();
  empty->SetDirty(false);
  EXPECT_TRUE(gfx->IsDirty());
  EXPECT_EQ(Pass(), Log{});
  EXPECT_FALSE(gfx->IsDirty());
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
