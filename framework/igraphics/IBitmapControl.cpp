/*
 * Maps a control's value to a frame number and draws that frame: the constructor sizes the
 * rectangle to one frame, and Draw picks the frame again from mValue on each call.
 */
#include "framework/igraphics/IBitmapControl.h"

#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/SafeTrunc.h"

#include <cmath>

int BitmapFrameForValue(int nFrames, double value) {
  if (nFrames < 2) return 1;
  // With 5 frames, value 0.5 gives trunc(4 * 0.5 + 0.5) = 2, so frame 3.
  const double c = std::trunc((nFrames - 1) * value + 0.5);
  if (!(c >= 0.0)) return 1; // negative or NaN
  // Compared as a double, so a huge or infinite c never reaches the integer conversion.
  if (c >= nFrames) return nFrames;
  return SafeTrunc(c) + 1;
}

namespace {
IRECT FrameRect(int x, int y, const IBitmap* pBitmap) {
  if (!pBitmap) return IRECT(x, y, x, y);
  return IRECT(x, y, SaturatingAdd(x, pBitmap->FrameWidth()),
               SaturatingAdd(y, pBitmap->FrameHeight()));
}
} // namespace

IBitmapControl::IBitmapControl(IPlugBase* pPlug, int x, int y, int paramIdx, const IBitmap* pBitmap,
                               IChannelBlend::EBlendMethod blendMethod)
    : IControl(pPlug, FrameRect(x, y, pBitmap), paramIdx, IChannelBlend(blendMethod, 1.0f)),
      mBitmap(pBitmap ? *pBitmap : IBitmap()) {}

bool IBitmapControl::Draw(IGraphics* pGraphics) {
  if (pGraphics) {
    const int frame = BitmapFrameForValue(mBitmap.Frames(), mValue);
    pGraphics->DrawBitmap(&mBitmap, &mRECT, frame, &mBlend);
  }
  return true;
}
