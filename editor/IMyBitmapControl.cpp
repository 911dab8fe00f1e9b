/*
 * A bitmap button whose press goes straight to the plug-in's action handler. Pressing leaves
 * mValue alone, so the frame Draw picks changes only when something else sets the value.
 */
#include "editor/IMyBitmapControl.h"

#include "core/IPlugEffect.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IGraphics.h"

namespace {
IRECT OneFrameRect(int x, int y, const IBitmap* pBitmap) {
  if (!pBitmap) return IRECT(x, y, x, y);
  // One frame sets the size, not the whole strip: a 40 by 20 frame at (10, 5) gives (10, 5, 50,
  // 25).
  return IRECT(x, y, x + pBitmap->FrameWidth(), y + pBitmap->FrameHeight());
}
} // namespace

IMyBitmapControl::IMyBitmapControl(IPlugEffect* pPlug, int x, int y, int action,
                                   const IBitmap* pBitmap)
    : IControl(pPlug, OneFrameRect(x, y, pBitmap), action,
               IChannelBlend(IChannelBlend::kBlendNone)),
      mEffect(pPlug), mActionId(action), mBitmap(pBitmap ? *pBitmap : IBitmap()) {}

void IMyBitmapControl::OnMouseDown(int, int, IMouseMod*) {
  if (mEffect) mEffect->from_GUI(mActionId);
}

bool IMyBitmapControl::Draw(IGraphics* pGraphics) {
  if (!pGraphics) return true;
  const int frame = BitmapFrameForValue(mBitmap.Frames(), mValue);
  pGraphics->DrawBitmap(&mBitmap, &mRECT, frame, &mBlend);
  return true;
}
