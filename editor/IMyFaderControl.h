// The fader: a bitmap handle on a track with a value bar from the track's start to the handle.
// Every change of the value by the mouse informs the host through the bound parameter and then
// sends the action; the gain and width faders also send FaderReleased on release.
#pragma once

#include "framework/igraphics/IFaderControl.h"

class IPlugEffect;

class IMyFaderControl : public IFaderControl {
public:
  // Colour of the value bar (opaque).
  static constexpr int kBarR = 0, kBarG = 184, kBarB = 194;

  // The stock fader at (x, y) with track length len (pixels), bound to parameter `action` (the
  // EGuiAction number), handle pHandle (copied), direction and only-handle flag; blend method 0
  // at weight 1. Keeps its own copies of direction, x, y and len. Editor thread (constructor).
  IMyFaderControl(IPlugEffect* pPlug, int x, int y, int len, int action, const IBitmap* pHandle,
                  EDirection direction = kHorizontal, bool onlyHandle = false);
  ~IMyFaderControl() override = default;

  // Gain and Width faders: from_GUI(FaderReleased); others: nothing. Editor thread.
  void OnMouseUp(int x, int y, IMouseMod* pMod) override;
  // With a default (>= 0) the value becomes the default and SetDirty(true) informs the host;
  // from_GUI(mActionId) runs in any case. No redraw request. Editor thread.
  void OnMouseDblClick(int x, int y, IMouseMod* pMod) override;
  // d whole notches: the value moves by 0.01 per notch (0.001 with Ctrl or Shift), then
  // SetDirty(true) clamps it and informs the host, and from_GUI(mActionId) runs. A delta of 0
  // still informs and dispatches. No redraw request, never FaderReleased. Editor thread.
  void OnMouseWheel(int x, int y, IMouseMod* pMod, int d) override;
  // The value bar (rows mTrackY + 5 and + 6 when horizontal), then frame 1 of the handle at
  // GetHandleRECT(). Every pixel position is computed without overflow. Returns true.
  bool Draw(IGraphics* pGraphics) override;
  // The value that puts the handle's centre under the pointer (unclamped), then SetDirty(true)
  // (clamp, host informed), from_GUI(mActionId) and a redraw request. Every press (not the
  // right button) and every drag step. Editor thread, without the plug-in lock.
  void SnapToMouse(int x, int y) override;

  // The value bar's rectangle for a value in 0..1 (values outside are clamped; NaN counts as 0).
  IRECT ValueBarRECT(double value) const;

  IPlugEffect* mEffect;
  int mActionId;
  EDirection mTrackDirection;
  int mTrackX;
  int mTrackY;
  int mTrackLength;
};
