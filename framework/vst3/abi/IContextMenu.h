// Host context menus: IComponentHandler3 (obtained from the component handler), IContextMenu
// (the host's menu) and IContextMenuTarget (the plug-in's receiver of its own items).
#pragma once

#include <cstddef>

#include "framework/vst3/abi/FUnknown.h"

namespace vst3 {

class IPlugView;

struct IContextMenuItem {
  enum Flags : int32 {
    kIsSeparator = 1,
    kIsDisabled = 2,
    kIsChecked = 4,
    kIsGroupStart = 0x0A,
    kIsGroupEnd = 0x11,
  };
  String128 name;
  int32 tag;
  int32 flags;
};
static_assert(sizeof(IContextMenuItem) == 264 && alignof(IContextMenuItem) == 4);
static_assert(offsetof(IContextMenuItem, tag) == 256 && offsetof(IContextMenuItem, flags) == 260);

class IContextMenuTarget : public FUnknown {
public:
  virtual tresult VST3_API executeMenuItem(int32 tag) = 0; // slot 3

protected:
  ~IContextMenuTarget() = default;
};
inline constexpr Uid kIContextMenuTargetIid =
    Uid::FromWords(0x3CDF2E75, 0x85D34144, 0xBF86D36B, 0xD7C4894D);

class IContextMenu : public FUnknown {
public:
  virtual int32 VST3_API getItemCount() = 0; // slot 3
  virtual tresult VST3_API getItem(int32 index, IContextMenuItem* item,
                                   IContextMenuTarget** target) = 0; // slot 4
  virtual tresult VST3_API addItem(const IContextMenuItem* item,
                                   IContextMenuTarget* target) = 0; // slot 5
  virtual tresult VST3_API removeItem(const IContextMenuItem* item,
                                      IContextMenuTarget* target) = 0; // slot 6
  // Slot 7: x, y relative to the view's top-left corner, in the view's pixels.
  virtual tresult VST3_API popup(int32 x, int32 y) = 0;

protected:
  ~IContextMenu() = default;
};
inline constexpr Uid kIContextMenuIid =
    Uid::FromWords(0x2E93C863, 0x0C9C4588, 0x97DBECF5, 0xAD17817D);

class IComponentHandler3 : public FUnknown {
public:
  // Slot 3: a menu for the view (paramID null) or for one parameter; one reference owned by the
  // caller, or null.
  virtual IContextMenu* VST3_API createContextMenu(IPlugView* plugView, const ParamID* paramID) = 0;

protected:
  ~IComponentHandler3() = default;
};
inline constexpr Uid kIComponentHandler3Iid =
    Uid::FromWords(0x69F11617, 0xD26B400D, 0xA4B6B964, 0x7B6EBBAB);

} // namespace vst3
