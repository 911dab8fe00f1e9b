// The stock fader: a one-frame handle bitmap sliding along a track of a given length.
#pragma once

#include "framework/igraphics/IBitmap.h"
#include "framework/igraphics/IControl.h"

class IFaderControl : public IControl {
public:
  // Blend method 0 at weight 1. The handle size h along the track is the bitmap's frame width
  // (horizontal) or height (vertical). Rectangle (x, y, x + len, y + handle height) when
  // horizontal, (x, y, x + handle width, y + len) when vertical. With onlyHandle only the
  // handle takes presses, else the whole rectangle.
  IFaderControl(IPlugBase* pPlug, int x, int y, int len, int paramIdx, const IBitmap* pBitmap,
                EDirection direction = kVertical, bool onlyHandle = false);
  ~IFaderControl() override = default;

  // A right-button press offers value prompting (which returns at once); any other press
  // runs SnapToMouse.
  void OnMouseDown(int x, int y, IMouseMod* pMod) override;
  // SnapToMouse with the pointer position, whatever buttons are held.
  void OnMouseDrag(int x, int y, int dX, int dY, IMouseMod* pMod) override;
  // Draws frame 1 of the handle into GetHandleRECT() with the control's blend. Returns true.
  bool Draw(IGraphics* pGraphics) override;
  // onlyHandle: the handle's rectangle contains the point; else the control's rectangle does.
  bool IsHit(int x, int y) override;

  // Added by the fader: the value from a pointer position so that the handle's centre follows
  // the pointer. Horizontal: (x - L - trunc(h / 2)) / (len - h); vertical:
  // 1 - (y - T - trunc(h / 2)) / (len - h), in double precision, then SetDirty(true), which
  // clamps into 0..1 and informs the host of a bound parameter.
  virtual void SnapToMouse(int x, int y);

  // The handle's rectangle for value (negative: the present value): (L, T, L + handle width,
  // T + handle height) moved by trunc(value * (len - h)) to the right when horizontal, by
  // trunc((1 - value) * (len - h)) down when vertical.
  IRECT GetHandleRECT(double value = -1.0) const;

  int GetLength() const { return mLen; }
  int GetHandleHeadroom() const { return mHandleHeadroom; }
  EDirection GetDirection() const { return mDirection; }
  const IBitmap& GetBitmap() const { return mBitmap; }

protected:
  int mLen;
  int mHandleHeadroom;
  IBitmap mBitmap;
  EDirection mDirection;
  bool mOnlyHandle;
};
