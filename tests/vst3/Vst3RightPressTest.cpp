// The plug-in of the VST3 build with a host that shows no context menu (no IComponentHandler3,
// a null menu, no handler at all): a right-button press on a control bound to a host parameter
// still never reaches the control. Here that would reset all filters, open the help page or
// open the frequency box's text entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "tests/core/CoreTestSupport.h"
#include "tests/support/Vst3ModuleHost.h"

namespace {

using namespace vst3;

class Vst3RightPressTest : public coretest::PlatformFixture {
protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    plug = new IPlugEffect(IPlugInstanceInfo{});
    ASSERT_TRUE(inst.Adopt(plug->GetVST3Unknown()));
    ASSERT_EQ(inst.component->initialize(&context), kResultOk);
    ASSERT_NE(plug->GetGUI(), nullptr);
  }
  void TearDown() override {
    inst.controller->setComponentHandler(nullptr);
    inst.component->terminate();
    inst.Release(); // the last reference: the plug-in is destroyed
    PlatformFixture::TearDown();
  }
  void Click(int x, int y, IMouseMod mod) {
    plug->GetGUI()->OnMouseDown(x, y, &mod);
    plug->GetGUI()->OnMouseUp(x, y, &mod);
  }

  vst3test::HostContext context;
  IPlugEffect* plug = nullptr;
  vst3test::Instance inst;
};

TEST_F(Vst3RightPressTest, NoMenuStillKeepsThePressFromTheControl) {
  struct Host {
    const char* what;
    bool handler, offerMenus;
  } hosts[] = {{"no handler", false, false},
               {"handler without context menus", true, false},
               {"handler whose menu is null", true, true}};
  const IMouseMod right(false, true);
  for (const Host& h : hosts) {
    SCOPED_TRACE(h.what);
    vst3test::ComponentHandler handler(h.offerMenus);
    handler.mGiveMenu = false;
    inst.controller->setComponentHandler(h.handler ? &handler : nullptr);
    plug->mFilterGain[7] = 0.8; // a filter that "Reset all filters" would reset
    mPlatform.ClearRecords();
    Click(515, 494, right); // "Reset all filters"
    Click(579, 33, right);  // "Help"
    Click(460, 510, right); // the frequency box
    EXPECT_EQ(plug->mFilterGain[7], 0.8);
    EXPECT_TRUE(mPlatform.OpenedDocuments().empty());
    EXPECT_TRUE(mPlatform.TextEntries().empty());
    EXPECT_TRUE(mPlatform.Notices().empty());
    EXPECT_TRUE(handler.mCalls.empty()); // no edit begun or performed either
    inst.controller->setComponentHandler(nullptr);
  }
  // The left button reaches them as before.
  const IMouseMod left(true);
  Click(515, 494, left);
  EXPECT_EQ(plug->mFilterGain[7], 0.5);
  Click(460, 510, left);
  EXPECT_EQ(mPlatform.TextEntries().size(), 1u);
}

} // namespace
