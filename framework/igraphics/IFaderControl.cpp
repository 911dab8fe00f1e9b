/*
 * Converts between pointer positions, the stored value and the handle's place on the track. A
 * press or drag ends in SnapToMouse, which stores a raw quotient and leaves the clamping and the
 * host notice to SetDirty. Draw and the handle-only hit test both take their rectangle from
 * GetHandleRECT, so the picture and the sensitive area agree.
 */
#include "framework/igraphics/IFaderControl.h"

#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/SafeTrunc.h"

namespace {
IRECT FaderRect(int x, int y, int len, const IBitmap& bitmap, EDirection direction) {
  if (direction == kHorizontal)
    return IRECT(x, y, SaturatingAdd(x, len), SaturatingAdd(y, bitmap.FrameHeight()));
  return IRECT(x, y, SaturatingAdd(x, bitmap.FrameWidth()), SaturatingAdd(y, len));
}
} // namespace

// The base starts with an empty rectangle because the frame size is known only once mBitmap is
// built; the body then sets the headroom and mRECT from it.
IFaderControl::IFaderControl(IPlugBase* pPlug, int x, int y, int len, int paramIdx,
                             const IBitmap* pBitmap, EDirection direction, bool onlyHandle)
    : IControl(pPlug, IRECT(), paramIdx, IChannelBlend(IChannelBlend::kBlendNone, 1.0f)),
      mLen(len < 0 ? 0 : len), mBitmap(pBitmap ? *pBitmap : IBitmap()),
      mDirection(direction == kHorizontal ? kHorizontal : kVertical), mOnlyHandle(onlyHandle) {
  mHandleHeadroom = mDirection == kHorizontal ? mBitmap.FrameWidth() : mBitmap.FrameHeight();
  mRECT = FaderRect(x, y, mLen, mBitmap, mDirection);
}

void IFaderControl::OnMouseDown(int x, int y, IMouseMod* pMod) {
  if (pMod && pMod->R) {
    PromptUserInput();
    return;
  }
  SnapToMouse(x, y);
}

void IFaderControl::OnMouseDrag(int x, int y, int, int, IMouseMod*) {
  SnapToMouse(x, y);
}

void IFaderControl::SnapToMouse(int x, int y) {
  // Pixels the handle can travel: length 100 and handle 20 give 80, so x = L + 50 yields (50 - 10)
  // / 80 = 0.5. With no travel the value jumps to an end instead of dividing by zero.
  const long long range = static_cast<long long>(mLen) - mHandleHeadroom;
  if (mDirection == kHorizontal) {
    const long long num = static_cast<long long>(x) - mRECT.L - mHandleHeadroom / 2;
    mValue =
        range > 0 ? static_cast<double>(num) / static_cast<double>(range) : (num > 0 ? 1.0 : 0.0);
  } else {
    const long long num = static_cast<long long>(y) - mRECT.T - mHandleHeadroom / 2;
    mValue = range > 0 ? 1.0 - static_cast<double>(num) / static_cast<double>(range)
                       : (num > 0 ? 0.0 : 1.0);
  }
  SetDirty(true);
}

IRECT IFaderControl::GetHandleRECT(double value) const {
  if (value < 0.0) value = mValue;
  const int range = mLen - mHandleHeadroom;
  IRECT r(mRECT.L, mRECT.T, SaturatingAdd(mRECT.L, mBitmap.FrameWidth()),
          SaturatingAdd(mRECT.T, mBitmap.FrameHeight()));
  if (mDirection == kHorizontal) {
    const int offset = SafeTrunc(value * range);
    r.L = SaturatingAdd(r.L, offset);
    r.R = SaturatingAdd(r.R, offset);
  } else {
    // Value 1 is at the top: with a travel of 80, value 0.25 moves the handle 60 down.
    const int offset = SafeTrunc((1.0 - value) * range);
    r.T = SaturatingAdd(r.T, offset);
    r.B = SaturatingAdd(r.B, offset);
  }
  return r;
}

bool IFaderControl::IsHit(int x, int y) {
  if (mOnlyHandle) return GetHandleRECT().Contains(x, y);
  return mRECT.Contains(x, y);
}

bool IFaderControl::Draw(IGraphics* pGraphics) {
  if (pGraphics) {
    const IRECT handle = GetHandleRECT();
    pGraphics->DrawBitmap(&mBitmap, &handle, 1, &mBlend);
  }
  return true;
}
