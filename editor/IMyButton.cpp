/*
 * An undrawn press area that runs a plug-in action and then toggles its own value; a double click
 * takes the same path.
 */
#include "editor/IMyButton.h"

#include "core/IPlugEffect.h"

IMyButton::IMyButton(IPlugEffect* pPlug, IRECT rect, int action)
    : IControl(pPlug, rect, action, IChannelBlend(IChannelBlend::kBlendClobber)), mEffect(pPlug),
      mActionId(action) {
  DisablePrompt(true);
}

void IMyButton::OnMouseDown(int, int, IMouseMod*) {
  // The action runs before the button's parameter changes.
  if (mEffect) mEffect->from_GUI(mActionId);
  // Values between the ends snap too: 0.3 becomes 1, 0.5 becomes 0.
  mValue = mValue < 0.5 ? 1.0 : 0.0;
  SetDirty(true);
}

void IMyButton::OnMouseDblClick(int x, int y, IMouseMod* pMod) {
  IMyButton::OnMouseDown(x, y, pMod);
}

bool IMyButton::Draw(IGraphics*) {
  return true;
}
