// The one-line text field the surface draws itself over a control while the listener types,
// where the window's form offers no field of its own: the control's rectangle, its style and
// its text-entry colours; no length limit and no character filter; all of the text selected
// when it opens. Characters replace the selection; Backspace and Delete remove it or the
// character before or after the caret; Left, Right, Home and End move the caret (with Shift they
// extend the selection); Ctrl+A selects all; Enter commits and Escape cancels. A text wider than
// the field scrolls so that the caret stays in view. Editor thread.
#pragma once

#include "framework/lice/LICE_Bitmap.h"
#include "framework/platform/IPlatform.h"

#include <string>

class TextEntryField {
public:
  enum class EOutcome { kEditing, kCommit, kCancel };

  explicit TextEntryField(const TextEntryRequest& request);

  // One key press; what the field wants done.
  EOutcome Key(const WindowKeyEvent& key);
  // The text, UTF-8.
  std::string Text() const;
  // Where the field sits (editor pixels).
  const IRECT& Rect() const { return mRect; }
  // The field's pixels, its rectangle's size, drawn anew.
  const LICE_Bitmap& Render();

private:
  void Insert(char32_t c);
  void EraseSelection();
  bool HasSelection() const { return mCaret != mAnchor; }
  int TextWidth(size_t characters) const;

  IRECT mRect;
  IText mStyle;
  std::u32string mText;
  size_t mCaret = 0;  // characters before the caret
  size_t mAnchor = 0; // the other end of the selection (== mCaret: none)
  int mScroll = 0;    // pixels of the text scrolled out on the left
  LICE_Bitmap mPixels;
};
