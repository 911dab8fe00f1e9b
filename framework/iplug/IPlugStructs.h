// Basic value types shared by the plug-in base and the editor surface: rectangles, colours,
// text styles, mouse modifiers, blending and a few small enumerations. Plain values, safe to
// copy on any thread.
#pragma once

#include <algorithm>
#include <cstring>

// An integer rectangle in editor pixels (origin top left, x right, y down). A point is inside
// when left <= x < right and top <= y < bottom.
struct IRECT {
  int L = 0, T = 0, R = 0, B = 0;

  IRECT() = default;
  IRECT(int l, int t, int r, int b) : L(l), T(t), R(r), B(b) {}

  int W() const { return R - L; }
  int H() const { return B - T; }
  // True when the rectangle covers no pixel (zero or negative width or height).
  bool Empty() const { return R <= L || B <= T; }
  // Hit test: left <= x < right and top <= y < bottom.
  bool Contains(int x, int y) const { return x >= L && x < R && y >= T && y < B; }
  // True when every pixel of other is inside this rectangle.
  bool Contains(const IRECT& other) const {
    return !other.Empty() && other.L >= L && other.R <= R && other.T >= T && other.B <= B;
  }
  bool Intersects(const IRECT& other) const { return !Intersect(other).Empty(); }
  // The common part of both rectangles; an empty rectangle (all zero) when they do not overlap.
  IRECT Intersect(const IRECT& other) const {
    IRECT r(std::max(L, other.L), std::max(T, other.T), std::min(R, other.R), std::min(B, other.B));
    return r.Empty() ? IRECT() : r;
  }
  // The smallest rectangle holding both; an empty operand does not count.
  IRECT Union(const IRECT& other) const {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return IRECT(std::min(L, other.L), std::min(T, other.T), std::max(R, other.R),
                 std::max(B, other.B));
  }
  bool operator==(const IRECT& o) const = default;
};

// A colour with alpha; each component 0..255.
struct IColor {
  int A = 255, R = 0, G = 0, B = 0;

  IColor() = default;
  IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}
  bool operator==(const IColor& o) const = default;
};

const IColor COLOR_TRANSPARENT(0, 0, 0, 0);
const IColor COLOR_WHITE(255, 255, 255, 255);
const IColor COLOR_BLACK(255, 0, 0, 0);
const IColor COLOR_GRAY(255, 127, 127, 127);
const IColor COLOR_RED(255, 255, 0, 0);
const IColor COLOR_GREEN(255, 0, 255, 0);
const IColor COLOR_BLUE(255, 0, 0, 255);
// Colours of the text-entry box: white background, black text.
const IColor DEFAULT_TEXT_ENTRY_BGCOLOR(255, 255, 255, 255);
const IColor DEFAULT_TEXT_ENTRY_FGCOLOR(255, 0, 0, 0);

// A text style. The font name is held in a fixed 64-byte field (always zero-terminated).
struct IText {
  static constexpr int kFontNameSize = 64;
  static constexpr int kDefaultTextSize = 14;

  enum EStyle { kStyleNormal = 0, kStyleBold = 1, kStyleItalic = 2 };
  enum EAlign { kAlignNear = 0, kAlignCenter = 1, kAlignFar = 2 };
  enum EQuality {
    kQualityDefault = 0,
    kQualityNonAntiAliased = 1,
    kQualityAntiAliased = 2,
    kQualityClearType = 3
  };

  char mFont[kFontNameSize] = "Arial";
  int mSize = kDefaultTextSize;
  IColor mColor = COLOR_BLACK;
  EStyle mStyle = kStyleNormal;
  EAlign mAlign = kAlignCenter;
  int mOrientation = 0; // tenths of a degree, 0 = horizontal
  EQuality mQuality = kQualityDefault;
  IColor mTextEntryBGColor = DEFAULT_TEXT_ENTRY_BGCOLOR;
  IColor mTextEntryFGColor = DEFAULT_TEXT_ENTRY_FGCOLOR;
  // Opaque font handle cached by the drawing layer; null until the font is first used. Not owned.
  void* mCached = nullptr;

  IText() = default;
  // Font name may be null (keeps "Arial"); longer names are cut to fit the field.
  IText(int size, const IColor* pColor = nullptr, const char* font = nullptr,
        EStyle style = kStyleNormal, EAlign align = kAlignCenter, int orientation = 0,
        EQuality quality = kQualityDefault, const IColor* pTEBGColor = nullptr,
        const IColor* pTEFGColor = nullptr)
      : mSize(size), mColor(pColor ? *pColor : COLOR_BLACK), mStyle(style), mAlign(align),
        mOrientation(orientation), mQuality(quality),
        mTextEntryBGColor(pTEBGColor ? *pTEBGColor : DEFAULT_TEXT_ENTRY_BGCOLOR),
        mTextEntryFGColor(pTEFGColor ? *pTEFGColor : DEFAULT_TEXT_ENTRY_FGCOLOR) {
    SetFont(font ? font : "Arial");
  }
  // Stores a copy of the font name, cut to kFontNameSize - 1 characters.
  void SetFont(const char* font) {
    std::memset(mFont, 0, sizeof(mFont));
    if (font) std::strncpy(mFont, font, sizeof(mFont) - 1);
  }
};

// Mouse buttons and modifier keys of a mouse event: left, right, shift, control, alt.
// A right click (and on macOS a Command-click) is reported as R.
struct IMouseMod {
  bool L = false, R = false, S = false, C = false, A = false;

  IMouseMod() = default;
  IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
      : L(l), R(r), S(s), C(c), A(a) {}
};

// How a bitmap is combined with what is already drawn.
struct IChannelBlend {
  enum EBlendMethod {
    kBlendNone = 0,    // alpha-blended (the bitmap's alpha is honoured)
    kBlendClobber = 1, // plain copy, the bitmap's alpha ignored
    kBlendAdd = 2,
    kBlendColorDodge = 3,
  };
  EBlendMethod mMethod = kBlendNone;
  float mWeight = 1.0f; // 0..1

  IChannelBlend() = default;
  IChannelBlend(EBlendMethod method, float weight = 1.0f) : mMethod(method), mWeight(weight) {}
};

// Direction of faders and radio-button rows. Stored values.
enum EDirection { kVertical = 0, kHorizontal = 1 };

// Action of a file prompt. Stored values.
enum EFileAction { kFileOpen = 0, kFileSave = 1 };
