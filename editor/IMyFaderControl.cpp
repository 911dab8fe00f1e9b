/*
 * Turns pointer, double-click and wheel input into mValue and paints that value as a bar with a
 * handle on top. Each of these handlers stores a raw value first, lets SetDirty(true) limit it and
 * pass it to the host, and only then calls from_GUI, so the action finds the parameter already
 * updated.
 */
#include "editor/IMyFaderControl.h"

#include "core/IPlugEffect.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/SafeTrunc.h"

IMyFaderControl::IMyFaderControl(IPlugEffect* pPlug, int x, int y, int len, int action,
                                 const IBitmap* pHandle, EDirection direction, bool onlyHandle)
    : IFaderControl(pPlug, x, y, len, action, pHandle, direction, onlyHandle), mEffect(pPlug),
      mActionId(action), mTrackDirection(GetDirection()), mTrackX(x), mTrackY(y),
      mTrackLength(len) {}

void IMyFaderControl::SnapToMouse(int x, int y) {
  const IRECT& r = mRECT;
  // Integer numerator and denominator (in 64 bits: no overflow for any pointer position);
  // the quotient in double precision. A track no longer than the handle gives an infinite or
  // NaN quotient, which SetDirty clamps.
  const long long half = mHandleHeadroom / 2;
  const double den = static_cast<double>(static_cast<long long>(mLen) - mHandleHeadroom);
  if (mDirection == kHorizontal) {
    // With mLen 100 and a headroom of 20, half is 10 and den is 80: a pointer 50 pixels in gives
    // 40 / 80 = 0.5, and one 5 pixels in gives -0.0625, which SetDirty raises to 0.
    mValue = static_cast<double>(static_cast<long long>(x) - r.L - half) / den;
  } else {
    // Rows grow downward, so the quotient is inverted to put 1 at the top of the track.
    mValue = 1.0 - static_cast<double>(static_cast<long long>(y) - r.T - half) / den;
  }
  SetDirty(true);
  if (mEffect) mEffect->from_GUI(mActionId);
  Redraw();
}

void IMyFaderControl::OnMouseUp(int, int, IMouseMod*) {
  if ((mActionId == action::Gain || mActionId == action::Width) && mEffect)
    mEffect->from_GUI(action::FaderReleased);
}

void IMyFaderControl::OnMouseDblClick(int, int, IMouseMod*) {
  // A negative default means there is none; the value then stays, but the action is still sent.
  if (mDefaultValue >= 0.0) {
    mValue = mDefaultValue;
    SetDirty(true);
  }
  if (mEffect) mEffect->from_GUI(mActionId);
}

void IMyFaderControl::OnMouseWheel(int, int, IMouseMod* pMod, int d) {
  const bool fine = pMod && (pMod->C || pMod->S);
  const double step = fine ? 0.001 : 0.01;
  // The sum may leave 0..1 here: 0.99 plus three coarse notches is 1.02 until SetDirty limits it.
  mValue = mValue + step * d;
  SetDirty(true);
  if (mEffect) mEffect->from_GUI(mActionId);
}

IRECT IMyFaderControl::ValueBarRECT(double value) const {
  double v = value;
  // Written as a negated test because every comparison with NaN is false, so NaN also ends up as
  // 0.
  if (!(v >= 0.0)) v = 0.0;
  if (v > 1.0) v = 1.0;
  if (mTrackDirection == kVertical) {
    // The vertical bar grows upward from the track's end: with mTrackY 100, length 200 and v 0.25
    // it spans rows 250 to 300.
    return IRECT(SaturatingAdd(mTrackX, 5),
                 SafeTrunc(static_cast<double>(mTrackY) + (1.0 - v) * mTrackLength),
                 SaturatingAdd(mTrackX, 7), SaturatingAdd(mTrackY, mTrackLength));
  }
  return IRECT(mTrackX, SaturatingAdd(mTrackY, 5),
               SafeTrunc(static_cast<double>(mTrackX) + mTrackLength * v),
               SaturatingAdd(mTrackY, 7));
}

bool IMyFaderControl::Draw(IGraphics* pGraphics) {
  if (!pGraphics) return true;
  const IColor bar(255, kBarR, kBarG, kBarB);
  const IRECT barRect = ValueBarRECT(mValue);
  if (!barRect.Empty()) pGraphics->FillIRect(&bar, &barRect);
  const IRECT handle = GetHandleRECT(-1.0);
  pGraphics->DrawBitmap(&mBitmap, &handle, 1, &mBlend);
  return true;
}
