// A row or column of radio buttons drawn from a two-frame bitmap. A press selects the button
// under the pointer, informs the host through the bound parameter and then sends the action.
#pragma once

#include "framework/igraphics/IRadioButtonsControl.h"

class IPlugEffect;

class IMyRadioButtonsControl : public IRadioButtonsControl {
public:
  // The stock group over rect with nButtons buttons of pBitmap laid out in direction (reverse:
  // button 0 at the far end); action: the EGuiAction number, also the bound host parameter.
  // Editor thread (the plug-in constructor).
  IMyRadioButtonsControl(IPlugEffect* pPlug, IRECT rect, int action, int nButtons,
                         const IBitmap* pBitmap, EDirection direction, bool reverse = false);
  ~IMyRadioButtonsControl() override = default;

  // Right button: value prompting (returns at once; nothing changes, nothing is sent).
  // Otherwise the first button containing the point sets the value i / (n - 1) (none: the
  // value stays), SetDirty(true) informs the host, from_GUI(mActionId) runs and a redraw is
  // requested. Editor thread, without the plug-in lock.
  void OnMouseDown(int x, int y, IMouseMod* pMod) override;
  // With a default (>= 0) the value becomes the default and SetDirty(true) informs the host;
  // from_GUI(mActionId) runs in any case. No redraw request.
  void OnMouseDblClick(int x, int y, IMouseMod* pMod) override;

  IPlugEffect* mEffect;
  int mActionId;
};
