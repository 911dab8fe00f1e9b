#include "framework/platform/win32/Win32Window.h"

#include "framework/platform/win32/ModuleInstance.h"

#include <windows.h>
#include <windowsx.h>

#include <mutex>
#include <string>

namespace {

// The window's own timer: the surface's redraw pass and committed text entries come on its ticks.
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTimerMs = 40;
constexpr int kWheelNotch = WHEEL_DELTA;
// The committed text of an entry field is read back through a buffer of this many bytes (the
// field holds a few characters).
constexpr int kEntryTextBytes = 32;

// The window class is the module's own; it goes when the last window goes, so that a module
// unloaded and loaded again registers it anew with its new window procedure.
std::mutex gClassMutex;
int gWindows = 0;
HINSTANCE gClassInstance = nullptr;

// A class belongs to the module that registers it: two modules of the plug-in in one process
// each have their own by this name.
constexpr const char* kClassName = "OrvantaTresselEditorWindow";

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EntryFieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

std::wstring WideOf(const std::string& utf8) {
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(n > 0 ? static_cast<std::size_t>(n) : 0u, L'\0');
  if (n > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

// The field's alignment from the style's.
DWORD AlignmentOf(const IText& style) {
  switch (style.mAlign) {
  case IText::kAlignNear:
    return ES_LEFT;
  case IText::kAlignFar:
    return ES_RIGHT;
  default:
    return ES_CENTER;
  }
}

bool AcquireClass() {
  std::lock_guard<std::mutex> lock(gClassMutex);
  if (gWindows == 0) {
    gClassInstance = ThisModule();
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

// The modifiers of a press or release of one button (the left one, or else the right one): that
// button alone, with the keys held.
IMouseMod ButtonModifiers(WPARAM keys, bool left) {
  IMouseMod mod = ModifiersOf(keys);
  mod.L = left;
  mod.R = !left;
  return mod;
}

// A key event of the kind, with the modifiers held now.
WindowKeyEvent KeyEvent(EWindowKey kind, char32_t c = 0) {
  WindowKeyEvent key;
  key.mKey = kind;
  key.mChar = c;
  key.mShift = GetKeyState(VK_SHIFT) < 0;
  key.mCtrl = GetKeyState(VK_CONTROL) < 0;
  key.mAlt = AltHeld();
  return key;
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
  // A one-line edit control over the box (EntryFieldProc).
  bool HasTextEntry() const override { return true; }
  void OpenTextEntry(ITextEntryReceiver* receiver, const TextEntryRequest& request) override;
  void CloseTextEntry(ITextEntryReceiver* receiver) override;
  void TakeKeyboard(bool take) override;
  int EventFd() const override { return -1; }
  bool HasOwnTimer() const override { return true; }
  std::uintptr_t NativeId() const override { return reinterpret_cast<std::uintptr_t>(mWindow); }

  LRESULT Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleEntryField(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
  // Where the entry field stands: open, or ended (its outcome waiting for the next tick).
  enum class EEntry { kNone, kOpen, kCommitted, kCancelled };
  // The first outcome of an open field holds.
  void EndEntry(EEntry outcome) {
    if (mEntry == EEntry::kOpen) mEntry = outcome;
  }
  // Hands an ended field's outcome to its receiver (on a timer tick or a press elsewhere).
  void FinishEntry();
  // Takes the field away without a word to its receiver.
  void DestroyEntry();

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
  // The text entry's edit control, its font, the edit class's own procedure and the receiver.
  HWND mEntryField = nullptr;
  HFONT mEntryFont = nullptr;
  WNDPROC mEntryFieldBase = nullptr;
  ITextEntryReceiver* mEntryReceiver = nullptr;
  EEntry mEntry = EEntry::kNone;
  HWND mFocusBeforeEntry = nullptr;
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

LRESULT CALLBACK EntryFieldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  try {
    if (window) return window->HandleEntryField(hwnd, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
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
  DestroyEntry();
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
  // A press elsewhere in the editor cancels an open field at once, so that the press may open
  // another one.
  if (mEntry == EEntry::kOpen) {
    EndEntry(EEntry::kCancelled);
    FinishEntry();
  }
  // Drags follow the pointer outside the window while the button is held.
  if (GetCapture() != mWindow) SetCapture(mWindow);
  const IMouseMod mod = ButtonModifiers(keys, left);
  if (isDouble)
    mClient->OnWindowMouseDblClick(x, y, mod);
  else
    mClient->OnWindowMouseDown(x, y, mod);
}

void Win32Window::Release(int x, int y, WPARAM keys, bool left) {
  const WPARAM others = left ? MK_RBUTTON : MK_LBUTTON;
  if (!(keys & others) && GetCapture() == mWindow) ReleaseCapture();
  const IMouseMod mod = ButtonModifiers(keys, left);
  mClient->OnWindowMouseUp(x, y, mod);
}

void Win32Window::Key(WPARAM virtualKey, bool down) {
  const EWindowKey kind = KeyOf(virtualKey);
  if (kind == EWindowKey::kNone) return; // characters come as WM_CHAR
  mClient->OnWindowKey(KeyEvent(kind), down);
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
    if (wParam == kTimerId) {
      if (mEntry == EEntry::kCommitted || mEntry == EEntry::kCancelled) FinishEntry();
      mClient->OnWindowTimer();
    }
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
    // Control characters (Enter, Escape, Backspace, Tab) came as key messages; none is typed.
    if (wParam >= 0x20 && wParam != 0x7F)
      mClient->OnWindowKey(KeyEvent(EWindowKey::kCharacter, static_cast<char32_t>(wParam)), true);
    return 0;
  default:
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

void Win32Window::OpenTextEntry(ITextEntryReceiver* receiver, const TextEntryRequest& request) {
  if (!receiver) return;
  if (mEntryField || !mWindow || mWindowGone) {
    receiver->OnTextEntryCancelled(); // one field at a time
    return;
  }
  const IRECT& r = request.mRect;
  const std::wstring text = WideOf(request.mText);
  mEntryField =
      CreateWindowExW(0, L"EDIT", text.c_str(),
                      WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | AlignmentOf(request.mStyle), r.L,
                      r.T, r.W(), r.H(), mWindow, nullptr, gClassInstance, nullptr);
  if (!mEntryField) {
    receiver->OnTextEntryCancelled();
    return;
  }
  const IText& style = request.mStyle;
  mEntryFont = CreateFontA(
      -style.mSize, 0, 0, 0, style.mStyle == IText::kStyleBold ? FW_BOLD : FW_NORMAL,
      style.mStyle == IText::kStyleItalic, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, style.mFont);
  if (mEntryFont) SendMessageW(mEntryField, WM_SETFONT, reinterpret_cast<WPARAM>(mEntryFont), 0);
  // The limit holds for typing and pasting alike.
  if (request.mMaxLength > 0)
    SendMessageW(mEntryField, EM_SETLIMITTEXT, static_cast<WPARAM>(request.mMaxLength), 0);
  SendMessageW(mEntryField, EM_SETSEL, 0, -1);
  SetWindowLongPtrW(mEntryField, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  mEntryFieldBase = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(mEntryField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EntryFieldProc)));
  mEntryReceiver = receiver;
  mEntry = EEntry::kOpen;
  mFocusBeforeEntry = SetFocus(mEntryField);
}

void Win32Window::CloseTextEntry(ITextEntryReceiver* receiver) {
  if (receiver && receiver == mEntryReceiver) DestroyEntry();
}

LRESULT Win32Window::HandleEntryField(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_GETDLGCODE:
    // Enter and Escape reach the field, not a dialog the host may have put the editor in.
    return DLGC_WANTALLKEYS | CallWindowProcW(mEntryFieldBase, hwnd, message, wParam, lParam);
  case WM_KEYDOWN:
    if (wParam == VK_RETURN) {
      EndEntry(EEntry::kCommitted);
      return 0;
    }
    if (wParam == VK_ESCAPE) {
      EndEntry(EEntry::kCancelled);
      return 0;
    }
    break;
  case WM_CHAR:
    // Enter and Escape ended the entry as keys; as characters they would only beep.
    if (wParam == '\r' || wParam == '\n' || wParam == 0x1B) return 0;
    if (mEntry != EEntry::kOpen) return 0; // nothing more is typed into an ended field
    break;
  case WM_KILLFOCUS:
    // Leaving the field commits it.
    EndEntry(EEntry::kCommitted);
    break;
  default:
    break;
  }
  return CallWindowProcW(mEntryFieldBase, hwnd, message, wParam, lParam);
}

void Win32Window::FinishEntry() {
  ITextEntryReceiver* receiver = mEntryReceiver;
  const bool committed = mEntry == EEntry::kCommitted;
  char text[kEntryTextBytes] = {};
  if (committed && mEntryField) {
    wchar_t wide[kEntryTextBytes] = {};
    const int n = GetWindowTextW(mEntryField, wide, kEntryTextBytes);
    if (n > 0 &&
        WideCharToMultiByte(CP_UTF8, 0, wide, n, text, kEntryTextBytes - 1, nullptr, nullptr) <= 0)
      text[0] = '\0';
  }
  DestroyEntry();
  if (!receiver) return;
  if (committed)
    receiver->OnTextEntryCommitted(text);
  else
    receiver->OnTextEntryCancelled();
}

void Win32Window::DestroyEntry() {
  if (mEntryField && !mWindowGone) {
    // The edit class's own procedure again: nothing of its going reaches this object.
    SetWindowLongPtrW(mEntryField, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mEntryFieldBase));
    if (GetFocus() == mEntryField)
      SetFocus(mFocusBeforeEntry && IsWindow(mFocusBeforeEntry) ? mFocusBeforeEntry : mWindow);
    DestroyWindow(mEntryField);
  }
  if (mEntryFont) DeleteObject(mEntryFont);
  mEntryField = nullptr;
  mEntryFont = nullptr;
  mEntryFieldBase = nullptr;
  mEntryReceiver = nullptr;
  mEntry = EEntry::kNone;
  mFocusBeforeEntry = nullptr;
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
