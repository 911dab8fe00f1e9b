/*
 * Turns a rectangle and a button count into a fixed row or column of button rectangles at
 * construction; presses and drawing then work from that list. A press goes from point to index to
 * a value in 0..1, and drawing goes back from the value to an index. No index is stored, so a
 * value set from elsewhere shows at the next draw.
 */
#include "framework/igraphics/IRadioButtonsControl.h"

#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/SafeTrunc.h"

#include <climits>
#include <cmath>

namespace {
int Saturate(long long v) {
  return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : static_cast<int>(v));
}
} // namespace

IRadioButtonsControl::IRadioButtonsControl(IPlugBase* pPlug, IRECT rect, int paramIdx, int nButtons,
                                           const IBitmap* pBitmap, EDirection direction,
                                           bool reverse)
    : IControl(pPlug, rect, paramIdx, IChannelBlend(IChannelBlend::kBlendNone, 1.0f)),
      mBitmap(pBitmap ? *pBitmap : IBitmap()) {
  const int n = nButtons < 0 ? 0 : (nButtons > kMaxButtons ? kMaxButtons : nButtons);
  const long long w = mBitmap.FrameWidth();
  const long long h = mBitmap.FrameHeight();
  long long gap = 0;
  if (n > 1) {
    const long long extent = direction == kHorizontal
                                 ? static_cast<long long>(rect.R) - rect.L - n * w
                                 : static_cast<long long>(rect.B) - rect.T - n * h;
    // With width 100 and three buttons 20 wide the gap is (100 - 60) / 2 = 20, so they start at 0,
    // 40 and 80; with width 50 it is -5 and they overlap, starting at 0, 15 and 30.
    gap = extent / (n - 1); // integer division truncates toward zero
  }
  mRECTs.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    // Only the place is mirrored: button 0 of three moves to slot 2 but keeps value 0.
    const int slot = reverse ? n - 1 - i : i;
    long long x = rect.L, y = rect.T;
    if (direction == kHorizontal)
      x += slot * (w + gap);
    else
      y += slot * (h + gap);
    mRECTs[static_cast<size_t>(i)] =
        IRECT(Saturate(x), Saturate(y), Saturate(x + w), Saturate(y + h));
  }
}

IRECT IRadioButtonsControl::GetButtonRECT(int i) const {
  return i >= 0 && i < NButtons() ? mRECTs[static_cast<size_t>(i)] : IRECT();
}

int IRadioButtonsControl::ButtonAt(int x, int y) const {
  for (int i = 0; i < NButtons(); ++i)
    if (mRECTs[static_cast<size_t>(i)].Contains(x, y)) return i;
  return -1;
}

double IRadioButtonsControl::ButtonValue(int i) const {
  const int n = NButtons();
  return n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
}

int IRadioButtonsControl::SelectedButton() const {
  const int n = NButtons();
  if (n < 1) return -1;
  // Rounds to the nearest button: with three, 0.2 gives trunc(0.9) = 0 and 0.3 gives trunc(1.1) =
  // 1.
  const double k = std::trunc((n - 1) * mValue + 0.5);
  // Written as a negation so that NaN also selects button 0.
  if (!(k >= 0.0)) return 0;
  if (k > n - 1) return n - 1;
  return SafeTrunc(k);
}

void IRadioButtonsControl::OnMouseDown(int x, int y, IMouseMod* pMod) {
  if (pMod && pMod->R) {
    PromptUserInput();
    return;
  }
  const int i = ButtonAt(x, y);
  if (i >= 0) mValue = ButtonValue(i);
  SetDirty(true);
}

bool IRadioButtonsControl::Draw(IGraphics* pGraphics) {
  if (!pGraphics) return true;
  const int selected = SelectedButton();
  for (int i = 0; i < NButtons(); ++i)
    pGraphics->DrawBitmap(&mBitmap, &mRECTs[static_cast<size_t>(i)], i == selected ? 2 : 1,
                          &mBlend);
  return true;
}
