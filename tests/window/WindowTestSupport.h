// What the editor-window tests share: an X server of the test's own, the host's connection,
// the built modules loaded through their binary interface, and the editor as the in-process
// plug-in draws it (the pixels a window must show, and where each control sits).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/IPlugEffect.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "framework/vst2/Vst2Records.h"
#include "tests/support/Vst2ModuleHost.h"
#include "tests/support/Vst3ModuleHost.h"
#include "tests/support/X11TestHost.h"

namespace windowtest {

using x11test::Window;

constexpr int kWidth = 730;
constexpr int kHeight = 609;

// The editor of a fresh plug-in (the VST3 build in this process, on the scripted platform),
// drawn whole: what a fresh module's window shows, and its controls' rectangles.
class ReferenceEditor {
public:
  ReferenceEditor();
  ~ReferenceEditor();
  // The pixels as 0x00RRGGBB words.
  x11test::Image Pixels();
  // The rectangle of the first control bound to parameter idx.
  IRECT RectOf(int idx);
  IPlugEffect* Plug() { return mPlug; }
  IGraphics* Gui() { return mPlug->GetGUI(); }
  // The scripted platform its text entries and prompts go to.
  HeadlessPlatform& Platform() { return mPlatform; }
  // The parameter's normalised value.
  double Param(int idx) { return mPlug->GetParam(idx)->GetNormalized(); }
  // Loads a state block as a host restores one (setState); true when the plug-in took it.
  bool LoadState(const std::vector<std::uint8_t>& block);

private:
  HeadlessPlatform mPlatform;
  vst3test::HostContext mContext;
  IPlugEffect* mPlug = nullptr;
  vst3::IComponent* mComponent = nullptr;
};

// A fresh X server and the host's connection for each test, and both built modules loaded.
class WindowTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The one child window the plug-in made in parent (0 when there is not exactly one).
  Window EditorWindowIn(Window parent);

  std::unique_ptr<x11test::XServer> server;
  std::unique_ptr<x11test::HostDisplay> host;
  std::unique_ptr<vst3test::Module> m3;
  std::unique_ptr<vst2test::Module> m2;
};

// Either module's editor open in a host window, as the input tests drive it: the host's
// user-interface thread serving it, its parameters as the host sees them.
class ModuleEditor {
public:
  enum EKind { kVst3, kVst2 };
  virtual ~ModuleEditor() = default;
  // Serves the editor for the given time (run loop, or effEditIdle every 10 ms).
  virtual void Pump(std::chrono::milliseconds duration) = 0;
  virtual double Param(int idx) = 0;
  // The editor of the kind, open in parent, from the modules; null on failure.
  static std::unique_ptr<ModuleEditor> Open(EKind kind, vst3test::Module& m3, vst2test::Module& m2,
                                            Window parent);
};

// One module's editor (the test's parameter says which) open in a fresh parent window that had
// the keyboard focus.
class OpenEditorTest : public WindowTest,
                       public ::testing::WithParamInterface<ModuleEditor::EKind> {
protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<ModuleEditor> editor;
  Window parent = 0;
  Window window = 0;
};
// The test names' suffix of each kind ("Vst3", "Vst2").
std::string KindName(const ::testing::TestParamInfo<ModuleEditor::EKind>& kind);

// A VST3 instance of the built module, initialised, with its controller, and its view.
struct Vst3Editor {
  vst3test::Instance inst;
  vst3test::HostContext context;
  vst3::IPlugView* view = nullptr;
  x11test::RunLoopFrame frame;
  // Creates the instance and the view; false on failure.
  bool Create(vst3test::Module& module);
  // setFrame and attached to parent: true when both succeeded.
  bool Attach(Window parent);
  // removed, setFrame(null), releases the view.
  void Close();
  // The host parameter's normalised value.
  double Param(int idx) {
    return inst.controller->getParamNormalized(static_cast<vst3::ParamID>(idx));
  }
  ~Vst3Editor();
};

// A VST 2 instance of the built module, started, its editor driven by effEditIdle.
struct Vst2Editor {
  explicit Vst2Editor(vst2test::Module& module) : inst(module.Entry()) {}
  vst2test::Instance inst;
  bool Open(Window parent);
  void Idle(int ticks = 1);
  void Close();
  float Param(int idx) { return inst.Get()->getParameter(inst.Get(), idx); }
};

} // namespace windowtest
