#include "framework/platform/linux/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// XEmbed: the version we speak, the message that tells a client it was embedded.
constexpr long kXEmbedVersion = 1;
constexpr long kXEmbedEmbeddedNotify = 0;

// A second press within this time (milliseconds) and distance (pixels, each way) of the first
// is a double click, unless the desktop says otherwise (its settings manager's
// Net/DoubleClickTime, else the multiClickTime resource).
constexpr unsigned long kDefaultDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;

// Xlib reports a failed request to one error handler for the whole process, whose default ends
// the process. The windows' own connections get a handler that notes the failure instead (a
// host may destroy its parent window, and ours with it, before it closes the editor); errors
// on any other connection go on to the handler that was there before.
std::mutex gErrorMutex;
std::vector<Display*> gOurDisplays;
XErrorHandler gPreviousHandler = nullptr;
int gLastError = 0;

int OnXError(Display* display, XErrorEvent* error) {
  XErrorHandler previous = nullptr;
  {
    std::lock_guard<std::mutex> lock(gErrorMutex);
    if (std::find(gOurDisplays.begin(), gOurDisplays.end(), display) != gOurDisplays.end()) {
      gLastError = error->error_code;
      return 0;
    }
    previous = gPreviousHandler;
  }
  return previous ? previous(display, error) : 0;
}

void AdoptDisplay(Display* display) {
  std::lock_guard<std::mutex> lock(gErrorMutex);
  gOurDisplays.push_back(display);
  XErrorHandler before = XSetErrorHandler(&OnXError);
  if (before != &OnXError) gPreviousHandler = before;
}

void ReleaseDisplay(Display* display) {
  std::lock_guard<std::mutex> lock(gErrorMutex);
  gOurDisplays.erase(std::remove(gOurDisplays.begin(), gOurDisplays.end(), display),
                     gOurDisplays.end());
}

// Runs the requests made so far on display and tells whether any of them failed.
bool RequestsFailed(Display* display) {
  {
    std::lock_guard<std::mutex> lock(gErrorMutex);
    gLastError = 0;
  }
  XSync(display, False);
  std::lock_guard<std::mutex> lock(gErrorMutex);
  return gLastError != 0;
}

// The lowest bit a mask covers and how many bits it has.
void MaskShape(unsigned long mask, int& shift, int& bits) {
  shift = 0;
  bits = 0;
  if (!mask) return;
  while (!(mask & 1ul)) {
    mask >>= 1;
    ++shift;
  }
  while (mask & 1ul) {
    mask >>= 1;
    ++bits;
  }
}

unsigned long PlaceChannel(unsigned value8, int shift, int bits) {
  const unsigned long v = bits >= 8 ? (static_cast<unsigned long>(value8) << (bits - 8))
                                    : (static_cast<unsigned long>(value8) >> (8 - bits));
  return v << shift;
}

IMouseMod ModifiersOf(unsigned state) {
  IMouseMod mod;
  mod.L = (state & Button1Mask) != 0;
  mod.R = (state & Button3Mask) != 0;
  mod.S = (state & ShiftMask) != 0;
  mod.C = (state & ControlMask) != 0;
  mod.A = (state & Mod1Mask) != 0;
  return mod;
}

// Reads a CARD16 or CARD32 of an XSETTINGS block in the block's byte order.
std::uint32_t ReadCard(const unsigned char* p, int bytes, bool msbFirst) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i)
    v |= static_cast<std::uint32_t>(p[msbFirst ? i : bytes - 1 - i]) << (8 * (bytes - 1 - i));
  return v;
}

// The integer setting name of an XSETTINGS block (the desktop's settings manager publishes its
// settings so), read with bounds everywhere; false when the block holds none by that name.
bool FindXSetting(const unsigned char* data, size_t size, const char* name, long& value) {
  auto pad4 = [](size_t n) { return (n + 3) & ~static_cast<size_t>(3); };
  if (size < 12) return false;
  const bool msb = data[0] != 0;
  const std::uint32_t count = ReadCard(data + 8, 4, msb);
  size_t at = 12;
  const size_t nameLength = std::strlen(name);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (size - at < 4) return false;
    const unsigned type = data[at];
    const size_t length = ReadCard(data + at + 2, 2, msb);
    at += 4;
    if (size - at < pad4(length) + 4) return false;
    const bool match = length == nameLength && std::memcmp(data + at, name, length) == 0;
    at += pad4(length) + 4; // the name and the serial of its last change
    size_t valueSize = 0;
    if (type == 0) {
      valueSize = 4;
    } else if (type == 1) {
      if (size - at < 4) return false;
      valueSize = 4 + pad4(ReadCard(data + at, 4, msb));
    } else if (type == 2) {
      valueSize = 8;
    } else {
      return false;
    }
    if (size - at < valueSize) return false;
    if (match && type == 0) {
      value = static_cast<std::int32_t>(ReadCard(data + at, 4, msb));
      return true;
    }
    at += valueSize;
  }
  return false;
}

// The integer setting of the screen's settings manager, if there is one that has it.
bool DesktopSetting(Display* display, const char* name, long& value) {
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(display));
  const Window owner = XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
  if (owner == None) return false;
  const Atom property = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // The manager may go away meanwhile: a failed request reads as no setting.
  const bool got = XGetWindowProperty(display, owner, property, 0, 65536, False, property, &type,
                                      &format, &items, &after, &data) == Success;
  bool found = false;
  if (got && data && format == 8) found = FindXSetting(data, items, name, value);
  if (data) XFree(data);
  return found;
}

unsigned long DesktopDoubleClickMs(Display* display) {
  long setting = 0;
  if (DesktopSetting(display, "Net/DoubleClickTime", setting) && setting > 0 && setting < 10000)
    return static_cast<unsigned long>(setting);
  const char* value = XGetDefault(display, "*", "multiClickTime");
  if (value) {
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (end != value && ms > 0 && ms < 10000) return static_cast<unsigned long>(ms);
  }
  return kDefaultDoubleClickMs;
}

class X11Window;

// The windows handing out events (ProcessEvents) right now, with the thread each does it on,
// innermost last. (Not a thread_local: a module with thread-local storage that a host unloads
// leaves the threads' storage tables pointing at nothing.)
struct Delivering {
  std::thread::id thread;
  X11Window* window;
};
std::mutex gDeliveringMutex;
std::vector<Delivering> gDelivering;

void BeginDelivering(X11Window* w) {
  std::lock_guard<std::mutex> lock(gDeliveringMutex);
  gDelivering.push_back({std::this_thread::get_id(), w});
}

// Ends the innermost delivery of w.
void EndDelivering(X11Window* w) {
  std::lock_guard<std::mutex> lock(gDeliveringMutex);
  for (auto it = gDelivering.end(); it != gDelivering.begin();) {
    --it;
    if (it->window == w) {
      gDelivering.erase(it);
      return;
    }
  }
}

// The window delivering events on this thread, innermost, or null.
X11Window* DeliveringOnThisThread() {
  std::lock_guard<std::mutex> lock(gDeliveringMutex);
  const std::thread::id self = std::this_thread::get_id();
  for (auto it = gDelivering.rbegin(); it != gDelivering.rend(); ++it)
    if (it->thread == self) return it->window;
  return nullptr;
}

class X11Window final : public IPlatformWindow {
public:
  X11Window(Display* display, IWindowClient* client, int w, int h)
      : mDisplay(display), mClient(client), mWidth(w), mHeight(h) {}
  ~X11Window() override;

  bool Create(Window parent);

  void Show(const IRECT& area) override;
  void ProcessEvents() override;
  // The client draws the text field: X has none to lay over it.
  bool HasTextEntry() const override { return false; }
  void OpenTextEntry(ITextEntryReceiver* receiver, const TextEntryRequest&) override {
    if (receiver) receiver->OnTextEntryCancelled();
  }
  void CloseTextEntry(ITextEntryReceiver*) override {}
  void TakeKeyboard(bool take) override;
  int EventFd() const override { return ConnectionNumber(mDisplay); }
  bool HasOwnTimer() const override { return false; } // the host's run loop or idle call ticks
  std::uintptr_t NativeId() const override { return mWindow; }
  // Lets go of the pointer grab (before a dialog).
  void ReleasePointer();

private:
  bool CreateImage(Visual* visual, int depth);
  bool CreateSharedImage(Visual* visual, int depth);
  void DestroyImage();
  void CopyToImage(const IRECT& area);
  void Handle(XEvent& event);
  void OnButtonPress(const XButtonEvent& e);
  void OnButtonRelease(const XButtonEvent& e);
  void OnKey(XKeyEvent& e, bool down);

  Display* mDisplay;
  IWindowClient* mClient;
  int mWidth;
  int mHeight;
  Window mWindow = 0;
  bool mWindowAlive = false;
  GC mGC = nullptr;
  XImage* mImage = nullptr;
  std::vector<char> mImageBytes; // the image's pixels when they are not shared
  XShmSegmentInfo mShm{};
  bool mShared = false;
  int mRedShift = 0, mRedBits = 0, mGreenShift = 0, mGreenBits = 0, mBlueShift = 0, mBlueBits = 0;
  bool mDirectPixels = false; // the image takes our pixels as they are
  Atom mXEmbed = 0;
  IRECT mExposed;

  // Double clicks and the pointer grab.
  unsigned long mDoubleClickMs = kDefaultDoubleClickMs;
  unsigned mLastButton = 0;
  Time mLastPressTime = 0;
  int mLastPressX = 0, mLastPressY = 0;
  bool mLastPressWasDouble = false;
  bool mGrabbed = false;

  // The keyboard focus before TakeKeyboard took it.
  bool mHasKeyboard = false;
  Window mFocusBefore = 0;
  int mRevertBefore = RevertToParent;
};

bool X11Window::Create(Window parent) {
  mDoubleClickMs = DesktopDoubleClickMs(mDisplay);
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                          KeyPressMask | KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
  attributes.background_pixmap = None;
  mWindow = XCreateWindow(mDisplay, parent, 0, 0, static_cast<unsigned>(mWidth),
                          static_cast<unsigned>(mHeight), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWEventMask | CWBackPixmap, &attributes);
  if (RequestsFailed(mDisplay)) {
    mWindow = 0;
    return false;
  }
  mWindowAlive = true;

  // XEmbed information: our version, not asking the embedder to map us (we map ourselves).
  mXEmbed = XInternAtom(mDisplay, "_XEMBED", False);
  const Atom info = XInternAtom(mDisplay, "_XEMBED_INFO", False);
  const long infoValues[2] = {kXEmbedVersion, 0};
  XChangeProperty(mDisplay, mWindow, info, info, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(infoValues), 2);

  XWindowAttributes shape{};
  if (!XGetWindowAttributes(mDisplay, mWindow, &shape)) return false;
  if (!CreateImage(shape.visual, shape.depth)) return false;
  mGC = XCreateGC(mDisplay, mWindow, 0, nullptr);
  XMapWindow(mDisplay, mWindow);
  Show(IRECT(0, 0, mWidth, mHeight));
  return !RequestsFailed(mDisplay);
}

X11Window::~X11Window() {
  {
    // Nothing may name the window as delivering once it is gone.
    std::lock_guard<std::mutex> lock(gDeliveringMutex);
    gDelivering.erase(std::remove_if(gDelivering.begin(), gDelivering.end(),
                                     [this](const Delivering& d) { return d.window == this; }),
                      gDelivering.end());
  }
  if (mHasKeyboard) TakeKeyboard(false);
  if (mGrabbed) XUngrabPointer(mDisplay, CurrentTime);
  DestroyImage();
  if (mGC) XFreeGC(mDisplay, mGC);
  if (mWindow && mWindowAlive) XDestroyWindow(mDisplay, mWindow);
  XSync(mDisplay, False);
  ReleaseDisplay(mDisplay);
  XCloseDisplay(mDisplay);
}

bool X11Window::CreateImage(Visual* visual, int depth) {
  MaskShape(visual->red_mask, mRedShift, mRedBits);
  MaskShape(visual->green_mask, mGreenShift, mGreenBits);
  MaskShape(visual->blue_mask, mBlueShift, mBlueBits);
  if (visual->c_class != TrueColor || !mRedBits || !mGreenBits || !mBlueBits) return false;
  if (!CreateSharedImage(visual, depth)) {
    mImage = XCreateImage(mDisplay, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                          static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight), 32, 0);
    if (!mImage) return false;
    mImageBytes.assign(static_cast<size_t>(mImage->bytes_per_line) * static_cast<size_t>(mHeight),
                       0);
    mImage->data = mImageBytes.data();
  }
  mDirectPixels = mImage->bits_per_pixel == 32 && mImage->byte_order == LSBFirst &&
                  visual->red_mask == 0xFF0000ul && visual->green_mask == 0xFF00ul &&
                  visual->blue_mask == 0xFFul;
  return true;
}

bool X11Window::CreateSharedImage(Visual* visual, int depth) {
  if (!XShmQueryExtension(mDisplay)) return false;
  mImage = XShmCreateImage(mDisplay, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &mShm,
                           static_cast<unsigned>(mWidth), static_cast<unsigned>(mHeight));
  if (!mImage) return false;
  const size_t bytes = static_cast<size_t>(mImage->bytes_per_line) * static_cast<size_t>(mHeight);
  mShm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (mShm.shmid >= 0) {
    void* at = shmat(mShm.shmid, nullptr, 0);
    mShm.shmaddr = at == reinterpret_cast<void*>(-1) ? nullptr : static_cast<char*>(at);
  }
  if (mShm.shmaddr) {
    mImage->data = mShm.shmaddr;
    mShm.readOnly = False;
    // A server on another machine refuses the segment: then the pixels go through the
    // connection.
    XShmAttach(mDisplay, &mShm);
    mShared = !RequestsFailed(mDisplay);
  }
  // Marked for removal now, so that it goes when the last one detaches, whatever happens.
  if (mShm.shmid >= 0) shmctl(mShm.shmid, IPC_RMID, nullptr);
  if (!mShared) {
    if (mShm.shmaddr) shmdt(mShm.shmaddr);
    mImage->data = nullptr;
    XDestroyImage(mImage);
    mImage = nullptr;
    mShm = XShmSegmentInfo{};
  }
  return mShared;
}

void X11Window::DestroyImage() {
  if (!mImage) return;
  if (mShared) {
    XShmDetach(mDisplay, &mShm);
    XSync(mDisplay, False);
    shmdt(mShm.shmaddr);
  }
  mImage->data = nullptr; // the bytes are ours (or the segment's), not Xlib's
  XDestroyImage(mImage);
  mImage = nullptr;
}

void X11Window::CopyToImage(const IRECT& r) {
  const WindowPixels src = mClient->GetWindowPixels();
  if (!src.mBits) return;
  const int right = std::min(r.R, src.mWidth), bottom = std::min(r.B, src.mHeight);
  for (int y = r.T; y < bottom; ++y) {
    const std::uint32_t* in =
        src.mBits + static_cast<size_t>(y) * static_cast<size_t>(src.mRowSpan);
    if (mDirectPixels) {
      auto* out = reinterpret_cast<std::uint32_t*>(
          mImage->data + static_cast<size_t>(y) * static_cast<size_t>(mImage->bytes_per_line));
      for (int x = r.L; x < right; ++x)
        out[x] = in[x] | 0xFF000000u;
      continue;
    }
    for (int x = r.L; x < right; ++x) {
      const std::uint32_t p = in[x];
      const unsigned long v = PlaceChannel((p >> 16) & 0xFFu, mRedShift, mRedBits) |
                              PlaceChannel((p >> 8) & 0xFFu, mGreenShift, mGreenBits) |
                              PlaceChannel(p & 0xFFu, mBlueShift, mBlueBits);
      XPutPixel(mImage, x, y, v);
    }
  }
}

void X11Window::Show(const IRECT& area) {
  const IRECT r = area.Intersect(IRECT(0, 0, mWidth, mHeight));
  if (r.Empty() || !mImage || !mWindowAlive) return;
  CopyToImage(r);
  const auto w = static_cast<unsigned>(r.W()), h = static_cast<unsigned>(r.H());
  if (mShared) {
    XShmPutImage(mDisplay, mWindow, mGC, mImage, r.L, r.T, r.L, r.T, w, h, False);
    // The server reads the segment later: wait for it, so that the next copy cannot tear.
    XSync(mDisplay, False);
  } else {
    XPutImage(mDisplay, mWindow, mGC, mImage, r.L, r.T, r.L, r.T, w, h);
    XFlush(mDisplay);
  }
}

void X11Window::ProcessEvents() {
  BeginDelivering(this);
  while (XPending(mDisplay) > 0) {
    XEvent event;
    XNextEvent(mDisplay, &event);
    Handle(event);
  }
  EndDelivering(this);
  if (!mExposed.Empty()) {
    const IRECT exposed = mExposed;
    mExposed = IRECT();
    Show(exposed);
  }
  XFlush(mDisplay);
}

void X11Window::Handle(XEvent& event) {
  switch (event.type) {
  case Expose: {
    const XExposeEvent& e = event.xexpose;
    const IRECT r(e.x, e.y, e.x + e.width, e.y + e.height);
    mExposed = mExposed.Union(r);
    break;
  }
  case ButtonPress:
    OnButtonPress(event.xbutton);
    break;
  case ButtonRelease:
    OnButtonRelease(event.xbutton);
    break;
  case MotionNotify: {
    // Only the newest position of a run of motions matters: the run is the window's motions
    // queued right behind this one, up to any other event (a release ends a drag there).
    while (XPending(mDisplay) > 0) {
      XEvent next;
      XPeekEvent(mDisplay, &next);
      if (next.type != MotionNotify || next.xmotion.window != mWindow) break;
      XNextEvent(mDisplay, &event);
    }
    const XMotionEvent& e = event.xmotion;
    if (e.state & (Button1Mask | Button3Mask))
      mClient->OnWindowMouseDrag(e.x, e.y, ModifiersOf(e.state));
    break;
  }
  case KeyPress:
    OnKey(event.xkey, true);
    break;
  case KeyRelease:
    OnKey(event.xkey, false);
    break;
  case ClientMessage:
    if (event.xclient.message_type == mXEmbed && event.xclient.format == 32 &&
        event.xclient.data.l[1] == kXEmbedEmbeddedNotify)
      XMapWindow(mDisplay, mWindow);
    break;
  case DestroyNotify:
    if (event.xdestroywindow.window == mWindow) mWindowAlive = false;
    break;
  default:
    break;
  }
}

void X11Window::OnButtonPress(const XButtonEvent& e) {
  IMouseMod mod = ModifiersOf(e.state);
  if (e.button == Button4 || e.button == Button5) {
    mClient->OnWindowMouseWheel(e.x, e.y, mod, e.button == Button4 ? 1 : -1);
    return;
  }
  if (e.button != Button1 && e.button != Button3) return;
  mod.L = e.button == Button1;
  mod.R = e.button == Button3;
  if (!mGrabbed) {
    // Drags follow the pointer outside the window while the button is held.
    mGrabbed = XGrabPointer(mDisplay, mWindow, False,
                            ButtonPressMask | ButtonReleaseMask | ButtonMotionMask, GrabModeAsync,
                            GrabModeAsync, None, None, e.time) == GrabSuccess;
  }
  const bool isDouble = !mLastPressWasDouble && e.button == mLastButton &&
                        e.time - mLastPressTime <= mDoubleClickMs &&
                        std::abs(e.x - mLastPressX) <= kDoubleClickDistance &&
                        std::abs(e.y - mLastPressY) <= kDoubleClickDistance;
  mLastButton = e.button;
  mLastPressTime = e.time;
  mLastPressX = e.x;
  mLastPressY = e.y;
  mLastPressWasDouble = isDouble;
  if (isDouble)
    mClient->OnWindowMouseDblClick(e.x, e.y, mod);
  else
    mClient->OnWindowMouseDown(e.x, e.y, mod);
}

void X11Window::OnButtonRelease(const XButtonEvent& e) {
  if (e.button != Button1 && e.button != Button3) return;
  IMouseMod mod = ModifiersOf(e.state);
  mod.L = e.button == Button1;
  mod.R = e.button == Button3;
  const unsigned others = (e.button == Button1 ? Button3Mask : Button1Mask);
  if (mGrabbed && !(e.state & others)) {
    XUngrabPointer(mDisplay, e.time);
    mGrabbed = false;
  }
  mClient->OnWindowMouseUp(e.x, e.y, mod);
}

void X11Window::OnKey(XKeyEvent& e, bool down) {
  mLastButton = 0; // typing between two presses makes them no double click
  char text[8] = {};
  KeySym sym = NoSymbol;
  const int n = XLookupString(&e, text, sizeof(text), &sym, nullptr);
  WindowKeyEvent key;
  key.mShift = (e.state & ShiftMask) != 0;
  key.mCtrl = (e.state & ControlMask) != 0;
  key.mAlt = (e.state & Mod1Mask) != 0;
  switch (sym) {
  case XK_Return:
  case XK_KP_Enter:
    key.mKey = EWindowKey::kEnter;
    break;
  case XK_Escape:
    key.mKey = EWindowKey::kEscape;
    break;
  case XK_BackSpace:
    key.mKey = EWindowKey::kBackspace;
    break;
  case XK_Delete:
  case XK_KP_Delete:
    key.mKey = EWindowKey::kDelete;
    break;
  case XK_Left:
  case XK_KP_Left:
    key.mKey = EWindowKey::kLeft;
    break;
  case XK_Right:
  case XK_KP_Right:
    key.mKey = EWindowKey::kRight;
    break;
  case XK_Home:
  case XK_KP_Home:
    key.mKey = EWindowKey::kHome;
    break;
  case XK_End:
  case XK_KP_End:
    key.mKey = EWindowKey::kEnd;
    break;
  default:
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) {
      key.mChar = static_cast<char32_t>(sym); // Latin-1 key symbols are their characters
    } else if ((sym & 0xFF000000ul) == 0x01000000ul) {
      key.mChar = static_cast<char32_t>(sym & 0x00FFFFFFul);
    } else if (n == 1 && static_cast<unsigned char>(text[0]) >= 0x20) {
      key.mChar = static_cast<unsigned char>(text[0]); // e.g. the keypad's digits
    }
    if (key.mChar) key.mKey = EWindowKey::kCharacter;
    break;
  }
  if (key.mKey != EWindowKey::kNone) mClient->OnWindowKey(key, down);
}

void X11Window::ReleasePointer() {
  if (!mGrabbed) return;
  XUngrabPointer(mDisplay, CurrentTime);
  XFlush(mDisplay);
  mGrabbed = false;
}

void X11Window::TakeKeyboard(bool take) {
  if (!mWindowAlive || take == mHasKeyboard) return;
  if (take) {
    XGetInputFocus(mDisplay, &mFocusBefore, &mRevertBefore);
    XSetInputFocus(mDisplay, mWindow, RevertToParent, CurrentTime);
    mHasKeyboard = true;
  } else {
    Window now = 0;
    int revert = 0;
    XGetInputFocus(mDisplay, &now, &revert);
    // Given back only when nobody else took it meanwhile.
    if (now == mWindow && mFocusBefore != None && mFocusBefore != PointerRoot)
      XSetInputFocus(mDisplay, mFocusBefore, mRevertBefore, CurrentTime);
    mHasKeyboard = false;
  }
  RequestsFailed(mDisplay); // a focus window gone meanwhile is no fault
}

} // namespace

std::uintptr_t PrepareDialogOwner() {
  X11Window* w = DeliveringOnThisThread();
  if (!w) return 0;
  w->ReleasePointer();
  return w->NativeId();
}

std::unique_ptr<IPlatformWindow> OpenX11Window(std::uintptr_t parent, int w, int h,
                                               IWindowClient* client) {
  if (!parent || !client || w <= 0 || h <= 0) return nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  AdoptDisplay(display);
  auto window = std::make_unique<X11Window>(display, client, w, h);
  if (!window->Create(static_cast<Window>(parent))) return nullptr; // closes the display
  return window;
}
