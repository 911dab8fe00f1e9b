// IPlugView (the plug-in's editor view), IPlugFrame (the host's frame around it) and, on Linux,
// the host's run loop that the frame offers (IRunLoop) with the plug-in's handlers it calls.
#pragma once

#include <cstddef>

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

struct ViewRect {
  int32 left;
  int32 top;
  int32 right;
  int32 bottom;
};
static_assert(sizeof(ViewRect) == 16 && offsetof(ViewRect, top) == 4 &&
              offsetof(ViewRect, right) == 8 && offsetof(ViewRect, bottom) == 12);

inline constexpr const char* kEditorViewType = "editor";
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kPlatformTypeHWND = "HWND";

class IPlugFrame;

class IPlugView : public FUnknown {
public:
  virtual tresult VST3_API isPlatformTypeSupported(FIDString type) = 0;               // slot 3
  virtual tresult VST3_API attached(void* parent, FIDString type) = 0;                // slot 4
  virtual tresult VST3_API removed() = 0;                                             // slot 5
  virtual tresult VST3_API onWheel(float distance) = 0;                               // slot 6
  virtual tresult VST3_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0; // slot 7
  virtual tresult VST3_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;   // slot 8
  virtual tresult VST3_API getSize(ViewRect* size) = 0;                               // slot 9
  virtual tresult VST3_API onSize(ViewRect* newSize) = 0;                             // slot 10
  virtual tresult VST3_API onFocus(TBool state) = 0;                                  // slot 11
  virtual tresult VST3_API setFrame(IPlugFrame* frame) = 0;                           // slot 12
  virtual tresult VST3_API canResize() = 0;                                           // slot 13
  virtual tresult VST3_API checkSizeConstraint(ViewRect* rect) = 0;                   // slot 14

protected:
  ~IPlugView() = default;
};
inline constexpr Uid kIPlugViewIid = Uid::FromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

class IPlugFrame : public FUnknown {
public:
  virtual tresult VST3_API resizeView(IPlugView* view, ViewRect* newSize) = 0; // slot 3

protected:
  ~IPlugFrame() = default;
};
inline constexpr Uid kIPlugFrameIid =
    Uid::FromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

// Linux: the host's run loop, asked from the frame with queryInterface. Its callbacks arrive on
// the host's user-interface thread.
class IEventHandler : public FUnknown {
public:
  virtual void VST3_API onFDIsSet(int fd) = 0; // slot 3
protected:
  ~IEventHandler() = default;
};
inline constexpr Uid kIEventHandlerIid =
    Uid::FromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

class ITimerHandler : public FUnknown {
public:
  virtual void VST3_API onTimer() = 0; // slot 3
protected:
  ~ITimerHandler() = default;
};
inline constexpr Uid kITimerHandlerIid =
    Uid::FromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

class IRunLoop : public FUnknown {
public:
  virtual tresult VST3_API registerEventHandler(IEventHandler* handler, int fd) = 0;       // slot 3
  virtual tresult VST3_API unregisterEventHandler(IEventHandler* handler) = 0;             // slot 4
  virtual tresult VST3_API registerTimer(ITimerHandler* handler, uint64 milliseconds) = 0; // 5
  virtual tresult VST3_API unregisterTimer(ITimerHandler* handler) = 0;                    // slot 6
protected:
  ~IRunLoop() = default;
};
inline constexpr Uid kIRunLoopIid = Uid::FromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

} // namespace vst3
