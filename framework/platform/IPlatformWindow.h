// The editor's window on the desktop: a child of a window the host made, showing the editor
// surface's pixels and handing the listener's mouse and keyboard back to the surface. Each
// operating system's form (X11 on Linux, Win32 on Windows) is one implementation; nothing above
// the platform layer knows which. IPlatform::OpenWindow makes one.
//
// Threads: a window and its client are used on one thread, the editor thread of the host (the
// thread that opened it); nothing here takes a lock, and nothing blocks for longer than one
// round trip to the window system.
#pragma once

#include "framework/iplug/IPlugStructs.h"

#include <cstdint>
#include <string>

// The pixels a window shows: width by height words 0xAARRGGBB (alpha ignored), rows top to
// bottom, rowSpan words apart. Owned by the client; valid while the window is open.
struct WindowPixels {
  const std::uint32_t* mBits = nullptr;
  int mWidth = 0;
  int mHeight = 0;
  int mRowSpan = 0;
};

// Keys the window and the hosts' key paths tell apart besides text characters. Stored nowhere.
enum class EWindowKey : int {
  kNone = 0,
  kCharacter, // a text character (WindowKeyEvent::mChar)
  kEnter,
  kEscape,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kHome,
  kEnd,
};

// One key press or release.
struct WindowKeyEvent {
  EWindowKey mKey = EWindowKey::kNone;
  char32_t mChar = 0; // the character of a kCharacter key (Unicode)
  bool mShift = false, mCtrl = false, mAlt = false;
};

// A text entry to open over a control: where, in which style, starting with which text.
struct TextEntryRequest {
  IRECT mRect;        // editor pixels
  IText mStyle;       // font, size, alignment and the entry colours
  std::string mText;  // the text the entry opens with
  int mMaxLength = 0; // the control's text-entry length in characters (0: no limit)
};

// Receives the outcome of a text entry. The platform calls exactly one of the two, once, on the
// editor thread, and never after IPlatform::CloseTextEntry for that receiver.
class ITextEntryReceiver {
public:
  virtual ~ITextEntryReceiver() = default;
  // The entry was committed with text (UTF-8, never null; may be empty).
  virtual void OnTextEntryCommitted(const char* text) = 0;
  // The entry was cancelled; nothing was committed.
  virtual void OnTextEntryCancelled() = 0;
};

// Where a text entry opens and closes: the platform (a field or prompt of its own) or the
// editor's window (its own field over the window). Editor thread.
class ITextEntryHost {
public:
  virtual ~ITextEntryHost() = default;
  // Opens a text entry for receiver; the answer comes later through the receiver.
  virtual void OpenTextEntry(ITextEntryReceiver* receiver, const TextEntryRequest& request) = 0;
  // Closes the entry of receiver, if one is open, without calling it.
  virtual void CloseTextEntry(ITextEntryReceiver* receiver) = 0;
};

// What a window shows and whom it tells. The surface implements it. Positions are in window
// pixels, which are editor pixels; a drag may lie outside the window.
class IWindowClient {
public:
  virtual ~IWindowClient() = default;
  // The pixels to show.
  virtual WindowPixels GetWindowPixels() = 0;
  virtual void OnWindowMouseDown(int x, int y, const IMouseMod& mod) = 0;
  virtual void OnWindowMouseUp(int x, int y, const IMouseMod& mod) = 0;
  // The pointer moved with a button held (the window keeps the pointer while one is held).
  virtual void OnWindowMouseDrag(int x, int y, const IMouseMod& mod) = 0;
  // The second press of a double click: a press of the same button within the desktop's
  // double-click time and a few pixels of the first. It comes in place of OnWindowMouseDown.
  virtual void OnWindowMouseDblClick(int x, int y, const IMouseMod& mod) = 0;
  // d whole wheel notches, positive when the wheel turned up (away from the listener).
  virtual void OnWindowMouseWheel(int x, int y, const IMouseMod& mod, int d) = 0;
  // A key went down (down true) or up. True when the client used it.
  virtual bool OnWindowKey(const WindowKeyEvent& key, bool down) = 0;
  // One tick of the timer of a window that has one (IPlatformWindow::HasOwnTimer).
  virtual void OnWindowTimer() = 0;
};

class IPlatformWindow : public ITextEntryHost {
public:
  // Destroys the window (the host's parent stays).
  virtual ~IPlatformWindow() = default;

  // Shows the area (window pixels, clipped to the window) of the client's pixels anew.
  virtual void Show(const IRECT& area) = 0;
  // Takes every event the window system has queued for the window, without waiting, and hands
  // them to the client; afterwards shows what the window system asked to be shown again.
  virtual void ProcessEvents() = 0;
  // True when the form has a text field of its own (OpenTextEntry then opens it over the
  // window); false when the client draws its own field over its pixels.
  virtual bool HasTextEntry() const = 0;
  // OpenTextEntry (ITextEntryHost) opens the form's text field for receiver over the request's
  // rectangle, as IPlatform::OpenTextEntry does; the outcome comes on a later tick of the
  // window's timer, or at once as a cancel where no field can open. Only where HasTextEntry.
  // CloseTextEntry closes the field of receiver, if one is open, without calling it.
  // Takes the keyboard (true) for the window, or gives it back to where it was (false).
  virtual void TakeKeyboard(bool take) = 0;
  // A file descriptor that becomes readable when events wait for ProcessEvents (for a host's
  // run loop), or -1 when the form has none (its events come to it by other means).
  virtual int EventFd() const = 0;
  // True when the window ticks the client's OnWindowTimer itself (every 40 ms, on the window's
  // thread), so that the host's timer must not; false when the host's timer drives it.
  virtual bool HasOwnTimer() const = 0;
  // The window's identifier in the window system (an X window id; a window handle).
  virtual std::uintptr_t NativeId() const = 0;
};
