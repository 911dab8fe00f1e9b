/*
 * Pins down the geometry of IRECT, whose right and bottom edges lie outside the rectangle, and the
 * defaults of IText along with the numeric values of a few enumerators. The tests work on local
 * values alone, without a plug-in or a window, so they can run in any order.
 */
#include "framework/iplug/IPlugStructs.h"

#include <gtest/gtest.h>

#include <string>

TEST(IRECT, ContainsTakesLeftAndTopButNotRightAndBottom) {
  const IRECT r(49, 97, 717, 392);
  struct Case {
    int x, y;
    bool inside;
  } cases[] = {{49, 97, true},    {716, 391, true}, {717, 200, false}, {48, 200, false},
               {300, 392, false}, {300, 96, false}, {300, 391, true}};
  for (const Case& c : cases)
    EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  // Because the right edge is excluded, the width is the plain difference, 717 - 49 = 668, and
  // equals the number of columns inside.
  EXPECT_EQ(r.W(), 668);
  EXPECT_EQ(r.H(), 295);
  EXPECT_FALSE(IRECT(5, 5, 5, 9).Contains(5, 6)); // an empty rectangle holds no point
}

TEST(IRECT, IntersectAndUnion) {
  const IRECT a(0, 0, 10, 10), b(5, 5, 20, 20), far(30, 30, 40, 40);
  EXPECT_EQ(a.Intersect(b), IRECT(5, 5, 10, 10));
  EXPECT_TRUE(a.Intersect(far).Empty());
  EXPECT_TRUE(IRECT(0, 0, 10, 10).Intersect(IRECT(10, 0, 20, 10)).Empty()); // edges only touch
  EXPECT_EQ(a.Union(b), IRECT(0, 0, 20, 20));
  EXPECT_EQ(IRECT().Union(far), far); // an empty operand does not count
  EXPECT_EQ(far.Union(IRECT(100, 100, 100, 200)), far);
  // Rectangles may share the right and bottom edge, although the point (10, 10) is outside both.
  EXPECT_TRUE(a.Contains(IRECT(2, 2, 10, 10)));
  EXPECT_FALSE(a.Contains(b));
}

TEST(IText, DefaultsAndEntryColours) {
  IText t(12, &COLOR_WHITE, "Verdana", IText::kStyleBold, IText::kAlignFar);
  EXPECT_STREQ(t.mFont, "Verdana");
  EXPECT_EQ(t.mSize, 12);
  EXPECT_EQ(t.mColor, IColor(255, 255, 255, 255));
  EXPECT_EQ(t.mStyle, IText::kStyleBold);
  EXPECT_EQ(t.mAlign, IText::kAlignFar);
  EXPECT_EQ(t.mOrientation, 0);
  EXPECT_EQ(t.mQuality, IText::kQualityDefault);
  EXPECT_EQ(t.mTextEntryBGColor, COLOR_WHITE);
  EXPECT_EQ(t.mTextEntryFGColor, COLOR_BLACK);
  EXPECT_EQ(t.mCached, nullptr);
  std::string longFont(100, 'f');
  t.SetFont(longFont.c_str());
  // The name is cut to leave room for the terminator.
  EXPECT_EQ(std::string(t.mFont), std::string(IText::kFontNameSize - 1, 'f'));
  // Stored values.
  EXPECT_EQ(kVertical, 0);
  EXPECT_EQ(kHorizontal, 1);
  EXPECT_EQ(kFileOpen, 0);
  EXPECT_EQ(kFileSave, 1);
  EXPECT_EQ(IChannelBlend::kBlendNone, 0);
  EXPECT_EQ(IChannelBlend::kBlendClobber, 1);
}
