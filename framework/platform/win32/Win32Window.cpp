#include "framework/platform/win32/Win32Window.h"

#include "framework/platform/win32/ModuleInstance.h"

#include <windows.h>
#include <windowsx.h>

#include <mutex>

namespace {

// The window's own timer: the surface's redraw pass and committed text entries come on its ticks.
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMs = 40;
constexpr int kWheelNotch = WHEEL_DELTA;

// The window class is the module's own; it goes when the last window goes, so that a module
// unloaded and loaded again registers it anew with its new window procedure.
std::mutex gClassMutex;
int gWindows = 0;
HINSTANCE gClassInstance = nullptr;

HINSTANCE OurInstance() {
  HINSTANCE instance = ModuleInstance();
  if (instance) return instance;
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&OurInstance), &module);
  return module;
}

// A class belongs to the module that registers it: two modules of the plug-in in one process
// each have their own by this name.
constexpr const char* kClassName = "OrvantaTresselEditorWindow";

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

bool AcquireClass() {
  std::lock_guard<std::mutex> lock(gClassMutex);
  if (gWindows == 0) {
    gClassInstance = OurInstance();
    WNDCLASSEXA c{};
    c.cbSize = sizeof(c);
    c.style = CS_DBLCLKS;
    c.lpfnWndProc = &WindowProc;
    c.hInstance = gClassInstance;
    c.hCursor = LoadCursor(nullptr, IDC_ARROW);
    c.lpszClassName = kClassName;
    if (!RegisterClassExA(&c)) return false;
  }
  ++gWindows;
  return true;
}

void ReleaseClass() {
  std::lock_guard<std::mutex> lock(gClassMutex);
  if (--gWindows == 0) UnregisterClassA(kClassName, gClassInstance);
}

bool AltHeld() {
  return GetKeyState(VK_MENU) < 0;
}

// The modifiers of a mouse message's key state (wParam).
IMouseMod ModifiersOf(WPARAM keys) {
  IMouseMod mod;
  mod.L = (keys & MK_LBUTTON) != 0;
  mod.R = (keys & MK_RBUTTON) != 0;
  mod.S = (keys & MK_SHIFT) != 0;
  mod.C = (keys & MK_CONTROL) != 0;
  mod.A = AltHeld();
  return mod;
}

EWindowKey KeyOf(WPARAM virtualKey) {
  switch (virtualKey) {
  case VK_RETURN:
    return EWindowKey::kEnter;
  case VK_ESCAPE:
    return EWindowKey::kEscape;
  case VK_BACK:
    return EWindowKey::kBackspace;
  case VK_DELETE:
    return EWindowKey::kDelete;
  case VK_LEFT:
    return EWindowKey::kLeft;
  case VK_RIGHT:
    return EWindowKey::kRight;
  case VK_HOME:
    return EWindowKey::kHome;
  case VK_END:
    return EWindowKey::kEnd;
  case VK_TAB:
    return EWindowKey::kTab;
  default:
    return EWindowKey::kNone;
  }
}

class Win32Window final : public IPlatformWindow {
public:
  Win32Window(IWindowClient* client, int w, int h) : mClient(client), mWidth(w), mHeight(h) {}
  ~Win32Window() override;

  bool Create(HWND parent);

  void Show(const IRECT& area) override;
  // The window's messages come through the host's message loop: none wait here.
  void ProcessEvents() override {}
  // The client draws the text field over its pixels.
  bool HasTextEntry() const override { return false; }
  void TakeKeyboard(bool take) override;
  int EventFd() const override { return -1; }
  bool HasOwnTimer() const override { return true; }
  std::uintptr_t NativeId() const override { return reinterpret_cast<std::uintptr_t>(mWindow); }

  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
  // Copies the client's pixels to dc, the window's or one it is printed into.
  void PaintInto(HDC dc);
  void Press(int x, int y, WPARAM keys, bool left, bool isDouble);
  void Release(int x, int y, WPARAM keys, bool left);
  void Key(WPARAM virtualKey, bool down);

  IWindowClient* mClient;
  int mWidth;
  int mHeight;
  HWND mWindow = nullptr;
  bool mWindowGone = false; // destroyed with the host's window
  bool mClassHeld = false;
  bool mHasKeyboard = false;
  HWND mFocusBefore = nullptr;
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (window) return window->Handle(hwnd, message, wParam, lParam);
  } catch (...) {
    // Nothing reaches the host's message loop; the message counts as handled.
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool Win32Window::Create(HWND parent) {
  if (!IsWindow(parent) || !AcquireClass()) return false;
  mClassHeld = true;
  mWindow = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                            mWidth, mHeight, parent, nullptr, gClassInstance, this);
  if (!mWindow) return false;
  if (!SetTimer(mWindow, kTimerId, kTimerMs, nullptr)) return false;
  Show(IRECT(0, 0, mWidth, mHeight));
  return true;
}

Win32Window::~Win32Window() {
  if (mWindow && !mWindowGone) {
    if (mHasKeyboard) TakeKeyboard(false);
    if (GetCapture() == mWindow) ReleaseCapture();
    KillTimer(mWindow, kTimerId);
    // No message reaches this object once it is going.
    SetWindowLongPtrA(mWindow, GWLP_USERDATA, 0);
    DestroyWindow(mWindow);
  }
  if (mClassHeld) ReleaseClass();
}

void Win32Window::Show(const IRECT& area) {
  const IRECT r = area.Intersect(IRECT(0, 0, mWidth, mHeight));
  if (r.Empty() || !mWindow || mWindowGone) return;
  const RECT rect{r.L, r.T, r.R, r.B};
  InvalidateRect(mWindow, &rect, FALSE);
  UpdateWindow(mWindow);
}

void Win32Window::PaintInto(HDC dc) {
  const WindowPixels src = mClient->GetWindowPixels();
  if (src.mBits && src.mWidth > 0 && src.mHeight > 0 && src.mRowSpan >= src.mWidth) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = src.mRowSpan;
    info.bmiHeader.biHeight = -src.mHeight; // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32; // 0xAARRGGBB words are blue, green, red, unused bytes
    info.bmiHeader.biCompression = BI_RGB;
    // The whole picture; the paint's clip keeps to the area asked for.
    StretchDIBits(dc, 0, 0, src.mWidth, src.mHeight, 0, 0, src.mWidth, src.mHeight, src.mBits,
                  &info, DIB_RGB_COLORS, SRCCOPY);
  }
}

void Win32Window::Press(int x, int y, WPARAM keys, bool left, bool isDouble) {
  // Drags follow the pointer outside the window while the button is held.
  if (GetCapture() != mWindow) SetCapture(mWindow);
  IMouseMod mod = ModifiersOf(keys);
  mod.L = left;
  mod.R = !left;
  if (isDouble)
    mClient->OnWindowMouseDblClick(x, y, mod);
  else
    mClient->OnWindowMouseDown(x, y, mod);
}

void Win32Window::Release(int x, int y, WPARAM keys, bool left) {
  const WPARAM others = left ? MK_RBUTTON : MK_LBUTTON;
  if (!(keys & others) && GetCapture() == mWindow) ReleaseCapture();
  IMouseMod mod = ModifiersOf(keys);
  mod.L = left;
  mod.R = !left;
  mClient->OnWindowMouseUp(x, y, mod);
}

void Win32Window::Key(WPARAM virtualKey, bool down) {
  WindowKeyEvent key;
  key.mKey = KeyOf(virtualKey);
  if (key.mKey == EWindowKey::kNone) return; // characters come as WM_CHAR
  key.mShift = GetKeyState(VK_SHIFT) < 0;
  key.mCtrl = GetKeyState(VK_CONTROL) < 0;
  key.mAlt = AltHeld();
  mClient->OnWindowKey(key, down);
}

// hwnd: the window, also while CreateWindowExA has not yet answered with it.
LRESULT Win32Window::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!mWindow) mWindow = hwnd;
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  switch (message) {
  case WM_PAINT: {
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(hwnd, &ps)) {
      PaintInto(dc);
      EndPaint(hwnd, &ps);
    }
    return 0;
  }
  case WM_PRINTCLIENT:
    PaintInto(reinterpret_cast<HDC>(wParam));
    return 0;
  case WM_NCDESTROY:
    // The host destroyed its window, and ours with it, before it closed the editor.
    mWindowGone = true;
    return 0;
  case WM_ERASEBKGND:
    return 1; // the paint covers every pixel
  case WM_TIMER:
    if (wParam == kTimerId) mClient->OnWindowTimer();
    return 0;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
    Press(x, y, wParam, message == WM_LBUTTONDOWN, false);
    return 0;
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDBLCLK:
    Press(x, y, wParam, message == WM_LBUTTONDBLCLK, true);
    return 0;
  case WM_LBUTTONUP:
  case WM_RBUTTONUP:
    Release(x, y, wParam, message == WM_LBUTTONUP);
    return 0;
  case WM_MOUSEMOVE:
    if (wParam & (MK_LBUTTON | MK_RBUTTON)) mClient->OnWindowMouseDrag(x, y, ModifiersOf(wParam));
    return 0;
  case WM_MOUSEWHEEL: {
    // Whole notches only; the position comes in screen coordinates.
    const int d = GET_WHEEL_DELTA_WPARAM(wParam) / kWheelNotch;
    POINT p{x, y};
    if (d != 0 && ScreenToClient(mWindow, &p))
      mClient->OnWindowMouseWheel(p.x, p.y, ModifiersOf(GET_KEYSTATE_WPARAM(wParam)), d);
    return 0;
  }
  case WM_GETDLGCODE:
    return DLGC_WANTALLKEYS | DLGC_WANTCHARS;
  case WM_KEYDOWN:
  case WM_KEYUP:
    Key(wParam, message == WM_KEYDOWN);
    return 0;
  case WM_CHAR:
    // Control characters (Enter, Escape, Backspace, Tab) came as their keys.
    if (wParam >= 0x20 && wParam != 0x7F) {
      WindowKeyEvent key;
      key.mKey = EWindowKey::kCharacter;
      key.mChar = static_cast<char32_t>(wParam);
      key.mShift = GetKeyState(VK_SHIFT) < 0;
      key.mCtrl = GetKeyState(VK_CONTROL) < 0;
      key.mAlt = AltHeld();
      mClient->OnWindowKey(key, true);
    }
    return 0;
  default:
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void Win32Window::TakeKeyboard(bool take) {
  if (!mWindow || mWindowGone || take == mHasKeyboard) return;
  if (take) {
    mFocusBefore = SetFocus(mWindow);
    mHasKeyboard = true;
  } else {
    // Given back only when nobody else took it meanwhile.
    if (GetFocus() == mWindow && mFocusBefore && IsWindow(mFocusBefore)) SetFocus(mFocusBefore);
    mHasKeyboard = false;
  }
}

} // namespace

std::unique_ptr<IPlatformWindow> OpenWin32Window(std::uintptr_t parent, int w, int h,
                                                 IWindowClient* client) {
  if (!parent || !client || w <= 0 || h <= 0) return nullptr;
  auto window = std::make_unique<Win32Window>(client, w, h);
  if (!window->Create(reinterpret_cast<HWND>(parent))) return nullptr;
  return window;
}
