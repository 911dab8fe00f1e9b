// The numeric entry box: shows a short text and, when pressed, opens the editor's text entry
// over itself; the committed text goes to the plug-in (mEntryText) and the box's action.
#pragma once

#include "framework/igraphics/IControl.h"
#include "framework/wdl/WDL_String.h"

class IPlugEffect;

class AlgDisplayN : public IControl {
public:
  // Characters the text entry holds where the platform limits it.
  static constexpr int kEntryLength = 6;
  // Characters of a committed text the box keeps for display (one more than kEntryLength).
  static constexpr int kDisplayLength = kEntryLength + 1;

  // rect: the box; action: the EGuiAction number (29..32), also the parameter index; pText:
  // the style (copied; null: the default style); text: the initial text (null: empty).
  // Value prompting disabled, text-entry length kEntryLength, no blend. Editor thread.
  AlgDisplayN(IPlugEffect* pPlug, IRECT rect, int action, const IText* pText, const char* text);
  ~AlgDisplayN() override = default;

  // Opens the surface's text entry over the box with its style and mDisplayText (any button;
  // the VST3 wrapper has already given right presses to the host's menu). Editor thread.
  void OnMouseDown(int x, int y, IMouseMod* pMod) override;
  // Draws mDisplayText with the box's style from the top of its rectangle, no background.
  bool Draw(IGraphics* pGraphics) override;
  // A committed entry (null counts as empty): mDisplayText = its first kDisplayLength
  // characters, mEntryText of the plug-in = its first 11, from_GUI(mActionId), then
  // SetDirty(false) (drawn on the next tick, host not informed). Editor thread, no lock.
  void TextFromTextEntry(const char* text) override;

  IPlugEffect* mEffect;
  int mActionId;
  // The text the box shows. Written by the box and directly by the plug-in, which then sets
  // the redraw request (Redraw()). Editor thread.
  WDL_String mDisplayText;
};
