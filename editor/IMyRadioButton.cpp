/*
 * Advances a multi-frame switch by one step per click, updating the parameter before sending its
 * action.
 */
#include "editor/IMyRadioButton.h"

#include "core/IPlugEffect.h"

IMyRadioButton::IMyRadioButton(IPlugEffect* pPlug, int x, int y, int action, const IBitmap* pBitmap)
    : IBitmapControl(pPlug, x, y, action, pBitmap, IChannelBlend::kBlendNone), mEffect(pPlug),
      mActionId(action) {}

void IMyRadioButton::OnMouseDown(int, int, IMouseMod*) {
  const int n = mBitmap.Frames();
  // Three frames give a step of 0.5, so clicks run 0, 0.5, 1, 0; the fallback avoids dividing by
  // zero.
  const double step = n >= 2 ? 1.0 / (n - 1) : 1.0;
  double v = mValue + step;
  // The margin keeps the last frame reachable despite rounding of the steps.
  if (v > 1.001) v = 0.0;
  mValue = v;
  SetDirty(true);
  if (mEffect) mEffect->from_GUI(mActionId);
  Redraw();
}

void IMyRadioButton::OnMouseDblClick(int x, int y, IMouseMod* pMod) {
  OnMouseDown(x, y, pMod);
}
