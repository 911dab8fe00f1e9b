// The text entry of the numeric boxes in the modules' windows: drawn by the plug-in over the
// box, taking the keyboard (X input focus) while open and giving it back; keys from X and from
// the hosts' key paths; Enter or a press elsewhere commits, Escape cancels; no length limit.
#include "tests/window/WindowTestSupport.h"

#include <X11/keysym.h>

using namespace std::chrono_literals;
using namespace windowtest;

namespace {

constexpr int kGain = 3;
// The gain box (the layout's entry box of the current filter's gain).
const IRECT kGainBox(577, 506, 616, 524);

// The normalised gain of a typed value in dB.
double GainOf(double dB) {
  return dB / 40.0 + 0.5;
}

class TextEntryTest : public OpenEditorTest {
protected:
  void OpenGainBox() {
    host->Click(window, kGainBox.L + 10, kGainBox.T + 8);
    editor->Pump(60ms);
  }
  // Pixels of the gain box that differ from what image shows there.
  int ChangedInBox(const x11test::Image& image) {
    return host->Capture(window).CountDifferent(image, kGainBox.L, kGainBox.T, kGainBox.R,
                                                kGainBox.B);
  }
};

TEST_P(TextEntryTest, TypingIntoTheGainBoxAndEnterSetsTheGain) {
  ReferenceEditor reference;
  const x11test::Image before = host->Capture(window);
  OpenGainBox();
  // The field covers the box, with its caret, and has the keyboard.
  EXPECT_GT(ChangedInBox(before), 0);
  EXPECT_EQ(host->Focus(), window);
  host->Type("-6");
  editor->Pump(40ms);
  EXPECT_GT(ChangedInBox(before), 20); // the typed text
  host->TapKey(XK_Return);
  editor->Pump(80ms);
  EXPECT_NEAR(editor->Param(kGain), GainOf(-6), 1e-6);
  EXPECT_EQ(host->Focus(), parent);
  // The window shows what the editor draws after the same entry: the gain fader, the filter
  // lamp and the plot's curve moved, the box is empty again.
  IGraphics* g = reference.Gui();
  IMouseMod left(true);
  g->OnMouseDown(kGainBox.L + 10, kGainBox.T + 8, &left);
  g->OnMouseUp(kGainBox.L + 10, kGainBox.T + 8, &left);
  ASSERT_TRUE(reference.Platform().CommitOpenTextEntry("-6"));
  g->OnTimer();
  g->OnTimer();
  editor->Pump(60ms);
  EXPECT_EQ(host->Capture(window).CountDifferent(reference.Pixels(), 0, 0, kWidth, kHeight), 0);
  const IRECT plot(49, 97, 717, 392);
  EXPECT_GT(host->Capture(window).CountDifferent(before, plot.L, plot.T, plot.R, plot.B), 100);
}

TEST_P(TextEntryTest, EditingKeysEscapeAndAPressElsewhere) {
  // Backspace, Home, End and the selection of all on open; no length limit: the action reads
  // the first 11 characters of what was typed.
  OpenGainBox();
  host->Type("15");
  host->TapKey(XK_BackSpace);
  host->TapKey(XK_Home);
  host->Type("-");
  host->TapKey(XK_End);
  host->Type("0");
  host->TapKey(XK_Return);
  editor->Pump(80ms);
  EXPECT_NEAR(editor->Param(kGain), GainOf(-10), 1e-6);

  OpenGainBox();
  host->Type("-1.234567890123");
  host->TapKey(XK_Left);
  host->TapKey(XK_Delete); // the last character
  host->TapKey(XK_Return);
  editor->Pump(80ms);
  EXPECT_NEAR(editor->Param(kGain), GainOf(-1.23456789), 1e-6);

  // Escape: nothing happens, the box closes and the keyboard goes back.
  const double kept = editor->Param(kGain);
  const x11test::Image closed = host->Capture(window);
  OpenGainBox();
  host->Type("5");
  editor->Pump(40ms);
  EXPECT_GT(ChangedInBox(closed), 0);
  host->TapKey(XK_Escape);
  editor->Pump(80ms);
  EXPECT_EQ(editor->Param(kGain), kept);
  EXPECT_EQ(host->Focus(), parent);
  EXPECT_EQ(ChangedInBox(closed), 0);

  // A press outside the field commits what it holds.
  OpenGainBox();
  host->Type("3");
  host->Click(window, 5, 5);
  editor->Pump(80ms);
  EXPECT_NEAR(editor->Param(kGain), GainOf(3), 1e-6);
  EXPECT_EQ(host->Focus(), parent);
}

INSTANTIATE_TEST_SUITE_P(BothModules, TextEntryTest,
                         ::testing::Values(ModuleEditor::kVst3, ModuleEditor::kVst2), KindName);

// Keys that the host hands on through its key path reach the open field, and only it.
TEST_F(WindowTest, HostKeyPathsReachTheOpenField) {
  constexpr int kReturn = 4, kBackspace = 1, kNumpad0 = 24;

  const Window p3 = host->MakeParent(kWidth, kHeight);
  Vst3Editor e3;
  ASSERT_TRUE(e3.Create(*m3));
  ASSERT_TRUE(e3.Attach(p3));
  EXPECT_EQ(e3.view->onKeyDown(u'7', 0, 0), vst3::kResultFalse); // no field open
  host->Click(EditorWindowIn(p3), kGainBox.L + 10, kGainBox.T + 8);
  e3.frame.Run(60ms);
  EXPECT_EQ(e3.view->onKeyDown(u'-', 0, 0), vst3::kResultTrue);
  EXPECT_EQ(e3.view->onKeyUp(u'-', 0, 0), vst3::kResultTrue);
  EXPECT_EQ(e3.view->onKeyDown(u'9', 0, 0), vst3::kResultTrue);
  EXPECT_EQ(e3.view->onKeyDown(0, kBackspace, 0), vst3::kResultTrue);
  EXPECT_EQ(e3.view->onKeyDown(0, kNumpad0 + 8, 0), vst3::kResultTrue);
  EXPECT_EQ(e3.view->onKeyDown(0, kReturn, 0), vst3::kResultTrue);
  e3.frame.Run(60ms);
  EXPECT_NEAR(e3.Param(kGain), GainOf(-8), 1e-6);
  EXPECT_EQ(e3.view->onKeyDown(u'7', 0, 0), vst3::kResultFalse);

  const Window p2 = host->MakeParent(kWidth, kHeight, 0, 620);
  Vst2Editor e2(*m2);
  ASSERT_TRUE(e2.Open(p2));
  EXPECT_EQ(e2.inst.Dispatch(vst2::effEditKeyDown, '4'), 0);
  host->Click(EditorWindowIn(p2), kGainBox.L + 10, kGainBox.T + 8);
  e2.Idle(4);
  EXPECT_EQ(e2.inst.Dispatch(vst2::effEditKeyDown, '4'), 1);
  EXPECT_EQ(e2.inst.Dispatch(vst2::effEditKeyUp, '4'), 1);
  EXPECT_EQ(e2.inst.Dispatch(vst2::effEditKeyDown, '.'), 1);
  EXPECT_EQ(e2.inst.Dispatch(vst2::effEditKeyDown, '5'), 1);
  EXPECT_EQ(e2.inst.Dispatch(vst2::effEditKeyDown, 0, kReturn), 1);
  e2.Idle(4);
  EXPECT_NEAR(e2.Param(kGain), GainOf(4.5), 1e-6);
  EXPECT_EQ(e2.inst.Dispatch(vst2::effEditKeyDown, '4'), 0);
  e2.Close();
}

} // namespace
