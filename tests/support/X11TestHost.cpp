/*
 * Gives editor tests a private X server and a window host to run against. XServer starts Xvfb and
 * points DISPLAY at it, so it must come before HostDisplay, which connects to whatever DISPLAY
 * names. HostDisplay creates parent windows, sends input through XTest and reads windows back; its
 * input and window changes end in Sync, so the server has handled them on return. RunLoopFrame
 * offers a plug-in view its frame and run loop: Loop stores handlers and timers in the frame, and
 * Run calls them on the caller's thread.
 */
#include "tests/support/X11TestHost.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace vst3;

namespace x11test {

// --- the server ---------------------------------------------------------------------------

XServer::XServer(const std::vector<std::string>& extraArguments) {
  // Remembered so that the destructor can restore the old value, or remove the variable if there
  // was none.
  if (const char* d = std::getenv("DISPLAY")) {
    mHadDisplay = true;
    mDisplayBefore = d;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    mError = "no pipe";
    return;
  }
  // Xvfb writes the display number it chose to the descriptor, once it takes connections.
  std::vector<std::string> args = {"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                   "-screen",   "0",          "2048x1536x24",
                                   "-nolisten", "tcp",        "-noreset"};
  args.insert(args.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  // argv borrows the strings' buffers, so args must not change between here and the spawn.
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child needs only the write end, which it inherits under the number passed to -displayfd.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this copy left open, the read below would not see the end of the pipe if Xvfb exited
  // early, and the wait would last until its timeout.
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    mError = "Xvfb could not be started (is it installed?)";
    return;
  }
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  // Collects digits up to the newline, so "99" becomes ":99". The 20 seconds apply to each wait
  // for a byte, not to the whole number.
  while (poll(&p, 1, 20000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    // Ended and reaped here, because mPid is still unset and the destructor would leave this
    // process alone.
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    mError = "Xvfb told no display number";
    return;
  }
  mPid = pid;
  mName = ":" + number;
  setenv("DISPLAY", mName.c_str(), 1);
}

XServer::~XServer() {
  if (mPid > 0) {
    kill(mPid, SIGTERM);
    // Reaps the child so that no zombie remains, and waits again if a signal interrupts.
    while (waitpid(mPid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (mHadDisplay)
    setenv("DISPLAY", mDisplayBefore.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

// --- the host's connection ----------------------------------------------------------------

HostDisplay::HostDisplay() : mDisplay(XOpenDisplay(nullptr)) {}

HostDisplay::~HostDisplay() {
  if (mDisplay) XCloseDisplay(mDisplay);
}

Window HostDisplay::MakeParent(int w, int h, int x, int y) {
  const Window root = DefaultRootWindow(mDisplay);
  const Window parent =
      XCreateSimpleWindow(mDisplay, root, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                          0, 0, BlackPixel(mDisplay, DefaultScreen(mDisplay)));
  XMapRaised(mDisplay, parent);
  // The window must exist on the server before its id is used over another connection, such as an
  // editor's.
  Sync();
  return parent;
}

void HostDisplay::Destroy(Window w) {
  XDestroyWindow(mDisplay, w);
  Sync();
}

// Lists the direct children in stacking order, bottom first; empty when the query fails.
std::vector<Window> HostDisplay::Children(Window w) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned n = 0;
  std::vector<Window> out;
  if (XQueryTree(mDisplay, w, &root, &parent, &children, &n)) {
    out.assign(children, children + n);
    if (children) XFree(children);
  }
  return out;
}

bool HostDisplay::Size(Window w, int* width, int* height) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(mDisplay, w, &a)) return false;
  *width = a.width;
  *height = a.height;
  return true;
}

bool HostDisplay::IsMapped(Window w) {
  XWindowAttributes a{};
  // IsViewable also requires mapped ancestors, so a mapped window inside an unmapped parent gives
  // false.
  return XGetWindowAttributes(mDisplay, w, &a) && a.map_state == IsViewable;
}

std::vector<long> HostDisplay::Property(Window w, const char* name) {
  const Atom atom = XInternAtom(mDisplay, name, False);
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  // Reads at most 64 units of 32 bits, whatever the property's type, and leaves the property in
  // place.
  if (XGetWindowProperty(mDisplay, w, atom, 0, 64, False, AnyPropertyType, &type, &format, &n,
                         &after, &data) == Success &&
      data) {
    if (format == 32) {
      // Xlib returns 32-bit items as an array of long, even where long has 64 bits. Properties of
      // other formats give an empty result.
      const long* items = reinterpret_cast<const long*>(data);
      out.assign(items, items + n);
    }
    XFree(data);
  }
  return out;
}

Image HostDisplay::Capture(Window w) {
  Image image;
  int width = 0, height = 0;
  if (!Size(w, &width, &height)) return image;
  // The window must be viewable and lie within the screen, or the server answers with an error
  // instead of an image.
  XImage* x = XGetImage(mDisplay, w, 0, 0, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!x) return image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Stored row by row, so the pixel at (x, y) is item y * width + x. The mask keeps the 24 colour
  // bits.
  for (int y = 0; y < height; ++y)
    for (int xx = 0; xx < width; ++xx)
      image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(xx)] =
          static_cast<std::uint32_t>(XGetPixel(x, xx, y) & 0xFFFFFFul);
  XDestroyImage(x);
  return image;
}

void HostDisplay::Scribble(Window w, int x, int y, int width, int height, unsigned long colour) {
  GC gc = XCreateGC(mDisplay, w, 0, nullptr);
  XSetForeground(mDisplay, gc, colour);
  XFillRectangle(mDisplay, w, gc, x, y, static_cast<unsigned>(width),
                 static_cast<unsigned>(height));
  XFreeGC(mDisplay, gc);
  // The last argument asks for an Expose event, so the window's owner is told to redraw the area.
  // Where the window has no background, the scribble stays until it does.
  XClearArea(mDisplay, w, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), True);
  Sync();
}

void HostDisplay::PublishDesktopSetting(const std::string& name, int value) {
  // The block: byte order (LSB first), serial, one setting (integer type 0, name padded to four
  // bytes, serial of its last change, the value).
  std::vector<unsigned char> block = {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  block.push_back(0);
  block.push_back(0);
  block.push_back(static_cast<unsigned char>(name.size() & 0xFF));
  block.push_back(static_cast<unsigned char>(name.size() >> 8));
  block.insert(block.end(), name.begin(), name.end());
  // The 16 bytes before the name are a multiple of four, so padding the block pads the name. With
  // "Xft/DPI", 23 bytes become 24, and the serial and value bring the block to 32.
  while (block.size() % 4)
    block.push_back(0);
  block.insert(block.end(), {0, 0, 0, 0});
  const auto v = static_cast<std::uint32_t>(value);
  // Least significant byte first, matching the block's byte order: 98304 (0x18000) is written as
  // 00 80 01 00.
  for (int i = 0; i < 4; ++i)
    block.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
  // This window is never mapped; it only carries the property and owns the selection. It is not
  // destroyed here, so the setting lasts until the connection closes.
  const Window manager =
      XCreateSimpleWindow(mDisplay, DefaultRootWindow(mDisplay), -10, -10, 1, 1, 0, 0, 0);
  const Atom settings = XInternAtom(mDisplay, "_XSETTINGS_SETTINGS", False);
  XChangeProperty(mDisplay, manager, settings, settings, 8, PropModeReplace, block.data(),
                  static_cast<int>(block.size()));
  const std::string selection = "_XSETTINGS_S" + std::to_string(DefaultScreen(mDisplay));
  // Clients find the settings through the selection's owner, so the property is written before
  // ownership is taken.
  XSetSelectionOwner(mDisplay, XInternAtom(mDisplay, selection.c_str(), False), manager,
                     CurrentTime);
  Sync();
}

void HostDisplay::MoveTo(Window w, int x, int y) {
  int rx = 0, ry = 0;
  Window child = 0;
  // XTest moves the pointer in root coordinates. For a borderless window at (100, 50), the point
  // (10, 20) becomes (110, 70).
  XTranslateCoordinates(mDisplay, w, DefaultRootWindow(mDisplay), x, y, &rx, &ry, &child);
  XTestFakeMotionEvent(mDisplay, DefaultScreen(mDisplay), rx, ry, 0);
  Sync();
}

// A press carries no position: it happens where the pointer is, so MoveTo comes first, as in
// Click.
void HostDisplay::Press(unsigned button) {
  XTestFakeButtonEvent(mDisplay, button, True, 0);
  Sync();
}

void HostDisplay::Release(unsigned button) {
  XTestFakeButtonEvent(mDisplay, button, False, 0);
  Sync();
}

void HostDisplay::Click(Window w, int x, int y, unsigned button) {
  MoveTo(w, x, y);
  Press(button);
  Release(button);
}

// XTest takes key codes, so the symbol must be on the server's keyboard map. A key pressed here
// stays down until a second call with false.
void HostDisplay::HoldKey(unsigned long keysym, bool down) {
  const KeyCode code = XKeysymToKeycode(mDisplay, keysym);
  XTestFakeKeyEvent(mDisplay, code, down ? True : False, 0);
  Sync();
}

void HostDisplay::TapKey(unsigned long keysym, bool shift) {
  // Shift goes down first and up last, so that both events of the key carry it.
  if (shift) HoldKey(XK_Shift_L, true);
  HoldKey(keysym, true);
  HoldKey(keysym, false);
  if (shift) HoldKey(XK_Shift_L, false);
}

void HostDisplay::Type(const std::string& text) {
  for (char c : text) {
    // Latin-1 characters have key symbols equal to their codes. The cast to unsigned char keeps
    // bytes above 127 from being sign-extended.
    const KeySym sym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const KeyCode code = XKeysymToKeycode(mDisplay, sym);
    // Shifted when the key's first symbol is another one (capitals, most punctuation).
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(mDisplay, code, 1, &perCode);
    // 'a' is its key's first symbol and needs no shift; 'A' is on the same key, differs from that
    // first symbol and gets one.
    const bool shift = map && perCode > 0 && map[0] != sym;
    if (map) XFree(map);
    TapKey(sym, shift);
  }
}

// The result may be None or PointerRoot instead of a real window.
Window HostDisplay::Focus() {
  Window w = 0;
  int revert = 0;
  XGetInputFocus(mDisplay, &w, &revert);
  return w;
}

void HostDisplay::SetFocus(Window w) {
  // The window must be viewable. If it stops being so later, the focus passes to its parent.
  XSetInputFocus(mDisplay, w, RevertToParent, CurrentTime);
  Sync();
}

// Waits until the server has processed this connection's requests and keeps queued events. It does
// not wait for another client to react to them.
void HostDisplay::Sync() {
  XSync(mDisplay, False);
}

// --- the frame and its run loop -----------------------------------------------------------

RunLoopFrame::RunLoopFrame() = default;

tresult RunLoopFrame::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIPlugFrameIid)) {
    addRef();
    *obj = static_cast<IPlugFrame*>(this);
    return kResultOk;
  }
  // The loop is a separate object with its own count; querying it does not lead back to the frame.
  if (SameUid(iid, kIRunLoopIid)) {
    mLoop.addRef();
    *obj = static_cast<IRunLoop*>(&mLoop);
    return kResultOk;
  }
  return kNoInterface;
}

// Refuses each request, so the view keeps the size its parent gave it.
tresult RunLoopFrame::resizeView(IPlugView*, ViewRect*) {
  return kResultFalse;
}

tresult RunLoopFrame::Loop::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  *obj = nullptr;
  if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIRunLoopIid)) {
    addRef();
    *obj = static_cast<IRunLoop*>(this);
    return kResultOk;
  }
  return kNoInterface;
}

tresult RunLoopFrame::Loop::registerEventHandler(IEventHandler* handler, int fd) {
  if (!handler || fd < 0) return kInvalidArgument;
  // One handler per descriptor, because Run finds the handler by descriptor alone.
  for (const Registration& r : mFrame.handlers)
    if (r.fd == fd) return kInvalidArgument;
  handler->addRef();
  mFrame.handlers.push_back({handler, fd});
  return kResultTrue;
}

tresult RunLoopFrame::Loop::unregisterEventHandler(IEventHandler* handler) {
  auto& hs = mFrame.handlers;
  auto it = std::find_if(hs.begin(), hs.end(),
                         [&](const Registration& r) { return r.handler == handler; });
  if (it == hs.end()) return kInvalidArgument;
  // Removes one registration per call, so a handler registered for two descriptors needs two. The
  // entry goes before the reference, as the release may destroy the handler.
  hs.erase(it);
  handler->release();
  return kResultTrue;
}

tresult RunLoopFrame::Loop::registerTimer(ITimerHandler* handler, uint64 milliseconds) {
  // A period of zero would be due on each pass and keep Run from ever sleeping.
  if (!handler || milliseconds == 0) return kInvalidArgument;
  handler->addRef();
  mFrame.timers.push_back({handler, milliseconds,
                           std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(static_cast<long long>(milliseconds))});
  return kResultTrue;
}

tresult RunLoopFrame::Loop::unregisterTimer(ITimerHandler* handler) {
  auto& ts = mFrame.timers;
  auto it =
      std::find_if(ts.begin(), ts.end(), [&](const Timer& t) { return t.handler == handler; });
  if (it == ts.end()) return kInvalidArgument;
  ts.erase(it);
  handler->release();
  return kResultTrue;
}

// Alternates between due timers and waiting on descriptors until the duration has passed. The end
// is checked after the timers, so Run with zero serves due timers but no descriptors.
void RunLoopFrame::Run(std::chrono::milliseconds duration) {
  using clock = std::chrono::steady_clock;
  const auto end = clock::now() + duration;
  for (;;) {
    const auto now = clock::now();
    // Due timers first (a handler may unregister itself or others: look again each time).
    for (std::size_t i = 0; i < timers.size(); ++i) {
      if (timers[i].due > now) continue;
      // Rescheduled before the call, since the handler may remove this entry. Counting from now
      // drops missed ticks: a 10 ms timer that is 35 ms late fires once.
      timers[i].due = now + std::chrono::milliseconds(static_cast<long long>(timers[i].ms));
      timers[i].handler->onTimer();
    }
    if (clock::now() >= end) return;
    // Waits until the end or the earliest timer, whichever comes first. Rounding down turns 16.7
    // ms into 16; the loop then passes the remainder with zero waits.
    auto wait = end - clock::now();
    for (const Timer& t : timers)
      wait = std::min<clock::duration>(wait, t.due - clock::now());
    // Built anew on each pass, because callbacks may change the registrations.
    std::vector<pollfd> fds;
    for (const Registration& r : handlers)
      fds.push_back({r.fd, POLLIN, 0});
    const int ms = static_cast<int>(std::max<long long>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
    if (fds.empty()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      continue;
    }
    if (poll(fds.data(), fds.size(), ms) <= 0) continue;
    for (const pollfd& p : fds) {
      if (!(p.revents & POLLIN)) continue;
      // Looked up again because an earlier callback in this batch may have unregistered it. fds is
      // a copy, so such changes do not disturb the loop.
      auto it = std::find_if(handlers.begin(), handlers.end(),
                             [&](const Registration& r) { return r.fd == p.fd; });
      if (it == handlers.end()) continue;
      it->handler->onFDIsSet(p.fd);
    }
  }
}

} // namespace x11test
