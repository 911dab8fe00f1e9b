#include "editor/IMyRadioButtonsControl.h"

#include "core/IPlugEffect.h"

IMyRadioButtonsControl::IMyRadioButtonsControl(IPlugEffect* pPlug, IRECT rect, int action,
                                               int nButtons, const IBitmap* pBitmap,
                                               EDirection direction, bool reverse)
    : IRadioButtonsControl(pPlug, rect, action, nButtons, pBitmap, direction, reverse),
      mEffect(pPlug), mActionId(action) {}

void IMyRadioButtonsControl::OnMouseDown(int x, int y, IMouseMod* pMod) {
  if (pMod && pMod->R) {
    PromptUserInput(); // prompting is disabled: returns at once
    return;
  }
  const int i = ButtonAt(x, y);
  if (i >= 0) mValue = ButtonValue(i);
  // Also in a gap between buttons: the host hears the unchanged value and the action runs.
  SetDirty(true);
  if (mEffect) mEffect->from_GUI(mActionId);
  Redraw();
}

void IMyRadioButtonsControl::OnMouseDblClick(int, int, IMouseMod*) {
  if (mDefaultValue >= 0.0) {
    mValue = mDefaultValue;
    SetDirty(true);
  }
  if (mEffect) mEffect->from_GUI(mActionId);
}
