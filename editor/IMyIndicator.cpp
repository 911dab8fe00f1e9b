#include "editor/IMyIndicator.h"

#include "core/IPlugEffect.h"

IMyIndicator::IMyIndicator(IPlugEffect* pPlug, int x, int y, int action, const IBitmap* pBitmap)
    : IBitmapControl(pPlug, x, y, action, pBitmap, IChannelBlend::kBlendNone), mEffect(pPlug),
      mActionId(action) {}

void IMyIndicator::OnMouseDown(int, int, IMouseMod*) {
  mValue = 0.0;
  SetDirty(true);
  // The lamp always asks for the clip action, whatever number it was given.
  if (mEffect) mEffect->from_GUI(action::ClipIndicatorClicked);
}

void IMyIndicator::OnMouseDblClick(int x, int y, IMouseMod* pMod) {
  OnMouseDown(x, y, pMod);
}
