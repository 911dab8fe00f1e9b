// An invisible hot spot over button art that is part of the editor background: a press (or the
// second press of a double click) runs its action, then flips the value and informs the host.
#pragma once

#include "framework/igraphics/IControl.h"

class IPlugEffect;

class IMyButton : public IControl {
public:
  // rect: the hot spot; action: the EGuiAction number, also the bound host parameter. Blend
  // method 1 (plain copy) at weight 1; prompting stays disabled. pPlug is not owned.
  // Editor thread (the plug-in constructor).
  IMyButton(IPlugEffect* pPlug, IRECT rect, int action);
  ~IMyButton() override = default;

  // Position, buttons and modifier keys are ignored: from_GUI(mActionId) runs first (with any
  // dialog it opens), then the value flips between 0 and 1 and SetDirty(true) informs the host.
  // Editor thread, without the plug-in lock.
  void OnMouseDown(int x, int y, IMouseMod* pMod) override;
  // The same steps as OnMouseDown.
  void OnMouseDblClick(int x, int y, IMouseMod* pMod) override;
  // Draws nothing (the look is in the background); returns true.
  bool Draw(IGraphics* pGraphics) override;

  IPlugEffect* mEffect;
  int mActionId;
};
