// The frequency-response display and the drag area for the sweep frequency. It draws, over the
// plot field of the background, the sweep line, the current-filter line, the right and left
// response curves and the numbered markers of the active filters; a left press or drag sets the
// sweep frequency from the pointer's x, a right press selects the next filter.
#pragma once

#include <cstdint>

#include "editor/PlotGeometry.h"
#include "framework/igraphics/IControl.h"

class IPlugEffect;

class IMyPlots : public IControl {
public:
  // rect: the plot (the layout passes 49, 97, 717, 392); no parameter, no blend, no default.
  // pPlug is not owned. Editor thread (the plug-in constructor).
  IMyPlots(IPlugEffect* pPlug, IRECT rect);
  ~IMyPlots() override = default;

  // Left button: drag starts, and under the plug-in lock from_drawing(x, y) sets the sweep
  // position (x - 49) / 667 (unclamped). Else right button: from_GUI(NextFilter), without the
  // lock. In every case SetDirty(true) and a redraw request. Editor thread.
  void OnMouseDown(int x, int y, IMouseMod* pMod) override;
  // Any release ends a drag. Nothing is marked dirty.
  void OnMouseUp(int x, int y, IMouseMod* pMod) override;
  // While a left drag runs: from_drawing with x limited to 49..716 under the lock, then
  // SetDirty(true). Editor thread.
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* pMod) override;
  // Sweep line, current-filter line, right curve, left curve, markers, from the plug-in's
  // current values (read without the lock: the audio thread writes none of them). Allocates
  // nothing. Returns true. Editor thread.
  bool Draw(IGraphics* pGraphics) override;

  IPlugEffect* mEffect;
  // 1 while a left press is being dragged, else 0.
  int32_t mDragging = 0;
  // Scratch points of the curve being drawn; a y of -1 is not drawn.
  plot::Point mCurvePoints[kResponsePoints];

private:
  void DrawCurve(IGraphics* pGraphics, const double* curve, int r, int g, int b);
};
