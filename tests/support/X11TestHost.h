// What the editor-window tests host the modules' windows with: an X server of their own
// (Xvfb, started by the test and stopped with it), a host connection that makes the parent
// windows, reads the windows' pixels back (XGetImage) and moves the real pointer and keyboard
// (XTest), and a VST3 frame with a run loop that serves the descriptors and timers the view
// registers, the way a host's user-interface thread does.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/vst3/abi/IPlugView.h"
#include "tests/support/Image.h"
#include "tests/support/Vst3ModuleHost.h"

// Xlib's own header stays out of the tests (its macros meet ordinary names): its types as they
// are.
struct _XDisplay;

namespace x11test {

using Window = unsigned long; // an X window id
using Display = ::_XDisplay;

// An Xvfb server on a free display number, made the process's DISPLAY while it runs. Ok() is
// false (with the reason in Error()) when it could not start.
class XServer {
public:
  // extraArguments go to Xvfb (e.g. "-extension", "MIT-SHM" to leave shared memory out).
  explicit XServer(const std::vector<std::string>& extraArguments = {});
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Ok() const { return mPid > 0; }
  const std::string& Error() const { return mError; }
  // ":N"
  const std::string& Name() const { return mName; }

private:
  int mPid = -1;
  std::string mName;
  std::string mError;
  std::string mDisplayBefore;
  bool mHadDisplay = false;
};

// A window's pixels.
using testsupport::Image;

// The host's own connection to the server.
class HostDisplay {
public:
  HostDisplay();
  ~HostDisplay();
  HostDisplay(const HostDisplay&) = delete;
  HostDisplay& operator=(const HostDisplay&) = delete;

  bool Ok() const { return mDisplay != nullptr; }
  Display* Get() const { return mDisplay; }

  // A mapped top-level window w by h at x, y, as a host makes to embed an editor in.
  Window MakeParent(int w, int h, int x = 0, int y = 0);
  void Destroy(Window w);
  // The children of w, oldest first.
  std::vector<Window> Children(Window w);
  // The width and height of w; false when w is no window.
  bool Size(Window w, int* width, int* height);
  bool IsMapped(Window w);
  // The property on w as 32-bit items (empty when absent).
  std::vector<long> Property(Window w, const char* name);
  // What w shows (its whole area); empty when it cannot be read.
  Image Capture(Window w);
  // Fills a rectangle of w with a colour through this connection (what another client's
  // drawing or a covering window leaves behind), and asks the server to expose it.
  void Scribble(Window w, int x, int y, int width, int height, unsigned long colour);

  // Becomes the screen's settings manager (XSETTINGS) with one integer setting, as a desktop's
  // settings daemon publishes them.
  void PublishDesktopSetting(const std::string& name, int value);

  // Real input through XTest, at positions in window w's pixels.
  void MoveTo(Window w, int x, int y);
  void Press(unsigned button);
  void Release(unsigned button);
  void Click(Window w, int x, int y, unsigned button = 1);
  // Holds or lets go of a modifier key (a key symbol such as XK_Shift_L).
  void HoldKey(unsigned long keysym, bool down);
  // Presses and releases the key of keysym; with shift the Shift key around it.
  void TapKey(unsigned long keysym, bool shift = false);
  // Types text (ASCII characters that have a key on the server's keyboard).
  void Type(const std::string& text);
  // Which window has the keyboard focus; gives it to w.
  Window Focus();
  void SetFocus(Window w);
  // Sends everything and waits until the server has taken it.
  void Sync();

private:
  Display* mDisplay = nullptr;
};

// A VST3 host frame with its Linux run loop. Keeps counted references to what registers
// (its handlers), as a careful host does; Run serves them.
class RunLoopFrame final : public vst3test::HostObject<vst3::IPlugFrame> {
public:
  RunLoopFrame();
  vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
  vst3::tresult VST3_API resizeView(vst3::IPlugView* view, vst3::ViewRect* newSize) override;

  // Serves readable descriptors and due timers for the given time.
  void Run(std::chrono::milliseconds duration);

  struct Registration {
    vst3::IEventHandler* handler;
    int fd;
  };
  struct Timer {
    vst3::ITimerHandler* handler;
    std::uint64_t ms;
    std::chrono::steady_clock::time_point due;
  };
  std::vector<Registration> handlers;
  std::vector<Timer> timers;
  // The run loop's own references held by the view (a view that asked for the run loop and
  // released it again leaves 0).
  int RunLoopRefs() const { return mLoop.Refs(); }

private:
  class Loop final : public vst3test::HostObject<vst3::IRunLoop> {
  public:
    explicit Loop(RunLoopFrame& frame) : mFrame(frame) {}
    vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** obj) override;
    vst3::tresult VST3_API registerEventHandler(vst3::IEventHandler* handler, int fd) override;
    vst3::tresult VST3_API unregisterEventHandler(vst3::IEventHandler* handler) override;
    vst3::tresult VST3_API registerTimer(vst3::ITimerHandler* handler,
                                         vst3::uint64 milliseconds) override;
    vst3::tresult VST3_API unregisterTimer(vst3::ITimerHandler* handler) override;

  private:
    RunLoopFrame& mFrame;
  };
  Loop mLoop{*this};
};

} // namespace x11test
