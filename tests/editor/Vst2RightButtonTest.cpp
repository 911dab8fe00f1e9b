// The VST 2 build: every press reaches the control, the right button included (hosts offer no
// context menu for a parameter there).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "editor/AlgDisplayN.h"
#include "editor/IMyBitmapControl.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyRadioButton.h"
#include "editor/IMyRadioButtonsControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "framework/vst2/Vst2Opcodes.h"
#include "tests/editor/LogFilter.h"
#include "tests/support/DispatchRecorder.h"

using editortest::B;
using editortest::D;
using editortest::E;
using editortest::Only;
using editortest::Perform;
using Lines = std::vector<std::string>;

namespace {

// The host: writes "begin N", "perform N V" and "end N" into the shared log.
vst2::IntPtr HostCallback(vst2::Effect*, vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr, void*,
                          float opt) {
  // The automated value arrives in opt and the parameter number in index, so a begin, a value and
  // an end for one parameter become three log lines in call order.
  if (opcode == vst2::audioMasterAutomate) editortest::Log(Perform(index, opt));
  if (opcode == vst2::audioMasterBeginEdit) editortest::Log("begin " + std::to_string(index));
  if (opcode == vst2::audioMasterEndEdit) editortest::Log("end " + std::to_string(index));
  // The version query gets 2400, and every other opcode, the logged ones included, gets 0.
  return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

class Vst2EditorTest : public ::testing::Test {
protected:
  // The platform and the callback are in place before the constructor runs. The log is attached
  // last, so a test's first Take() holds nothing from construction.
  void SetUp() override {
    IPlatform::SetCurrent(&platform);
    IPlugInstanceInfo info;
    info.mVSTHostCallback = &HostCallback;
    plug = std::make_unique<IPlugEffect>(info);
    ASSERT_NE(plug->GetGUI(), nullptr);
    editortest::gLog = &log;
  }
  // Reverse order of SetUp: the log is detached first, so destruction adds no lines to it, and the
  // plug-in goes while its platform is still current.
  void TearDown() override {
    editortest::gLog = nullptr;
    plug.reset();
    IPlatform::SetCurrent(nullptr);
  }
  // Swapping empties the member in place, so gLog keeps pointing at a valid list and the next
  // Take() returns only newer lines.
  Lines Take() {
    Lines l;
    l.swap(log);
    return l;
  }
  // With release false the button stays down, and the caller must send the drags and the final
  // OnMouseUp itself.
  void Right(int x, int y, bool release = true) {
    IMouseMod right(false, true);
    plug->GetGUI()->OnMouseDown(x, y, &right);
    if (release) plug->GetGUI()->OnMouseUp(x, y, &right);
  }

  HeadlessPlatform platform;
  Lines log;
  std::unique_ptr<IPlugEffect> plug;
};

} // namespace

TEST_F(Vst2EditorTest, RightClickOnButtonsActsAsALeftClick) {
  Right(560, 30); // Help hot spot
  EXPECT_EQ(Only(Take(), action::Help, {action::Help}),
            (Lines{B(action::Help), D(action::Help), Perform(action::Help, 1.0), E(action::Help)}));
  // The close button has to be shown before the press at 380, 300 can land on it.
  plug->mAboutCloseButton->Hide(false);
  Right(380, 300);
  EXPECT_EQ(Only(Take(), action::AboutClose, {action::AboutClose}),
            (Lines{B(action::AboutClose), D(action::AboutClose), E(action::AboutClose)}));
  // Here the host hears 1.0 before the dispatch, whereas the Help hot spot dispatches first and
  // reports 1.0 afterwards.
  Right(40, 570); // crossfeed switch steps
  EXPECT_EQ(Only(Take(), action::CrossfeedOnOff, {action::CrossfeedOnOff}),
            (Lines{B(action::CrossfeedOnOff), Perform(action::CrossfeedOnOff, 1.0),
                   D(action::CrossfeedOnOff), E(action::CrossfeedOnOff)}));
}

TEST_F(Vst2EditorTest, RightPressOnAGroupChangesNothingAndSendsNothing) {
  const double before = plug->mModeRadio->GetValue();
  Right(290, 30);
  // The edit is still opened and closed, but no value or dispatch comes between.
  EXPECT_EQ(Only(Take(), action::ModeSelect, {action::ModeSelect}),
            (Lines{B(action::ModeSelect), E(action::ModeSelect)}));
  EXPECT_EQ(plug->mModeRadio->GetValue(), before);
}

TEST_F(Vst2EditorTest, RightDragOnTheGainFaderMovesItAndCommitsOnRelease) {
  IMouseMod right(false, true);
  Right(300, 445, /*release=*/false);
  EXPECT_EQ(plug->mGainFader->GetValue(), 0.5); // the press itself changes nothing
  plug->GetGUI()->OnMouseDrag(200, 445, &right);
  plug->GetGUI()->OnMouseDrag(51, 445, &right);
  plug->GetGUI()->OnMouseUp(51, 445, &right);
  // One edit spans the gesture: 0.5 and then 0.0 reach the host, each ahead of its own dispatch,
  // and FaderReleased is dispatched before the edit ends.
  EXPECT_EQ(Only(Take(), action::Gain, {action::Gain, action::FaderReleased}),
            (Lines{B(action::Gain), Perform(action::Gain, 0.5), D(action::Gain),
                   Perform(action::Gain, 0.0), D(action::Gain), D(action::FaderReleased),
                   E(action::Gain)}));
}

TEST_F(Vst2EditorTest, RightPressOnAnEntryBoxOpensTheEntry) {
  Right(460, 510);
  const auto entries = platform.TextEntries();
  // Fatal on purpose, because the next line indexes the first entry.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].mRect, IRECT(454, 506, 501, 524));
}
