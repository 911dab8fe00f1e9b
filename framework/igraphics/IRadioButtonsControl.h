// The stock radio-button group: n buttons drawn from a two-frame bitmap (frame 1 unselected,
// frame 2 selected) laid out in a row or a column; the value is the selected button's index
// scaled to 0..1.
#pragma once

#include "framework/igraphics/IBitmap.h"
#include "framework/igraphics/IControl.h"

#include <vector>

class IRadioButtonsControl : public IControl {
public:
  // Most buttons a group lays out; larger counts are cut to this.
  static constexpr int kMaxButtons = 256;

  // Blend method 0 at weight 1. Each button is one frame of the bitmap in size (w by h) and
  // the first starts at the rectangle's top-left corner. Row (kHorizontal): the gap is
  // trunc((width - n * w) / (n - 1)) and button i starts at left + i * (w + gap). Column
  // (kVertical): the gap is trunc((height - n * h) / (n - 1)) and button i starts at
  // top + i * (h + gap). reverse puts button 0 at the far end. Button i stands for
  // i / (n - 1). nButtons below 1 lays out no button.
  IRadioButtonsControl(IPlugBase* pPlug, IRECT rect, int paramIdx, int nButtons,
                       const IBitmap* pBitmap, EDirection direction = kVertical,
                       bool reverse = false);
  ~IRadioButtonsControl() override = default;

  // A right-button press offers value prompting (which returns at once); any other press
  // selects the first button containing the point (the value stays when none does), then
  // SetDirty(true).
  void OnMouseDown(int x, int y, IMouseMod* pMod) override;
  // Shows button k = trunc((n - 1) * value + 0.5), clamped into 0..n - 1, with frame 2 and every
  // other button with frame 1, using the control's blend. Returns true.
  bool Draw(IGraphics* pGraphics) override;

  int NButtons() const { return static_cast<int>(mRECTs.size()); }
  // The rectangle of button i; an empty rectangle for an index out of range.
  IRECT GetButtonRECT(int i) const;
  // Index of the first button whose rectangle contains x, y, or -1.
  int ButtonAt(int x, int y) const;
  // The value of button i: i / (n - 1) (0 with one button).
  double ButtonValue(int i) const;
  // The button shown selected for the present value.
  int SelectedButton() const;
  const IBitmap& GetBitmap() const { return mBitmap; }

protected:
  std::vector<IRECT> mRECTs;
  IBitmap mBitmap;
};
