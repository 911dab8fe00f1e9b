// The clip lamp: a two-frame bitmap (frame 1 unlit, frame 2 lit; value 0 unlit, 1 lit). The
// audio callback lights it through IControl::SetValueFromUserInput (value, dirty mark and
// redraw request are atomics in the control base, so the audio thread may do that while the
// editor thread draws); a click turns it off and sends ClipIndicatorClicked.
#pragma once

#include "framework/igraphics/IBitmapControl.h"

class IPlugEffect;

class IMyIndicator : public IBitmapControl {
public:
  // The stock bitmap control at (x, y), one frame in size, bound to parameter `action` (the
  // layout passes -1: no parameter), blend method 0 at weight 1. Editor thread (constructor).
  IMyIndicator(IPlugEffect* pPlug, int x, int y, int action, const IBitmap* pBitmap);
  ~IMyIndicator() override = default;

  // Whatever the position and buttons: value 0 (unlit), SetDirty(true) (with no parameter only
  // the clamp and the dirty mark), then from_GUI(ClipIndicatorClicked) whatever mActionId
  // holds. Editor thread, without the plug-in lock.
  void OnMouseDown(int x, int y, IMouseMod* pMod) override;
  // Runs OnMouseDown (through the virtual table).
  void OnMouseDblClick(int x, int y, IMouseMod* pMod) override;

  IPlugEffect* mEffect;
  int mActionId;
};
