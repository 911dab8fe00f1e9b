/*
 * Keeps a control's value within its limits and passes it between plug-in and user. Values from
 * the plug-in are stored without being sent back, while user changes go through SetDirty(true),
 * which clamps them and forwards them when a parameter is bound.
 */
#include "framework/igraphics/IControl.h"

#include "framework/iplug/IPlugBase.h"

IControl::IControl(IPlugBase* pPlug, IRECT rect, int paramIdx, IChannelBlend blend)
    : mPlug(pPlug), mRECT(rect), mParamIdx(paramIdx < 0 ? -1 : paramIdx), mBlend(blend) {}

void IControl::OnMouseDown(int, int, IMouseMod*) {}
void IControl::OnMouseUp(int, int, IMouseMod*) {}
void IControl::OnMouseDrag(int, int, int, int, IMouseMod*) {}

void IControl::OnMouseDblClick(int, int, IMouseMod*) {
  // A negative default means none has been set yet, so the double click changes nothing.
  if (mDefaultValue >= 0.0) {
    mValue = mDefaultValue;
    SetDirty(true);
  }
}

void IControl::OnMouseWheel(int, int, IMouseMod*, int) {}
bool IControl::OnKeyDown(int, int, int) {
  return false;
}
void IControl::OnMouseOver(int, int, IMouseMod*) {}
void IControl::OnMouseOut() {}

void IControl::SetValueFromPlug(double value) {
  if (value != value) return; // NaN: keep what the control shows
  if (mDefaultValue < 0.0) {
    // The first value pushed into the control is also its default.
    mValue = value;
    SetDirty(false);
    // Read after SetDirty has clamped mValue: with limits 0 and 1, a first value of 1.5 makes the
    // default 1.
    mDefaultValue = mValue;
  } else if (mValue != value) {
    mValue = value;
    SetDirty(false);
  }
}

void IControl::SetValueFromUserInput(double value) {
  if (mValue == value) return;
  mValue = value;
  Redraw();
  SetDirty(true);
}

void IControl::TextFromTextEntry(const char*) {}

void IControl::Hide(bool hide) {
  mHide = hide;
  Redraw();
  SetDirty(false);
}

void IControl::GrayOut(bool gray) {
  mGrayed = gray;
  SetDirty(false);
}

bool IControl::IsHit(int x, int y) {
  return mRECT.Contains(x, y);
}

void IControl::SetDirty(bool pushParamToPlug) {
  // Written so that NaN ends at the low end of the range.
  double v = mValue;
  if (!(v >= mClampLo)) v = mClampLo;
  if (v > mClampHi) v = mClampHi;
  mValue = v;
  mMarks.fetch_or(kDirtyMark);
  if (pushParamToPlug && mPlug && mParamIdx >= 0) mPlug->SetParameterFromGUI(mParamIdx, v);
}

// A pending redraw mark is traded for a dirty mark, so the control stays dirty until the next
// SetClean; otherwise all marks clear.
void IControl::SetClean() {
  unsigned marks = mMarks.load();
  // A failed exchange reloads marks, so a bit set meanwhile by another thread is not lost.
  while (!mMarks.compare_exchange_weak(marks, (marks & kRedrawMark) ? kDirtyMark : 0u)) {
  }
}

bool IControl::IsDirty() {
  return (mMarks.load() & kDirtyMark) != 0;
}
void IControl::OnGUIIdle() {}
void IControl::SetAuxParamValueFromPlug(int, double) {}

void IControl::PromptUserInput() {
  // Value prompts are not offered: with prompting disabled (always, here) nothing happens.
}

// Reversed limits are swapped and a NaN limit leaves both unchanged. mValue itself is clamped only
// at the next SetDirty.
void IControl::Clamp(double lo, double hi) {
  if (!(lo == lo) || !(hi == hi)) return;
  if (lo > hi) {
    double t = lo;
    lo = hi;
    hi = t;
  }
  mClampLo = lo;
  mClampHi = hi;
}
