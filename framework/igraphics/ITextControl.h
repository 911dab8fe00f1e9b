// The stock text control: draws a text in a style inside its rectangle.
#pragma once

#include "framework/igraphics/IControl.h"

#include <string>

class ITextControl : public IControl {
public:
  // No parameter, blend method 0 at weight 1, a copy of the style (null: the default style) and
  // of the text (null: empty).
  ITextControl(IPlugBase* pPlug, IRECT rect, const IText* pText, const char* str = "");
  ~ITextControl() override = default;

  // Replaces the text and marks the control dirty, only when str differs from the present text
  // (null counts as empty). The host is not informed.
  void SetTextFromPlug(const char* str);
  const char* GetTextString() const { return mStr.c_str(); }

  // Draws the text from the top edge of the rectangle with the style's alignment (not clipped to
  // the rectangle). Returns true.
  bool Draw(IGraphics* pGraphics) override;

protected:
  std::string mStr;
};
