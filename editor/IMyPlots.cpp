/*
 * Paints the response plot from back to front and turns left presses and drags on it into sweep
 * positions. mDragging ties the pointer handlers together: a drag has an effect only between a
 * left press and the next release. Both curves pass through the one scratch array mCurvePoints, so
 * each must be computed, clipped and stroked before the next begins.
 */
#include "editor/IMyPlots.h"

#include <cstdio>

#include "core/IPlugEffect.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/lice/LICE_Draw.h"

namespace {

void Line(IGraphics* g, int x1, int y1, int x2, int y2, LICE_pixel colour) {
  LICE_Line(g->GetDrawBitmap(), static_cast<float>(x1), static_cast<float>(y1),
            static_cast<float>(x2), static_cast<float>(y2), colour, 1.0f, LICE_BLIT_MODE_COPY,
            true);
}

void VerticalLine(IGraphics* g, int x, LICE_pixel colour) {
  Line(g, x, plot::kTop, x, plot::kBottom, colour);
}

} // namespace

IMyPlots::IMyPlots(IPlugEffect* pPlug, IRECT rect)
    : IControl(pPlug, rect, -1, IChannelBlend(IChannelBlend::kBlendNone)), mEffect(pPlug) {}

void IMyPlots::OnMouseDown(int x, int y, IMouseMod* pMod) {
  if (pMod && pMod->L) {
    mDragging = 1;
    if (mEffect) {
      // The lock lives only inside these braces, so it is released before SetDirty and Redraw run.
      WDL_MutexLock lock(mEffect->GetMutex());
      mEffect->from_drawing(x, y);
    }
  } else if (pMod && pMod->R) {
    if (mEffect) mEffect->from_GUI(action::NextFilter);
  }
  SetDirty(true);
  Redraw();
}

void IMyPlots::OnMouseUp(int, int, IMouseMod*) {
  mDragging = 0;
}

void IMyPlots::OnMouseDrag(int x, int y, int, int, IMouseMod*) {
  if (mDragging != 1) return;
  // Without this limit a drag past the plot would push the sweep out of range; x = 900 becomes
  // 716, which is (716 - 49) / 667 = 1.
  const int xc = x < plot::kLeft ? plot::kLeft : (x > plot::kRight ? plot::kRight : x);
  if (mEffect) {
    WDL_MutexLock lock(mEffect->GetMutex());
    mEffect->from_drawing(xc, y);
  }
  SetDirty(true);
}

void IMyPlots::DrawCurve(IGraphics* g, const double* curve, int r, int gr, int b) {
  const LICE_pixel colour = LICE_RGBA(r, gr, b, 255);
  plot::CurvePoints(curve, mCurvePoints);
  plot::ClipCurve(mCurvePoints, kResponsePoints);
  for (int j = 0; j + 1 < kResponsePoints; ++j) {
    const plot::Point& p = mCurvePoints[j];
    const plot::Point& q = mCurvePoints[j + 1];
    // A hidden point drops the segments on both sides of it.
    if (p.y == plot::kNoPoint || q.y == plot::kNoPoint) continue;
    Line(g, p.x, p.y, q.x, q.y, colour);
    // A second stroke one row higher thickens the curve, except where it would rise above the top
    // row.
    if (p.y >= plot::kTop + 1 && q.y >= plot::kTop + 1) Line(g, p.x, p.y - 1, q.x, q.y - 1, colour);
    // The third stroke, one column to the right, skips the last segment (j = 666), whose end would
    // land on column 717, past kRight.
    if (j <= kResponsePoints - 3) Line(g, p.x + 1, p.y, q.x + 1, q.y, colour);
  }
}

bool IMyPlots::Draw(IGraphics* pGraphics) {
  if (!pGraphics || !mEffect) return true;
  const IPlugEffect& e = *mEffect;

  VerticalLine(pGraphics, plot::FrequencyX(e.mSweepPosition), LICE_RGBA(0, 255, 0, 255));
  const int cur = e.mCurrentFilter;
  // The index is checked before it is used, so an out-of-range current filter simply gets no line.
  if (cur >= 0 && cur < kMaxFilters)
    VerticalLine(pGraphics, plot::FrequencyX(e.mFilterFreq[cur]), LICE_RGBA(255, 255, 255, 255));

  // The right curve goes first, so the left one covers it where the two coincide.
  DrawCurve(pGraphics, e.mResponseRight, 255, 155, 155);
  DrawCurve(pGraphics, e.mResponseLeft, 255, 255, 255);

  plot::Marker markers[kMaxFilters];
  const int n = plot::PlaceMarkers(e.mFilterFreq, e.mFilterGain, kMaxFilters, markers);
  IText label(12, &COLOR_WHITE, "Arial", IText::kStyleBold, IText::kAlignCenter, 0,
              IText::kQualityDefault);
  for (int k = 0; k < n; ++k) {
    char text[16];
    std::snprintf(text, sizeof(text), "%d", markers[k].filter + 1);
    IRECT box = markers[k].box;
    // The black box hides the curves and lines behind the number.
    pGraphics->FillIRect(&COLOR_BLACK, &box);
    pGraphics->DrawIText(&label, text, &box, false);
  }
  return true;
}
