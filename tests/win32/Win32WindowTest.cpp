// The modules' editors in real Win32 windows under wine: a host window of the test's own, the
// editor opened in it through the VST3 view ("HWND") and the VST 2 editor opcodes, what the
// editor window shows read back from its device context, and mouse messages posted to it. The
// test only pumps its thread's messages: the editor window's own timer serves it (no run loop,
// no effEditIdle). An in-process plug-in given the same gestures through its mouse dispatch is
// the reference the modules' state and pixels must match.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "core/PlugFactory.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "tests/support/SurfacePixels.h"
#include "tests/win32/Win32EditorHost.h"

using namespace std::chrono_literals;
using namespace win32test;

namespace {

constexpr int kModeSelect = 7, kChannelSelect = 8, kGain = 3;
// The numeric entry boxes are bound to the parameter numbers of their actions.
constexpr int kFilterNumberBox = 29, kGainBox = 31;

// The editor of a fresh plug-in in this process (on the scripted platform), as a host starts it
// (the first preset restored): the state and pixels the modules' editors must show.
class ReferenceEditor {
public:
  ReferenceEditor() {
    IPlatform::SetCurrent(&mPlatform);
    mPlug.reset(tressel::TryMakePlug(IPlugInstanceInfo{}));
    if (mPlug && mPlug->NPresets() > 0) mPlug->RestorePreset(0);
  }
  ~ReferenceEditor() {
    mPlug.reset();
    IPlatform::SetCurrent(nullptr);
  }
  bool Ok() const { return mPlug && mPlug->GetGUI(); }
  IGraphics* Gui() { return mPlug->GetGUI(); }
  double Param(int idx) { return mPlug->GetParam(idx)->GetNormalized(); }
  IRECT RectOf(int idx) { return surfacetest::ControlRectOf(Gui(), idx); }
  // A press on the box at idx and the text committed into the entry it opens.
  void Enter(int idx, const std::string& text) {
    const IRECT box = RectOf(idx);
    IMouseMod m(true);
    Gui()->OnMouseDown(box.L + 5, box.T + 5, &m);
    Gui()->OnMouseUp(box.L + 5, box.T + 5, &m);
    EXPECT_TRUE(mPlatform.CommitOpenTextEntry(text));
    Gui()->OnTimer();
  }
  Image Pixels() {
    Gui()->OnTimer();
    return surfacetest::SurfaceImage(Gui());
  }

private:
  HeadlessPlatform mPlatform;
  std::unique_ptr<IPlugEffect> mPlug;
};

class Win32WindowTest : public ::testing::TestWithParam<ModuleEditor::EKind> {
protected:
  void SetUp() override {
    reference = std::make_unique<ReferenceEditor>();
    ASSERT_TRUE(reference->Ok());
    host = MakeHostWindow();
    ASSERT_NE(host, nullptr);
    editor = ModuleEditor::Make(GetParam());
    ASSERT_NE(editor, nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenEditorWindow(*editor, host, 50ms, &window));
  }
  void TearDown() override {
    editor.reset();
    if (host) DestroyWindow(host);
    reference.reset();
  }

  // A posted mouse message at (x, y) of the editor window, then its messages taken.
  void Post(UINT message, WPARAM keys, int x, int y) {
    PostMessageA(window, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    Pump(30ms);
  }
  void Click(int x, int y) {
    Post(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
    Post(WM_LBUTTONUP, 0, x, y);
    IMouseMod m(true);
    reference->Gui()->OnMouseDown(x, y, &m);
    reference->Gui()->OnMouseUp(x, y, &m);
  }
  // Wheel turns of delta (120 a notch) over (x, y); the message carries screen coordinates.
  void Wheel(int x, int y, int delta) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    PostMessageA(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                 MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    Pump(30ms);
  }
  void ExpectParam(int idx, double want) {
    EXPECT_NEAR(editor->Param(idx), want, 1e-6) << "parameter " << idx;
    EXPECT_NEAR(reference->Param(idx), want, 1e-6) << "reference parameter " << idx;
  }
  // Takes messages until the window shows what the reference draws now (a second at most).
  ::testing::AssertionResult ShowsTheReference() {
    const Image want = reference->Pixels();
    int different = 0;
    for (int i = 0; i < 50; ++i) {
      Pump(20ms);
      different = Capture(window).CountDifferent(want);
      if (different == 0) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << different << " pixels differ from the reference";
  }

  std::unique_ptr<ReferenceEditor> reference;
  std::unique_ptr<ModuleEditor> editor;
  HWND host = nullptr;
  HWND window = nullptr;
};

TEST_P(Win32WindowTest, OpensAsAChildOfTheHostsWindowShowingTheEditorAndClosesAgain) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_NE(GetWindowLongA(window, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT r{};
    ASSERT_TRUE(GetClientRect(window, &r));
    EXPECT_EQ(r.right, kWidth);
    EXPECT_EQ(r.bottom, kHeight);
    EXPECT_TRUE(ShowsTheReference());
    // What covered the window is painted anew when it is shown again.
    ShowWindow(window, SW_HIDE);
    ShowWindow(window, SW_SHOW);
    EXPECT_TRUE(ShowsTheReference());
    // Closed, the window goes; opened again, it comes back.
    editor->Close();
    Pump(20ms);
    EXPECT_TRUE(Children(host).empty());
    ASSERT_NO_FATAL_FAILURE(OpenEditorWindow(*editor, host, 20ms, &window));
  }
}

TEST_P(Win32WindowTest, HostThatDestroysItsWindowFirstCanStillCloseTheEditor) {
  DestroyWindow(host);
  host = nullptr;
  Pump(100ms);
  EXPECT_FALSE(IsWindow(window));
  editor->Close();
  Pump(20ms);
}

TEST_P(Win32WindowTest, ClicksSelectTheModes) {
  const IRECT mode = reference->RectOf(kModeSelect);
  const int x = (mode.L + mode.R) / 2;
  Click(x, mode.T + 4);
  ExpectParam(kModeSelect, 0.0); // sweep
  Click(x, mode.B - 4);
  ExpectParam(kModeSelect, 1.0); // bypass
  EXPECT_TRUE(ShowsTheReference());
}

TEST_P(Win32WindowTest, DoubleClickRestoresTheRadioGroupsDefault) {
  // The window's class asks for double-click messages.
  EXPECT_NE(GetClassLongA(window, GCL_STYLE) & CS_DBLCLKS, 0u);
  const IRECT radio = reference->RectOf(kChannelSelect);
  const int y = (radio.T + radio.B) / 2;
  const int middle = (radio.L + radio.R) / 2;
  Click(middle, y);
  ExpectParam(kChannelSelect, 0.5);
  // The messages of a double click: press, release, the second press as a double click, release.
  IMouseMod m(true);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, radio.R - 3, y);
  Post(WM_LBUTTONUP, 0, radio.R - 3, y);
  Post(WM_LBUTTONDBLCLK, MK_LBUTTON, radio.R - 3, y);
  Post(WM_LBUTTONUP, 0, radio.R - 3, y);
  reference->Gui()->OnMouseDown(radio.R - 3, y, &m);
  reference->Gui()->OnMouseUp(radio.R - 3, y, &m);
  reference->Gui()->OnMouseDblClick(radio.R - 3, y, &m);
  reference->Gui()->OnMouseUp(radio.R - 3, y, &m);
  ExpectParam(kChannelSelect, 0.0);
  EXPECT_TRUE(ShowsTheReference());
}

TEST_P(Win32WindowTest, DraggingTheGainFaderFollowsThePointerOutsideTheWindow) {
  const IRECT fader = reference->RectOf(kGain);
  const int y = (fader.T + fader.B) / 2;
  IMouseMod m(true);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, fader.L + 60, y);
  reference->Gui()->OnMouseDown(fader.L + 60, y, &m);
  EXPECT_EQ(GetCapture(), window);
  for (int x : {fader.L + 120, fader.L + 200}) {
    Post(WM_MOUSEMOVE, MK_LBUTTON, x, y);
    reference->Gui()->OnMouseDrag(x, y, &m);
  }
  EXPECT_GT(editor->Param(kGain), 0.5);
  ExpectParam(kGain, reference->Param(kGain));
  // Past the window's right and bottom edges (the window holds the pointer): to the fader's end.
  Post(WM_MOUSEMOVE, MK_LBUTTON, kWidth + 200, kHeight + 50);
  reference->Gui()->OnMouseDrag(kWidth + 200, kHeight + 50, &m);
  ExpectParam(kGain, 1.0);
  Post(WM_MOUSEMOVE, MK_LBUTTON, fader.L + 90, y);
  reference->Gui()->OnMouseDrag(fader.L + 90, y, &m);
  Post(WM_LBUTTONUP, 0, fader.L + 90, y);
  reference->Gui()->OnMouseUp(fader.L + 90, y, &m);
  EXPECT_NE(GetCapture(), window);
  EXPECT_LT(editor->Param(kGain), 0.5);
  ExpectParam(kGain, reference->Param(kGain));
  // A move without a button held is no drag.
  Post(WM_MOUSEMOVE, 0, fader.L + 200, y);
  ExpectParam(kGain, reference->Param(kGain));
  EXPECT_TRUE(ShowsTheReference());
}

TEST_P(Win32WindowTest, TheWheelOverTheFaderTurnsWholeNotches) {
  const IRECT fader = reference->RectOf(kGain);
  const int x = (fader.L + fader.R) / 2, y = (fader.T + fader.B) / 2;
  IMouseMod none;
  // (delta, notches): what is left of a notch is dropped.
  for (const auto& [delta, notches] : {std::pair{240, 2}, {-120, -1}, {180, 1}, {60, 0}}) {
    SCOPED_TRACE(delta);
    const double before = editor->Param(kGain);
    Wheel(x, y, delta);
    if (notches) reference->Gui()->OnMouseWheel(x, y, &none, notches);
    ExpectParam(kGain, reference->Param(kGain));
    const double after = editor->Param(kGain);
    EXPECT_EQ(after > before, notches > 0);
    EXPECT_EQ(after < before, notches < 0);
  }
  EXPECT_TRUE(ShowsTheReference());
}

// The numeric boxes' text entry: a one-line edit control over the box.
HWND EntryFieldIn(HWND window) {
  return FindWindowExA(window, nullptr, "EDIT", nullptr);
}

// Puts text on the clipboard, owned by owner.
bool PutOnClipboard(HWND owner, const std::string& text) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  bool put = false;
  if (void* p = block ? GlobalLock(block) : nullptr) {
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    put = SetClipboardData(CF_TEXT, block) != nullptr;
  }
  if (!put && block) GlobalFree(block);
  CloseClipboard();
  return put;
}

// Takes messages until the window's entry field has gone (a second at most): the field ends on
// a tick of the window's timer, which comes when the queue is empty.
bool FieldGoes(HWND window) {
  for (int i = 0; i < 50 && EntryFieldIn(window); ++i)
    Pump(20ms);
  return EntryFieldIn(window) == nullptr;
}

std::wstring TextOf(HWND field) {
  wchar_t text[64] = {};
  GetWindowTextW(field, text, 64);
  return text;
}

TEST_P(Win32WindowTest, EachBoxOpensItsEntryFieldOverItselfInItsFontWithTheTextSelected) {
  const struct {
    int box;
    const char* font;
    const wchar_t* text;
  } boxes[] = {
      {kFilterNumberBox, "Arial", L"1"}, // the current filter's number
      {kFilterNumberBox + 1, "Tahoma", L""},
      {kGainBox, "Tahoma", L""},
      {kGainBox + 1, "Tahoma", L""},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.box);
    const IRECT box = reference->RectOf(b.box);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, box.L + 5, box.T + 5);
    Post(WM_LBUTTONUP, 0, box.L + 5, box.T + 5);
    const HWND field = EntryFieldIn(window);
    ASSERT_NE(field, nullptr);
    RECT r{};
    GetWindowRect(field, &r);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(IRECT(r.left, r.top, r.right, r.bottom), box);
    EXPECT_EQ(TextOf(field), b.text);
    DWORD begin = 9, end = 9;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&begin),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(begin, 0u);
    EXPECT_EQ(end, std::wstring(b.text).size());
    EXPECT_EQ(SendMessageW(field, EM_GETLIMITTEXT, 0, 0), 6);
    EXPECT_EQ(GetWindowLongA(field, GWL_STYLE) & (ES_CENTER | ES_RIGHT), 0); // left-aligned
    LOGFONTA font{};
    ASSERT_NE(GetObjectA(reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)),
                         sizeof(font), &font),
              0);
    EXPECT_STREQ(font.lfFaceName, b.font);
    EXPECT_EQ(font.lfHeight, -18);
    EXPECT_EQ(GetFocus(), field);
    PostMessageW(field, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(FieldGoes(window));
  }
  EXPECT_TRUE(ShowsTheReference());
}

// The Windows editor's own layout: the output-gain read-out four pixels narrower than on other
// systems.
TEST(Win32EditorLayout, TheOutputGainReadoutIsNarrower) {
  ReferenceEditor editor;
  ASSERT_TRUE(editor.Ok());
  bool found = false;
  for (int i = 0; i < editor.Gui()->GetNControls(); ++i) {
    const IRECT r = editor.Gui()->GetControl(i)->GetRECT();
    if (r.L == 205 && r.T == 68) {
      EXPECT_EQ(r, IRECT(205, 68, 247, 81));
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

// Typed characters go to the field; Enter or the focus leaving commits it, Escape or a press
// elsewhere in the editor cancels it; a committed text reaches the box on the next tick.
TEST_P(Win32WindowTest, TheGainBoxsFieldCommitsOnEnterOrLeavingAndCancelsOnEscapeOrAPress) {
  enum class EEnd { kEnter, kLeave, kEscape, kPressElsewhere, kPasteThenEnter };
  const struct {
    const char* name;
    std::string typed;
    EEnd end;
    const char* committed; // null: nothing
  } cases[] = {
      {"Enter", "-6", EEnd::kEnter, "-6"},
      {"Escape", "-3", EEnd::kEscape, nullptr},
      {"focus elsewhere", "4.5", EEnd::kLeave, "4.5"},
      {"press elsewhere", "-9", EEnd::kPressElsewhere, nullptr},
      // The seventh character is refused: -6.000 is what is committed.
      {"seven characters", "-6.0009", EEnd::kEnter, "-6.000"},
      {"pasted", "", EEnd::kPasteThenEnter, "-7.555"},
  };
  const IRECT box = reference->RectOf(kGainBox);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double before = editor->Param(kGain);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, box.L + 5, box.T + 5);
    Post(WM_LBUTTONUP, 0, box.L + 5, box.T + 5);
    const HWND field = EntryFieldIn(window);
    ASSERT_NE(field, nullptr);
    for (const char ch : c.typed)
      PostMessageW(field, WM_CHAR, static_cast<WPARAM>(ch), 1);
    Pump(30ms);
    EXPECT_LE(TextOf(field).size(), 6u);
    switch (c.end) {
    case EEnd::kEnter:
      PostMessageW(field, WM_KEYDOWN, VK_RETURN, 1);
      PostMessageW(field, WM_KEYUP, VK_RETURN, 1);
      break;
    case EEnd::kEscape:
      PostMessageW(field, WM_KEYDOWN, VK_ESCAPE, 1);
      PostMessageW(field, WM_KEYUP, VK_ESCAPE, 1);
      break;
    case EEnd::kLeave:
      SetFocus(host);
      break;
    case EEnd::kPressElsewhere:
      Post(WM_LBUTTONDOWN, MK_LBUTTON, 2, 2);
      Post(WM_LBUTTONUP, 0, 2, 2);
      break;
    case EEnd::kPasteThenEnter:
      // Seven characters pasted: the field takes six.
      ASSERT_TRUE(PutOnClipboard(host, "-7.5555"));
      SendMessageW(field, WM_PASTE, 0, 0);
      EXPECT_EQ(TextOf(field), L"-7.555");
      PostMessageW(field, WM_KEYDOWN, VK_RETURN, 1);
      break;
    }
    EXPECT_TRUE(FieldGoes(window));
    if (c.committed) {
      reference->Enter(kGainBox, c.committed);
      ExpectParam(kGain, reference->Param(kGain));
      EXPECT_NE(editor->Param(kGain), before);
    } else {
      EXPECT_EQ(editor->Param(kGain), before);
    }
  }
  ExpectParam(kGain, 0.5 - 7.555 / 40.0);
  EXPECT_TRUE(ShowsTheReference());
}

// A field open when the editor closes goes with it, as a cancel; the editor opened again opens
// fields as before.
TEST_P(Win32WindowTest, ClosingTheEditorWithAFieldOpenCancelsIt) {
  const IRECT box = reference->RectOf(kGainBox);
  const double before = editor->Param(kGain);
  Post(WM_LBUTTONDOWN, MK_LBUTTON, box.L + 5, box.T + 5);
  Post(WM_LBUTTONUP, 0, box.L + 5, box.T + 5);
  const HWND field = EntryFieldIn(window);
  ASSERT_NE(field, nullptr);
  for (const char ch : std::string("-6"))
    PostMessageW(field, WM_CHAR, static_cast<WPARAM>(ch), 1);
  Pump(30ms);
  editor->Close();
  Pump(100ms);
  EXPECT_FALSE(IsWindow(field));
  EXPECT_EQ(editor->Param(kGain), before);
  ASSERT_NO_FATAL_FAILURE(OpenEditorWindow(*editor, host, 50ms, &window));
  Post(WM_LBUTTONDOWN, MK_LBUTTON, box.L + 5, box.T + 5);
  Post(WM_LBUTTONUP, 0, box.L + 5, box.T + 5);
  EXPECT_NE(EntryFieldIn(window), nullptr);
}

// The window itself, with a client that writes down what reaches it: every button with every
// modifier (Alt read from the thread's key state, as the window reads it).
class RecordingClient final : public IWindowClient {
public:
  std::vector<std::string> events;
  WindowPixels GetWindowPixels() override { return WindowPixels{mPixels.data(), 4, 4, 4}; }
  void OnWindowMouseDown(int x, int y, const IMouseMod& m) override { Note("down", x, y, m); }
  void OnWindowMouseUp(int x, int y, const IMouseMod& m) override { Note("up", x, y, m); }
  void OnWindowMouseDrag(int x, int y, const IMouseMod& m) override { Note("drag", x, y, m); }
  void OnWindowMouseDblClick(int x, int y, const IMouseMod& m) override { Note("dbl", x, y, m); }
  void OnWindowMouseWheel(int x, int y, const IMouseMod& m, int d) override {
    Note("wheel" + std::to_string(d), x, y, m);
  }
  bool OnWindowKey(const WindowKeyEvent&, bool) override { return false; }
  void OnWindowTimer() override {}

private:
  void Note(const std::string& what, int x, int y, const IMouseMod& m) {
    std::string mods;
    for (const auto& [held, letter] :
         {std::pair{m.L, 'L'}, {m.R, 'R'}, {m.S, 'S'}, {m.C, 'C'}, {m.A, 'A'}})
      if (held) mods += letter;
    events.push_back(what + " " + std::to_string(x) + "," + std::to_string(y) + " " + mods);
  }
  std::vector<std::uint32_t> mPixels = std::vector<std::uint32_t>(16, 0);
};

TEST(Win32Window, HandsOnEveryButtonWithShiftCtrlAndAlt) {
  const HWND host = MakeHostWindow();
  ASSERT_NE(host, nullptr);
  RecordingClient client;
  // The built-in platform's window (no scripted platform is current here).
  std::unique_ptr<IPlatformWindow> w =
      IPlatform::Current()->OpenWindow(reinterpret_cast<std::uintptr_t>(host), 100, 80, &client);
  ASSERT_NE(w, nullptr);
  const HWND window = reinterpret_cast<HWND>(w->NativeId());
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  const struct {
    UINT message;
    WPARAM buttons;
    bool alt;
    const char* seen;
  } cases[] = {
      {WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, false, "down 10,20 RS"},
      {WM_MOUSEMOVE, MK_RBUTTON | MK_SHIFT, false, "drag 10,20 RS"},
      {WM_RBUTTONUP, MK_SHIFT, false, "up 10,20 RS"},
      {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, true, "down 10,20 LCA"},
      {WM_LBUTTONUP, MK_CONTROL, true, "up 10,20 LCA"},
      {WM_RBUTTONDBLCLK, MK_RBUTTON, true, "dbl 10,20 RA"},
      {WM_RBUTTONUP, 0, false, "up 10,20 R"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    keys[VK_MENU] = c.alt ? 0x80 : 0;
    ASSERT_TRUE(SetKeyboardState(keys));
    client.events.clear();
    SendMessageA(window, c.message, c.buttons, MAKELPARAM(10, 20));
    ASSERT_EQ(client.events.size(), 1u);
    EXPECT_EQ(client.events[0], c.seen);
  }
  keys[VK_MENU] = 0;
  SetKeyboardState(keys);
  w.reset();
  DestroyWindow(host);
}

INSTANTIATE_TEST_SUITE_P(Modules, Win32WindowTest, ::testing::ValuesIn(ModuleKinds()),
                         [](const auto& kind) { return KindName(kind.param); });

} // namespace
