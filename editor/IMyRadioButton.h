// A switch that steps to its next bitmap frame on every click and wraps back to the first
// (the crossfeed on/off switch: frame 1 off, frame 2 on).
#pragma once

#include "framework/igraphics/IBitmapControl.h"

class IPlugEffect;

class IMyRadioButton : public IBitmapControl {
public:
  // The stock bitmap control at (x, y), one frame in size, bound to parameter `action`, blend
  // method 0 at weight 1. Editor thread (the plug-in constructor).
  IMyRadioButton(IPlugEffect* pPlug, int x, int y, int action, const IBitmap* pBitmap);
  ~IMyRadioButton() override = default;

  // Whatever the position and buttons: the value steps by 1 / (frames - 1) (1 with fewer than
  // two frames) and becomes 0 when it exceeds 1.001; SetDirty(true) informs the host,
  // from_GUI(mActionId) runs and a redraw is requested. Editor thread, without the lock.
  void OnMouseDown(int x, int y, IMouseMod* pMod) override;
  // Runs OnMouseDown (through the virtual table): one more step.
  void OnMouseDblClick(int x, int y, IMouseMod* pMod) override;

  IPlugEffect* mEffect;
  int mActionId;
};
