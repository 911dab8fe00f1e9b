// The stock bitmap control: shows one frame of a multi-frame bitmap, chosen by the value.
#pragma once

#include "framework/igraphics/IBitmap.h"
#include "framework/igraphics/IControl.h"

// The frame (1..nFrames) a bitmap of nFrames frames shows for value: with two or more frames
// c = trunc((nFrames - 1) * value + 0.5) and the frame is 1 when c < 0, nFrames when
// c >= nFrames, else c + 1; with fewer than two frames always 1. Any thread.
int BitmapFrameForValue(int nFrames, double value);

class IBitmapControl : public IControl {
public:
  // Rectangle (x, y, x + frame width, y + frame height) of the bitmap (copied; null: an empty
  // bitmap), bound to paramIdx (-1: none), drawn with blendMethod at weight 1.
  IBitmapControl(IPlugBase* pPlug, int x, int y, int paramIdx, const IBitmap* pBitmap,
                 IChannelBlend::EBlendMethod blendMethod = IChannelBlend::kBlendNone);
  ~IBitmapControl() override = default;

  // Draws the frame of BitmapFrameForValue into the rectangle with the control's blend; an
  // empty bitmap draws nothing. Returns true.
  bool Draw(IGraphics* pGraphics) override;

  const IBitmap& GetBitmap() const { return mBitmap; }

protected:
  IBitmap mBitmap;
};
