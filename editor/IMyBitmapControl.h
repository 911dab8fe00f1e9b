// A visible bitmap button that only sends its action when pressed (the About page's OK button
// and the hidden sweep-out button).
#pragma once

#include "framework/igraphics/IBitmap.h"
#include "framework/igraphics/IControl.h"

class IPlugEffect;

class IMyBitmapControl : public IControl {
public:
  // Rectangle (x, y, x + frame width, y + frame height) of the bitmap (copied; null: an empty
  // bitmap, drawn as nothing, rectangle of no size); action: the EGuiAction number, also the
  // bound host parameter; blend method 0 at weight 1. Editor thread (the plug-in constructor).
  IMyBitmapControl(IPlugEffect* pPlug, int x, int y, int action, const IBitmap* pBitmap);
  ~IMyBitmapControl() override = default;

  // Calls from_GUI(mActionId) and nothing else: the value stays, nothing is marked dirty and
  // the host hears nothing. Editor thread, without the plug-in lock.
  void OnMouseDown(int x, int y, IMouseMod* pMod) override;
  // Draws the frame BitmapFrameForValue chooses into the rectangle with the control's blend.
  // Returns true.
  bool Draw(IGraphics* pGraphics) override;

  const IBitmap& GetBitmap() const { return mBitmap; }

  IPlugEffect* mEffect;
  int mActionId;

protected:
  IBitmap mBitmap;
};
