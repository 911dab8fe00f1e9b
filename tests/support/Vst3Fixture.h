// A plug-in instance of the VST3 build with a recording host: the component handler writes
// "begin N", "perform N V", "end N" into the shared log (as does the dispatch hook), and can
// offer its context menu for right-button presses. Uses the scripted platform.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "tests/support/DispatchRecorder.h"
#include "tests/support/Vst3ModuleHost.h"

class Vst3EditorTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  IGraphics* Gui() { return plug->GetGUI(); }
  // The recorded calls since the last Take(), and forgets them.
  std::vector<std::string> Take();
  void Press(int x, int y, IMouseMod mod = IMouseMod(true));
  void Release(int x, int y, IMouseMod mod = IMouseMod(true));
  void Click(int x, int y, IMouseMod mod = IMouseMod(true)) {
    Press(x, y, mod);
    Release(x, y, mod);
  }
  // One audio block of constant input at level on both channels (the framework holds the lock
  // around the callback).
  void PlayBlock(double level);
  // The host parameter's normalised value.
  double Param(int idx) { return controller->getParamNormalized(static_cast<vst3::ParamID>(idx)); }

  HeadlessPlatform platform;
  vst3test::HostContext context;
  vst3test::ComponentHandler handler{/*offerMenus=*/true};
  IPlugEffect* plug = nullptr;
  vst3::IComponent* component = nullptr;
  vst3::IEditController* controller = nullptr;
};
