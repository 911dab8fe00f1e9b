/*
 * Keeps its own copy of a text and draws it through the surface, marking itself dirty only when
 * the text changes.
 */
#include "framework/igraphics/ITextControl.h"

#include "framework/igraphics/IGraphics.h"

ITextControl::ITextControl(IPlugBase* pPlug, IRECT rect, const IText* pText, const char* str)
    : IControl(pPlug, rect, -1, IChannelBlend(IChannelBlend::kBlendNone, 1.0f)),
      mStr(str ? str : "") {
  if (pText) mText = *pText;
}

void ITextControl::SetTextFromPlug(const char* str) {
  const char* text = str ? str : "";
  if (mStr == text) return;
  mStr = text;
  SetDirty(false);
}

bool ITextControl::Draw(IGraphics* pGraphics) {
  // An empty text skips the drawing call and paints nothing.
  if (pGraphics && !mStr.empty()) pGraphics->DrawIText(&mText, mStr.c_str(), &mRECT);
  return true;
}
