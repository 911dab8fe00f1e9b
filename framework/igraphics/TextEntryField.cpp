/*
 * Edits a line of text held as whole characters and paints it into a bitmap of its own. Decode
 * turns the UTF-8 text of the request into one element per character, so that the caret and the
 * anchor can be plain indices, and Encode turns it back for measuring, drawing and the result. The
 * text between anchor and caret is the selection, and equal indices mean none. Key changes only
 * this state and reports the outcome; Render works out the scroll position and the pixels from it.
 */
#include "framework/igraphics/TextEntryField.h"

#include "framework/igraphics/TextStyle.h"
#include "framework/lice/LICE_Draw.h"

#include <algorithm>
#include <climits>

namespace {

// UTF-8 to characters; a byte that starts no valid sequence stands for itself (Latin-1), so
// that no text is lost.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces, or -1 for a byte that cannot
    // lead: 0xC3 0xA9 gives n = 1 and (3 << 6) | 0x29 = 0xE9, while 0xC3 at the end of the text
    // fails the length test and is kept as it is.
    int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t c = n == 0 ? b : n == 1 ? (b & 0x1Fu) : n == 2 ? (b & 0x0Fu) : (b & 0x07u);
    bool valid = n >= 0 && i + static_cast<size_t>(n) < s.size();
    for (int k = 1; valid && k <= n; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cont >> 6) != 2) valid = false;
      c = (c << 6) | (cont & 0x3Fu);
    }
    // Only one byte is consumed here, so the bytes after a broken lead are tried afresh.
    if (!valid) {
      out.push_back(b);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(n) + 1;
  }
  return out;
}

std::string Encode(const std::u32string& s, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && i < s.size(); ++i) {
    const char32_t c = s[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | ((c >> 18) & 0x07)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The selection's colour: the text-entry background darkened halfway towards the text colour.
IColor SelectionColour(const IText& style) {
  const IColor& b = style.mTextEntryBGColor;
  const IColor& f = style.mTextEntryFGColor;
  // Three parts background to one part text colour: channels 255 and 0 give 191.
  return IColor(255, (b.R * 3 + f.R) / 4, (b.G * 3 + f.G) / 4, (b.B * 3 + f.B) / 4);
}

} // namespace

// Caret at the end and anchor at 0 select the whole text on opening. mCaret reads mText, so mText
// must stay declared before it.
TextEntryField::TextEntryField(const TextEntryRequest& request)
    : mRect(request.mRect), mStyle(request.mStyle), mText(Decode(request.mText)),
      mCaret(mText.size()), mAnchor(0),
      mPixels(std::max(0, request.mRect.W()), std::max(0, request.mRect.H())) {}

std::string TextEntryField::Text() const {
  return Encode(mText, mText.size());
}

void TextEntryField::EraseSelection() {
  const size_t lo = std::min(mCaret, mAnchor), hi = std::max(mCaret, mAnchor);
  mText.erase(lo, hi - lo);
  mCaret = mAnchor = lo;
}

void TextEntryField::Insert(char32_t c) {
  EraseSelection();
  mText.insert(mText.begin() + static_cast<std::ptrdiff_t>(mCaret), c);
  mAnchor = ++mCaret;
}

TextEntryField::EOutcome TextEntryField::Key(const WindowKeyEvent& key) {
  // Where a caret movement lands; with Shift the anchor stays and the selection grows.
  auto moveTo = [&](size_t to) {
    mCaret = to;
    if (!key.mShift) mAnchor = to;
  };
  switch (key.mKey) {
  case EWindowKey::kEnter:
    return EOutcome::kCommit;
  case EWindowKey::kEscape:
    return EOutcome::kCancel;
  case EWindowKey::kCharacter:
    if (key.mCtrl && (key.mChar == U'a' || key.mChar == U'A')) {
      mAnchor = 0;
      mCaret = mText.size();
    } else if (!key.mCtrl && key.mChar >= 0x20 && key.mChar != 0x7F) {
      Insert(key.mChar);
    }
    break;
  case EWindowKey::kBackspace:
    // Selects the one character before the caret so that EraseSelection can remove it; at the
    // start of the text the selection stays empty and nothing is erased.
    if (!HasSelection() && mCaret > 0) mAnchor = mCaret - 1;
    EraseSelection();
    break;
  case EWindowKey::kDelete:
    if (!HasSelection() && mCaret < mText.size()) mAnchor = mCaret + 1;
    EraseSelection();
    break;
  case EWindowKey::kLeft:
    // Without Shift a selection collapses to its near end: anchor 2 and caret 5 go to 2, not 4.
    if (HasSelection() && !key.mShift)
      moveTo(std::min(mCaret, mAnchor));
    else
      moveTo(mCaret > 0 ? mCaret - 1 : 0);
    break;
  case EWindowKey::kRight:
    if (HasSelection() && !key.mShift)
      moveTo(std::max(mCaret, mAnchor));
    else
      moveTo(std::min(mCaret + 1, mText.size()));
    break;
  case EWindowKey::kHome:
    moveTo(0);
    break;
  case EWindowKey::kEnd:
    moveTo(mText.size());
    break;
  default:
    break;
  }
  return EOutcome::kEditing;
}

int TextEntryField::TextWidth(size_t characters) const {
  const std::string s = Encode(mText, characters);
  const LICE_TextStyle style = ToLiceTextStyle(mStyle, mStyle.mTextEntryFGColor);
  return LICE_DrawText(nullptr, s.c_str(), style, 0, 0, INT_MAX / 2, mRect.H(), true).width;
}

const LICE_Bitmap& TextEntryField::Render() {
  const int w = mPixels.Width(), h = mPixels.Height();
  mPixels.Clear(ToLicePixel(mStyle.mTextEntryBGColor));
  LICE_TextStyle style = ToLiceTextStyle(mStyle, mStyle.mTextEntryFGColor);
  const int total = TextWidth(mText.size());
  const int caretX = TextWidth(mCaret);
  // Placed by the style's alignment while it fits; a longer text from the left, scrolled so
  // that the caret stays inside.
  int left = 0;
  if (total < w) {
    mScroll = 0;
    left = style.align == LICE_TextAlign::Near  ? 0
           : style.align == LICE_TextAlign::Far ? w - 1 - total
                                                : (w - total) / 2;
  } else {
    // In a field 100 wide, a caret at 150 moves the scroll from 0 to 52 and is drawn in column 98;
    // taking it back to 30 sets the scroll to 30, column 0.
    if (caretX - mScroll > w - 2) mScroll = caretX - (w - 2);
    if (caretX - mScroll < 0) mScroll = caretX;
    left = -mScroll;
  }
  // left already holds the alignment, so the text must be drawn from there and not aligned again.
  style.align = LICE_TextAlign::Near;
  if (HasSelection()) {
    const int a = TextWidth(std::min(mCaret, mAnchor)), b = TextWidth(std::max(mCaret, mAnchor));
    // Filled before the text is drawn, or it would cover the letters.
    LICE_FillRect(&mPixels, left + a, 0, b - a, h, ToLicePixel(SelectionColour(mStyle)), 1.0f,
                  LICE_BLIT_MODE_COPY);
  }
  const std::string text = Text();
  LICE_DrawText(&mPixels, text.c_str(), style, left, 0, left + total + 1, h);
  if (!HasSelection())
    LICE_FillRect(&mPixels, left + caretX, 1, 1, h - 2, style.colour, 1.0f, LICE_BLIT_MODE_COPY);
  return mPixels;
}
