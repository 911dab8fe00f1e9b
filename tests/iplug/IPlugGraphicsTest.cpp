// The plug-in base and its editor surface: hand-over, pushes into bound controls, ownership.
#include "TestPlug.h"

#include "framework/igraphics/IGraphics.h"

#include <gtest/gtest.h>

namespace {
struct Probe : IControl {
  Probe(IPlugBase* plug, int paramIdx, std::vector<int>* deleted = nullptr)
      : IControl(plug, IRECT(0, 0, 10, 10), paramIdx), mDeleted(deleted), mPlugBase(plug) {}
  ~Probe() override {
    if (mDeleted) mDeleted->push_back(mParamIdx);
  }
  bool Draw(IGraphics*) override { return false; }
  void SetValueFromPlug(double value) override {
    auto* plug = static_cast<TestPlug*>(mPlugBase);
    if (plug->LockIsFreeForOthers()) mPushedWithoutLock = true;
    IControl::SetValueFromPlug(value);
  }
  std::vector<int>* mDeleted;
  IPlugBase* mPlugBase;
  bool mPushedWithoutLock = false;
};
} // namespace

TEST(IPlugBaseGraphics, AttachPushesEveryValueUnderTheLockAndMakesItTheDefault) {
  TestPlug plug(3);
  plug.GetParam(0)->Set(0.8);
  plug.GetParam(1)->Set(0.3);
  auto* g = new IGraphics(&plug, 100, 100, 0);
  auto* c0 = new Probe(&plug, 0);
  auto* c1 = new Probe(&plug, 1);
  auto* c1b = new Probe(&plug, 1);
  auto* none = new Probe(&plug, -1);
  for (IControl* c : std::initializer_list<IControl*>{c0, c1, c1b, none})
    g->AttachControl(c);
  plug.AttachGraphics(g);
  EXPECT_EQ(plug.GetGUI(), g);
  EXPECT_EQ(c0->GetValue(), 0.8);
  EXPECT_EQ(c0->GetDefaultValue(), 0.8);
  EXPECT_EQ(c1->GetValue(), 0.3);
  EXPECT_EQ(c1b->GetDefaultValue(), 0.3);
  EXPECT_EQ(none->GetDefaultValue(), -1.0);
  EXPECT_FALSE(c0->mPushedWithoutLock || c1->mPushedWithoutLock);

  // Later pushes move the controls but keep the defaults.
  plug.GetParam(0)->Set(0.1);
  plug.RedrawParamControls();
  EXPECT_EQ(c0->GetValue(), 0.1);
  EXPECT_EQ(c0->GetDefaultValue(), 0.8);
  plug.SetParameterFromHost(1, 0.6);
  EXPECT_EQ(c1->GetValue(), 0.6);
  EXPECT_EQ(c1b->GetValue(), 0.6);

  // A control that marks itself dirty stores its value through the base and informs the host.
  c1->SetValueFromUserInput(0.9);
  EXPECT_EQ(plug.GetParam(1)->Value(), 0.9);
  ASSERT_FALSE(plug.mInformed.empty());
  EXPECT_EQ(plug.mInformed.back().idx, 1);
  EXPECT_EQ(plug.mInformed.back().value, 0.9);

  plug.AttachGraphics(nullptr); // refused: the surface stays
  EXPECT_EQ(plug.GetGUI(), g);
}

TEST(IPlugBaseGraphics, TheBaseDeletesTheSurfaceAndItsControlsLastAttachedFirst) {
  std::vector<int> deleted;
  {
    TestPlug plug(3);
    auto* g = new IGraphics(&plug, 20, 20, 0);
    for (int i = 0; i < 3; ++i)
      g->AttachControl(new Probe(&plug, i, &deleted));
    plug.AttachGraphics(g);
    // A second surface replaces the first, which is deleted.
    auto* g2 = new IGraphics(&plug, 20, 20, 0);
    g2->AttachControl(new Probe(&plug, 7, &deleted));
    plug.AttachGraphics(g2);
    EXPECT_EQ(deleted, std::vector<int>({2, 1, 0}));
  }
  EXPECT_EQ(deleted, std::vector<int>({2, 1, 0, 7}));
}
