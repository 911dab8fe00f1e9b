/*
 * Shows a short text and lets the user replace it. A press opens the text entry filled with the
 * current text; the committed text comes back through TextFromTextEntry, which updates the display
 * and then notifies the plug-in.
 */
#include "editor/AlgDisplayN.h"

#include <cstring>

#include "core/IPlugEffect.h"
#include "framework/igraphics/IGraphics.h"

AlgDisplayN::AlgDisplayN(IPlugEffect* pPlug, IRECT rect, int action, const IText* pText,
                         const char* text)
    : IControl(pPlug, rect, action, IChannelBlend(IChannelBlend::kBlendNone)), mEffect(pPlug),
      mActionId(action), mDisplayText(text ? text : "") {
  DisablePrompt(true);
  if (pText) SetText(*pText);
  SetTextEntryLength(kEntryLength);
}

void AlgDisplayN::OnMouseDown(int, int, IMouseMod*) {
  if (mGraphics) mGraphics->CreateTextEntry(this, mText, mRECT, mDisplayText.Get());
}

bool AlgDisplayN::Draw(IGraphics* pGraphics) {
  if (!pGraphics) return true;
  IRECT r = mRECT;
  return pGraphics->DrawIText(&mText, mDisplayText.Get(), &r, false);
}

void AlgDisplayN::TextFromTextEntry(const char* text) {
  if (!text) text = "";
  mDisplayText.Set(text, kDisplayLength);
  if (mEffect) {
    char* dst = mEffect->mEntryText;
    const size_t cap = sizeof(mEffect->mEntryText) - 1;
    size_t n = 0;
    while (n < cap && text[n] != '\0')
      ++n;
    // The copy and its zero must be in place before from_GUI runs, so the action finds the new
    // text. With cap 11, a 14-character entry keeps 11 and the zero goes to index 11.
    std::memcpy(dst, text, n);
    dst[n] = '\0';
    mEffect->from_GUI(mActionId);
  }
  SetDirty(false);
}
