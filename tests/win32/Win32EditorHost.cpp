/*
 * Drives a plug-in module's editor, VST3 or VST2, on real Win32 windows behind the one
 * ModuleEditor interface. ModuleEditor::Make picks the format, MakeHostWindow supplies the parent,
 * and OpenEditorWindow attaches the editor, pumps messages and hands back its child window, which
 * Capture can read as pixels. Queued messages are dispatched only while Pump runs, and it serves
 * only windows of the calling thread, so host, editor and pumping belong on one thread.
 */
#include "tests/win32/Win32EditorHost.h"

#include <gtest/gtest.h>

#include <thread>

#include "framework/vst2/Vst2Records.h"
#include "tests/state/StateTestSupport.h"
#include "tests/support/Vst2ModuleHost.h"
#ifdef TRESSEL_TEST_VST3
#include "framework/vst3/abi/IPlugView.h"
#include "tests/support/Vst3ModuleHost.h"
#endif

using namespace std::chrono_literals;

namespace win32test {

// The queue is drained before the time is checked, so even a zero duration dispatches what is
// already waiting.
void Pump(std::chrono::milliseconds duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  do {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    std::this_thread::sleep_for(5ms);
  } while (std::chrono::steady_clock::now() < end);
}

// An empty client area or a failed bitmap leaves pixels empty, though width and height are still
// set, so check pixels before indexing.
Image Capture(HWND window) {
  Image image;
  RECT r{};
  GetClientRect(window, &r);
  image.width = r.right;
  image.height = r.bottom;
  if (image.width <= 0 || image.height <= 0) return image;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = image.width;
  // A negative height makes the rows run top-down, so the pixel at (x, y) is pixels[y * width +
  // x].
  info.bmiHeader.biHeight = -image.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC windowDc = GetDC(window);
  HDC memory = CreateCompatibleDC(windowDc);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap && bits) {
    HGDIOBJ before = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, windowDc, 0, 0, SRCCOPY);
    // GDI may batch drawing calls; the blit must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    image.pixels.assign(p, p + static_cast<std::size_t>(image.width) * image.height);
    // The top byte of a BI_RGB pixel carries no colour; clearing it lets equal colours compare
    // equal.
    for (std::uint32_t& v : image.pixels)
      v &= 0xFFFFFFu;
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(memory, before);
  }
  if (bitmap) DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, windowDc);
  return image;
}

namespace {

#ifdef TRESSEL_TEST_VST3
class Vst3ModuleEditor final : public ModuleEditor {
public:
  Vst3ModuleEditor() : mModule(vst3test::TestBundleBinary()) {}
  ~Vst3ModuleEditor() override {
    // The view is removed and released before its component is terminated.
    Close();
    if (mInst.component) mInst.component->terminate();
  }
  bool Open(HWND parent) override {
    if (!Started()) return false;
    mView = mInst.controller->createView(vst3::kEditorViewType);
    if (!mView) return false;
    // On Windows the view embeds in an HWND, and only there.
    EXPECT_EQ(mView->isPlatformTypeSupported(vst3::kPlatformTypeHWND), vst3::kResultTrue);
    EXPECT_EQ(mView->isPlatformTypeSupported(vst3::kPlatformTypeX11EmbedWindowID),
              vst3::kResultFalse);
    // The refused X11 attach comes first, so the HWND attach below also shows that a refusal
    // leaves the view usable.
    EXPECT_EQ(mView->attached(parent, vst3::kPlatformTypeX11EmbedWindowID), vst3::kResultFalse);
    return mView->attached(parent, vst3::kPlatformTypeHWND) == vst3::kResultTrue;
  }
  void Close() override {
    if (!mView) return;
    mView->removed();
    mView->release();
    // Cleared so that a second Close, such as the destructor's after an explicit one, does
    // nothing.
    mView = nullptr;
  }
  double Param(int idx) override {
    return mInst.controller->getParamNormalized(static_cast<vst3::ParamID>(idx));
  }
  bool LoadState(const std::vector<std::uint8_t>& block) override {
    if (!Started()) return false;
    vst3test::MemoryStream stream(block);
    return mInst.component->setState(&stream) == vst3::kResultOk;
  }

private:
  // The instance, created and initialised on first use.
  bool Started() {
    if (!mModule.Ok()) return false;
    if (!mInst.component) {
      if (!mInst.Create(mModule) || mInst.component->initialize(&mContext) != vst3::kResultOk)
        return false;
    }
    return true;
  }
  vst3test::Module mModule;
  vst3test::Instance mInst;
  vst3test::HostContext mContext;
  vst3::IPlugView* mView = nullptr;
};
#endif

class Vst2ModuleEditor final : public ModuleEditor {
public:
  Vst2ModuleEditor() : mModule(vst2test::TestModulePath()), mInst(mModule.Entry()) {
    if (mInst.Valid()) mInst.Start();
  }
  ~Vst2ModuleEditor() override { Close(); }
  bool Open(HWND parent) override {
    return mInst.Valid() && mInst.Dispatch(vst2::effEditOpen, 0, 0, parent) == 1;
  }
  void Close() override {
    if (mInst.Valid()) mInst.Dispatch(vst2::effEditClose);
  }
  double Param(int idx) override { return mInst.Get()->getParameter(mInst.Get(), idx); }
  bool LoadState(const std::vector<std::uint8_t>& block) override {
    // Unlike the VST3 editor, which streams the block unchanged, this one sends it as
    // statetest::ProgramChunk returns it.
    const std::vector<std::uint8_t> chunk = statetest::ProgramChunk(block);
    return mInst.Valid() && mInst.SetChunk(1, chunk.data(), chunk.size()) == 1;
  }

private:
  // Declared before mInst, which is built from its entry point and must be destroyed before it.
  vst2test::Module mModule;
  vst2test::Instance mInst;
};

} // namespace

// Gives null for a kind not built in, such as kVst3 without TRESSEL_TEST_VST3; ModuleKinds lists
// the kinds that work.
std::unique_ptr<ModuleEditor> ModuleEditor::Make(EKind kind) {
#ifdef TRESSEL_TEST_VST3
  if (kind == kVst3) return std::make_unique<Vst3ModuleEditor>();
#endif
  if (kind == kVst2) return std::make_unique<Vst2ModuleEditor>();
  return nullptr;
}

std::string KindName(ModuleEditor::EKind kind) {
  return kind == ModuleEditor::kVst3 ? "Vst3" : "Vst2";
}

std::vector<ModuleEditor::EKind> ModuleKinds() {
#ifdef TRESSEL_TEST_VST3
  return {ModuleEditor::kVst3, ModuleEditor::kVst2};
#else
  return {ModuleEditor::kVst2};
#endif
}

HWND MakeHostWindow() {
  static const char* const kHostClass = "TresselTestHost";
  // A window class name registers once per process; after a failure the flag stays false and the
  // next call tries again.
  static bool registered = false;
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (!registered) {
    WNDCLASSA c{};
    c.lpfnWndProc = &DefWindowProcA;
    c.hInstance = instance;
    c.lpszClassName = kHostClass;
    registered = RegisterClassA(&c) != 0;
  }
  RECT r{0, 0, kWidth, kHeight};
  // Grows the client rectangle to the outer window size: with 8-pixel side borders, left becomes
  // -8 and right kWidth + 8, so the window is kWidth + 16 wide.
  AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
  HWND host =
      CreateWindowExA(0, kHostClass, "Host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 0,
                      0, r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
  Pump(20ms);
  return host;
}

// Direct children only, topmost in Z order first.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    children.push_back(c);
  return children;
}

// ASSERT macros need a void function, hence the out pointer. A failure returns only from here and
// leaves *window untouched, so callers should initialise it and check it.
void OpenEditorWindow(ModuleEditor& editor, HWND host, std::chrono::milliseconds pump,
                      HWND* window) {
  ASSERT_TRUE(editor.Open(host));
  Pump(pump);
  const std::vector<HWND> children = Children(host);
  ASSERT_EQ(children.size(), 1u);
  *window = children[0];
}

} // namespace win32test
