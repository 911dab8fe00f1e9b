// IPlugVST3: the editor view and the host's context menu for a parameter.
//
// The view shows the plug-in's editor surface in the surface's window, a child of the host's
// X11 window ("X11EmbedWindowID") on Linux, of its HWND ("HWND") on Windows. On Linux the
// host's run loop, asked from the frame the host sets, carries the window's event descriptor and
// the surface's redraw timer; both callbacks take every waiting event. On Windows the window's
// messages come through the host's message loop and the window drives its own timer. The view
// holds a reference to the plug-in object, so the surface lives as long as any view. Host
// user-interface thread throughout.
#include "framework/igraphics/HostKeys.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/vst3/IPlugVST3.h"
#include "framework/vst3/RefCount.h"
#include "framework/vst3/abi/IComponentHandler.h"
#include "framework/vst3/abi/IContextMenu.h"
#include "framework/vst3/abi/IPlugView.h"

#include <cstring>

using namespace vst3;

class IPlugVST3::View final : public IPlugView {
public:
  explicit View(IPlugVST3& plug) : mPlug(plug) { mPlug.AddRef(); }
  ~View() {
    removed();
    ReleaseFrame();
    if (mPlug.mView == this) mPlug.mView = nullptr;
    mPlug.Release();
  }

  tresult VST3_API queryInterface(const TUID iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!iid) return kInvalidArgument;
    FUnknown* found = nullptr;
    if (SameUid(iid, kFUnknownIid) || SameUid(iid, kIPlugViewIid))
      found = this;
    else if (SameUid(iid, kIEventHandlerIid))
      found = &mEvents;
    else if (SameUid(iid, kITimerHandlerIid))
      found = &mTimer;
    if (!found) return kNoInterface;
    addRef();
    *obj = found;
    return kResultOk;
  }
  uint32 VST3_API addRef() override { return ++mRefs; }
  uint32 VST3_API release() override {
    uint32 left = 0;
    if (!DropReference(mRefs, left)) return 0;
    if (left == 0) delete this;
    return left;
  }

  tresult VST3_API isPlatformTypeSupported(FIDString type) override {
    return IsOurPlatform(type) ? kResultTrue : kResultFalse;
  }

  // The calls that reach the editor are function-try-blocks: no exception reaches the host.
  tresult VST3_API attached(void* parent, FIDString type) override try {
    IGraphics* gui = mPlug.GetGUI();
    if (!parent || !IsOurPlatform(type) || !gui || mAttached) return kResultFalse;
    if (!gui->OpenWindow(reinterpret_cast<std::uintptr_t>(parent))) return kResultFalse;
    mAttached = true;
    Register();
    return kResultTrue;
  } catch (...) {
    return kInternalError;
  }

  tresult VST3_API removed() override try {
    Unregister();
    if (mAttached) {
      if (IGraphics* gui = mPlug.GetGUI()) gui->CloseWindow();
      mAttached = false;
    }
    return kResultTrue;
  } catch (...) {
    return kInternalError;
  }

  tresult VST3_API onWheel(float) override { return kResultFalse; }
  // Keys the host hands on (those the window does not receive itself): used only while the
  // editor's text entry is open.
  tresult VST3_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override try {
    return Key(key, keyCode, modifiers, true);
  } catch (...) {
    return kInternalError;
  }
  tresult VST3_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override try {
    return Key(key, keyCode, modifiers, false);
  } catch (...) {
    return kInternalError;
  }

  tresult VST3_API getSize(ViewRect* size) override {
    if (!size) return kInvalidArgument;
    *size = OurSize();
    return kResultTrue;
  }
  // The editor keeps its size: whatever the host offers, it stays as getSize says.
  tresult VST3_API onSize(ViewRect* newSize) override {
    return newSize ? kResultTrue : kInvalidArgument;
  }
  tresult VST3_API onFocus(TBool) override { return kResultTrue; }

  tresult VST3_API setFrame(IPlugFrame* frame) override try {
    if (frame == mFrame) return kResultTrue;
    ReleaseFrame();
    if (frame) {
      frame->addRef();
      mFrame = frame;
      // Some hosts answer without writing the out pointer: start from null.
      IRunLoop* loop = nullptr;
      if (frame->queryInterface(kIRunLoopIid.data(), reinterpret_cast<void**>(&loop)) ==
              kResultOk &&
          loop)
        mRunLoop = loop;
      Register();
    }
    return kResultTrue;
  } catch (...) {
    return kInternalError;
  }

  tresult VST3_API canResize() override { return kResultFalse; }
  tresult VST3_API checkSizeConstraint(ViewRect* rect) override {
    if (!rect) return kInvalidArgument;
    *rect = OurSize();
    return kResultTrue;
  }

private:
  // The run loop's callbacks: sub-objects sharing the view's count.
  template <class I> class Handler : public I {
  public:
    explicit Handler(View& view) : mView(view) {}
    tresult VST3_API queryInterface(const TUID iid, void** obj) override {
      return mView.queryInterface(iid, obj);
    }
    uint32 VST3_API addRef() override { return mView.addRef(); }
    uint32 VST3_API release() override { return mView.release(); }

  protected:
    View& mView;
  };
  class EventHandler final : public Handler<IEventHandler> {
  public:
    using Handler::Handler;
    void VST3_API onFDIsSet(int) override try {
      if (IGraphics* gui = mView.mPlug.GetGUI()) gui->OnWindowEvents();
    } catch (...) {
    }
  };
  class TimerHandler final : public Handler<ITimerHandler> {
  public:
    using Handler::Handler;
    void VST3_API onTimer() override try {
      if (IGraphics* gui = mView.mPlug.GetGUI()) gui->OnWindowTimer();
    } catch (...) {
    }
  };

  tresult Key(char16 key, int16 keyCode, int16 modifiers, bool down) {
    IGraphics* gui = mPlug.GetGUI();
    if (!mAttached || !gui) return kResultFalse;
    return gui->OnKey(hostkeys::FromHost(key, keyCode, modifiers), down) ? kResultTrue
                                                                         : kResultFalse;
  }

  static bool IsOurPlatform(FIDString type) {
#ifdef _WIN32
    return type && std::strcmp(type, kPlatformTypeHWND) == 0;
#else
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0;
#endif
  }

  ViewRect OurSize() const {
    IGraphics* gui = mPlug.GetGUI();
    return ViewRect{0, 0, gui ? gui->Width() : 0, gui ? gui->Height() : 0};
  }

  // Hands the window's descriptor and the redraw timer to the run loop, once both the window
  // and the run loop are there.
  void Register() {
    IGraphics* gui = mPlug.GetGUI();
    if (!mAttached || !mRunLoop || !gui || mEventsRegistered || mTimerRegistered) return;
    const int fd = gui->WindowEventFd();
    if (fd >= 0) mEventsRegistered = mRunLoop->registerEventHandler(&mEvents, fd) == kResultOk;
    if (!gui->WindowHasOwnTimer())
      mTimerRegistered = mRunLoop->registerTimer(
                             &mTimer, static_cast<uint64>(gui->TimerIntervalMs())) == kResultOk;
  }

  void Unregister() {
    if (!mRunLoop) return;
    if (mEventsRegistered) mRunLoop->unregisterEventHandler(&mEvents);
    if (mTimerRegistered) mRunLoop->unregisterTimer(&mTimer);
    mEventsRegistered = false;
    mTimerRegistered = false;
  }

  void ReleaseFrame() {
    Unregister();
    if (mRunLoop) mRunLoop->release();
    if (mFrame) mFrame->release();
    mRunLoop = nullptr;
    mFrame = nullptr;
  }

  IPlugVST3& mPlug;
  std::atomic<uint32> mRefs{1};
  EventHandler mEvents{*this};
  TimerHandler mTimer{*this};
  IPlugFrame* mFrame = nullptr;
  IRunLoop* mRunLoop = nullptr;
  bool mAttached = false;
  bool mEventsRegistered = false;
  bool mTimerRegistered = false;
};

IPlugView* IPlugVST3::Controller::createView(FIDString name) {
  // Some hosts ask without a name; any other name is a view we do not have.
  if (name && std::strcmp(name, kEditorViewType) != 0) return nullptr;
  if (!mPlug.GetGUI()) return nullptr;
  auto* view = new View(mPlug);
  mPlug.mView = view;
  return view;
}

bool IPlugVST3::PopupHostContextMenuForParam(int paramIdx, int x, int y) {
  if (paramIdx < 0 || paramIdx >= NParams()) return false;
  // From here on the press belongs to the host, whether or not it shows a menu for it.
  IComponentHandler* handler = AcquireHandler();
  if (!handler) return true;
  // Some hosts answer without writing the out pointer: start from null.
  IComponentHandler3* handler3 = nullptr;
  const tresult r =
      handler->queryInterface(kIComponentHandler3Iid.data(), reinterpret_cast<void**>(&handler3));
  handler->release();
  if (r != kResultOk || !handler3) return true;
  const ParamID id = static_cast<ParamID>(paramIdx);
  if (IContextMenu* menu = handler3->createContextMenu(mView, &id)) {
    menu->popup(x, y);
    menu->release();
  }
  handler3->release();
  return true;
}
