// The editor a fresh instance builds: the 38 controls in order, their rectangles, classes,
// parameters, visibility, texts and styles, and which control a click reaches.
#include <cstring>
#include <string>
#include <typeinfo>

#include "editor/AlgDisplayN.h"
#include "editor/IMyBitmapControl.h"
#include "editor/IMyButton.h"
#include "editor/IMyFaderControl.h"
#include "editor/IMyIndicator.h"
#include "editor/IMyPlots.h"
#include "editor/IMyRadioButton.h"
#include "editor/IMyRadioButtonsControl.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ITextControl.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using coretest::PlugFixture;

// Checks the editor that the fixture's plug-in, held in mPlug, has built against one expected
// table, kRows. A row's position in that table is the control's index in IGraphics, and the first
// test pins each index to a class, rectangle, parameter and visibility. The later tests reach
// controls through the plug-in's member pointers or through the same indices written as plain
// numbers. Inserting or moving a control therefore shifts not just kRows but also the member list,
// the hit-test results and the overlap pairs.
enum Kind {
  kBitmap,
  kButton,
  kBitmapButton,
  kRadios,
  kSwitch,
  kFader,
  kLamp,
  kText,
  kPlot,
  kEntry
};

// Matches the exact dynamic class, not a base: typeid on the dereferenced pointer yields the most
// derived type, so a subclass of IBitmapControl would fail as kBitmap. A null pointer makes typeid
// throw std::bad_typeid, so the caller needs a valid index.
bool IsKind(IControl* c, Kind k) {
  const std::type_info& t = typeid(*c);
  switch (k) {
  case kBitmap:
    return t == typeid(IBitmapControl);
  case kButton:
    return t == typeid(IMyButton);
  case kBitmapButton:
    return t == typeid(IMyBitmapControl);
  case kRadios:
    return t == typeid(IMyRadioButtonsControl);
  case kSwitch:
    return t == typeid(IMyRadioButton);
  case kFader:
    return t == typeid(IMyFaderControl);
  case kLamp:
    return t == typeid(IMyIndicator);
  case kText:
    return t == typeid(ITextControl);
  case kPlot:
    return t == typeid(IMyPlots);
  case kEntry:
    return t == typeid(AlgDisplayN);
  }
  // Reached just for a value outside the enumerators, as each of the ten cases returns.
  return false;
}

// One expected control. The rectangle is left, top, right, bottom in editor pixels, with right and
// bottom exclusive; param is the bound parameter's index, or -1 for a control bound to none.
struct Row {
  Kind kind;
  IRECT rect;
  int param;
  bool hidden;
};

// Order matters: entry i is compared with GetControl(i). Parameter indices do not follow control
// indices; the button at index 3, for instance, is bound to 27 and the one at index 4 to 13.
// Parameters 23, 25 and 26 have no row.
const Row kRows[] = {
    {kBitmap, {0, 0, 730, 609}, -1, false},
    {kButton, {555, 23, 603, 44}, 11, false},
    {kButton, {611, 23, 659, 44}, 12, false},
    {kButton, {667, 23, 717, 44}, 27, false},
    {kButton, {555, 54, 632, 75}, 13, false},
    {kButton, {640, 54, 717, 75}, 14, false},
    {kButton, {86, 474, 107, 495}, 15, false},
    {kButton, {137, 474, 158, 495}, 16, false},
    {kButton, {258, 474, 366, 495}, 17, false},
    {kButton, {384, 474, 492, 495}, 18, false},
    {kButton, {510, 474, 618, 495}, 19, false},
    {kButton, {636, 474, 666, 495}, 20, false},
    {kButton, {684, 474, 714, 495}, 21, false},
    {kButton, {574, 560, 702, 581}, 22, false},
    {kBitmapButton, {282, 11, 349, 25}, 28, true},
    {kRadios, {282, 29, 304, 81}, 7, false},
    {kRadios, {179, 479, 239, 495}, 8, false},
    {kRadios, {93, 507, 291, 523}, 10, false},
    {kSwitch, {36, 562, 131, 578}, 9, false},
    {kFader, {376, 28, 531, 40}, 0, false},
    {kFader, {376, 69, 531, 81}, 1, false},
    {kFader, {45, 416, 723, 428}, 2, false},
    {kFader, {45, 438, 355, 450}, 3, false},
    {kFader, {413, 438, 723, 450}, 4, false},
    {kFader, {215, 564, 515, 576}, 5, false},
    {kFader, {49, 69, 204, 81}, 6, false},
    {kLamp, {31, 69, 43, 81}, -1, false},
    {kText, {205, 68, 251, 81}, -1, false},
    {kText, {63, 366, 550, 379}, -1, false},
    {kPlot, {49, 97, 717, 392}, -1, false},
    {kBitmap, {273, 151, 493, 338}, -1, true},
    {kText, {394, 182, 595, 190}, -1, true},
    {kBitmapButton, {347, 291, 420, 312}, 24, true},
    {kEntry, {112, 475, 131, 493}, 29, false},
    {kEntry, {454, 506, 501, 524}, 30, false},
    {kEntry, {577, 506, 616, 524}, 31, false},
    {kEntry, {673, 506, 712, 524}, 32, false},
    {kBitmap, {117, 467, 127, 471}, -1, true},
};

// Puts all four edges into one string, such as "555,23,603,44", so a failed comparison prints both
// whole rectangles instead of a single differing edge.
std::string Str(const IRECT& r) {
  return std::to_string(r.L) + "," + std::to_string(r.T) + "," + std::to_string(r.R) + "," +
         std::to_string(r.B);
}

TEST_F(PlugFixture, ControlsInOrderWithRectanglesParametersAndVisibility) {
  IGraphics* g = mPlug->GetGUI();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Width(), 730);
  EXPECT_EQ(g->Height(), 609);
  EXPECT_EQ(g->TimerIntervalMs(), 40);
  // Fatal on a mismatch, because the loop below indexes both the editor and kRows up to 37 and
  // dereferences what it gets.
  ASSERT_EQ(g->GetNControls(), 38);
  for (int i = 0; i < 38; ++i) {
    SCOPED_TRACE(i);
    IControl* c = g->GetControl(i);
    EXPECT_TRUE(IsKind(c, kRows[i].kind));
    EXPECT_EQ(Str(c->GetRECT()), Str(kRows[i].rect));
    EXPECT_EQ(c->ParamIdx(), kRows[i].param);
    EXPECT_EQ(c->IsHidden(), kRows[i].hidden);
    // The background and the hot spots copy; everything else blends.
    const int method = i <= 13 ? IChannelBlend::kBlendClobber : IChannelBlend::kBlendNone;
    EXPECT_EQ(c->GetBlend().mMethod, method);
    EXPECT_EQ(c->GetBlend().mWeight, 1.0f);
  }
}

TEST_F(PlugFixture, MembersPointAtTheirRows) {
  IGraphics* g = mPlug->GetGUI();
  const IPlugEffect& p = *mPlug;
  // The members have different pointer types, so their addresses are stored as const void* to fit
  // one list. The second value is the index in kRows: 14 to 37 in sequence, leaving out the
  // background and the hot spots.
  const std::pair<const void*, int> members[] = {
      {p.mSweepOutButton, 14},
      {p.mModeRadio, 15},
      {p.mChannelRadio, 16},
      {p.mFilterTypeRadio, 17},
      {p.mCrossfeedSwitch, 18},
      {p.mSweepVolumeFader, 19},
      {p.mBypassVolumeFader, 20},
      {p.mSweepFader, 21},
      {p.mGainFader, 22},
      {p.mWidthFader, 23},
      {p.mCrossfeedFader, 24},
      {p.mOutputGainFader, 25},
      {p.mClipIndicator, 26},
      {p.mOutputGainText, 27},
      {p.mPresetNameText, 28},
      {p.mPlots, 29},
      {p.mAboutImage, 30},
      {p.mVersionText, 31},
      {p.mAboutCloseButton, 32},
      {p.mFilterNumberEntry, 33},
      {p.mFrequencyEntry, 34},
      {p.mGainEntry, 35},
      {p.mQEntry, 36},
      {p.mFilterLed, 37},
  };
  for (const auto& [ptr, row] : members) {
    // Needed beside the address comparison: dynamic_cast of a null control gives null, so a null
    // member and a null control would count as equal.
    EXPECT_NE(ptr, nullptr) << row;
    // Compare as the control objects they are (each class derives from IControl first).
    EXPECT_EQ(dynamic_cast<const void*>(g->GetControl(row)), ptr) << row;
  }
  // Three of the seven faders stand for the group. Each track starts at the fader's top-left
  // corner and runs its full width; for the sweep volume fader at 376 to 531 that is a length of
  // 155.
  for (IMyFaderControl* f : {p.mSweepVolumeFader, p.mGainFader, p.mOutputGainFader}) {
    EXPECT_EQ(f->mEffect, mPlug.get());
    EXPECT_EQ(f->mTrackDirection, kHorizontal);
    EXPECT_EQ(f->mTrackX, f->GetRECT().L);
    EXPECT_EQ(f->mTrackY, f->GetRECT().T);
    EXPECT_EQ(f->mTrackLength, f->GetRECT().W());
  }
  EXPECT_EQ(p.mClipIndicator->mActionId, -1);
}

TEST_F(PlugFixture, TextsAndStyles) {
  const IPlugEffect& p = *mPlug;
  EXPECT_STREQ(p.mOutputGainText->GetTextString(), "0.0 dB");
  EXPECT_STREQ(p.mPresetNameText->GetTextString(), "");
  EXPECT_STREQ(p.mVersionText->GetTextString(), "1.5.2");
  EXPECT_STREQ(p.mFilterNumberEntry->mDisplayText.Get(), "1");
  for (AlgDisplayN* e : {p.mFrequencyEntry, p.mGainEntry, p.mQEntry})
    EXPECT_STREQ(e->mDisplayText.Get(), "");

  // Holds the control as an IControl so that plain text controls and number entries fit the same
  // table; the style is read through GetText(), which both share.
  struct Style {
    const IControl* c;
    const char* font;
    int size;
    IColor color;
    IText::EStyle style;
    IText::EAlign align;
    IColor entryBg;
  };
  // Of the three entries that start empty, just mQEntry is listed, so a style change to the
  // frequency or gain entry alone goes unnoticed here.
  const Style styles[] = {
      {p.mOutputGainText, "Verdana", 12, COLOR_WHITE, IText::kStyleBold, IText::kAlignFar,
       COLOR_WHITE},
      {p.mPresetNameText, "Verdana", 13, IColor(255, 220, 220, 220), IText::kStyleBold,
       IText::kAlignNear, COLOR_WHITE},
      {p.mVersionText, "Verdana", 16, COLOR_WHITE, IText::kStyleNormal, IText::kAlignNear,
       COLOR_WHITE},
      {p.mFilterNumberEntry, "Arial", 18, COLOR_BLACK, IText::kStyleNormal, IText::kAlignNear,
       COLOR_WHITE},
      {p.mQEntry, "Arial", 18, COLOR_BLACK, IText::kStyleNormal, IText::kAlignNear, COLOR_WHITE},
  };
  for (const Style& s : styles) {
    const IText& t = s.c->GetText();
    // Compares the characters of the font name; EXPECT_EQ would compare addresses.
    EXPECT_STREQ(t.mFont, s.font);
    EXPECT_EQ(t.mSize, s.size);
    EXPECT_EQ(t.mColor, s.color);
    EXPECT_EQ(t.mStyle, s.style);
    EXPECT_EQ(t.mAlign, s.align);
    EXPECT_EQ(t.mOrientation, 0);
    EXPECT_EQ(t.mQuality, IText::kQualityDefault);
    EXPECT_EQ(t.mTextEntryBGColor, s.entryBg);
    EXPECT_EQ(t.mTextEntryFGColor, COLOR_BLACK);
  }
}

// Every bound control shows its parameter's value, which is also its double-click default;
// unbound controls keep no default, and the clip lamp is unlit.
TEST_F(PlugFixture, BoundControlsShowAndDefaultToTheirParameter) {
  IGraphics* g = mPlug->GetGUI();
  for (int i = 0; i < g->GetNControls(); ++i) {
    IControl* c = g->GetControl(i);
    const int idx = c->ParamIdx();
    SCOPED_TRACE(i);
    // Unbound controls must leave the loop here, since their index of -1 is no valid argument for
    // GetParam.
    if (idx < 0) {
      EXPECT_EQ(c->GetDefaultValue(), -1.0);
      continue;
    }
    const double v = mPlug->GetParam(idx)->GetNormalized();
    // Exact equality of doubles is intended: the control should hold the very number GetNormalized
    // returns, not one that was rounded or converted on the way.
    EXPECT_EQ(c->GetValue(), v);
    EXPECT_EQ(c->GetDefaultValue(), v);
  }
  // Fixed numbers complement the loop, which compares control and parameter with each other and
  // would pass if both were wrong. The lamp is unbound, so the loop checks its default but not its
  // value.
  EXPECT_EQ(mPlug->mClipIndicator->GetValue(), 0.0);
  EXPECT_EQ(mPlug->mModeRadio->GetValue(), 0.5);
  EXPECT_EQ(mPlug->mWidthFader->GetValue(), 0.85);
}

// Every bitmap was loaded, and a second instance shares the decoded pixels of the first.
TEST_F(PlugFixture, BitmapsAreLoadedAndSharedBetweenInstances) {
  // Built while the fixture's instance is still alive, so both editors hold their bitmaps at the
  // moment the pixel pointers are compared.
  IPlugEffect second(IPlugInstanceInfo{});
  const IPlugEffect& p = *mPlug;
  const std::pair<const IBitmap*, const IBitmap*> pairs[] = {
      {&p.mSweepOutButton->GetBitmap(), &second.mSweepOutButton->GetBitmap()},
      {&p.mModeRadio->GetBitmap(), &second.mModeRadio->GetBitmap()},
      {&p.mCrossfeedSwitch->GetBitmap(), &second.mCrossfeedSwitch->GetBitmap()},
      {&p.mGainFader->GetBitmap(), &second.mGainFader->GetBitmap()},
      {&p.mClipIndicator->GetBitmap(), &second.mClipIndicator->GetBitmap()},
      {&p.mAboutImage->GetBitmap(), &second.mAboutImage->GetBitmap()},
      {&p.mAboutCloseButton->GetBitmap(), &second.mAboutCloseButton->GetBitmap()},
      {&p.mFilterLed->GetBitmap(), &second.mFilterLed->GetBitmap()},
  };
  for (const auto& [a, b] : pairs) {
    // Without this check two bitmaps that failed to load could pass the next line with equal null
    // pointers.
    EXPECT_FALSE(a->IsEmpty());
    EXPECT_EQ(a->mData, b->mData);
  }
  EXPECT_EQ(p.mModeRadio->GetBitmap().Frames(), 2);
  EXPECT_EQ(p.mClipIndicator->GetBitmap().Frames(), 2);
  EXPECT_EQ(p.mCrossfeedSwitch->GetBitmap().Frames(), 2);
}

// Mode buttons are 16 pixels square and 18 apart downwards (29, 47, 65); the channel and filter
// type buttons are 22 and 91 apart sideways. The mode group's own rectangle ends at 304, six
// pixels right of its buttons, while the other two groups end with their last button.
TEST_F(PlugFixture, RadioButtonsLieWhereTheLayoutDrawsThem) {
  struct Case {
    IMyRadioButtonsControl* group;
    IRECT buttons[3];
  };
  const Case cases[] = {
      {mPlug->mModeRadio, {{282, 29, 298, 45}, {282, 47, 298, 63}, {282, 65, 298, 81}}},
      {mPlug->mChannelRadio, {{179, 479, 195, 495}, {201, 479, 217, 495}, {223, 479, 239, 495}}},
      {mPlug->mFilterTypeRadio, {{93, 507, 109, 523}, {184, 507, 200, 523}, {275, 507, 291, 523}}},
  };
  for (const Case& c : cases) {
    // Fatal, so that GetButtonRECT is not asked for a button the group lacks.
    ASSERT_EQ(c.group->NButtons(), 3);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Str(c.group->GetButtonRECT(i)), Str(c.buttons[i]));
  }
}

// Which control a press reaches, with the About page hidden and shown.
TEST_F(PlugFixture, HitTestingFollowsTheOverlaps) {
  IGraphics* g = mPlug->GetGUI();
  struct Hit {
    int x, y;
    int hidden, shown; // control index with the About page hidden / shown
  };
  // The expected index is the highest one among the visible controls whose rectangle holds the
  // point. At 380,300 with the page shown, the plot (29), the picture (30) and the close button
  // (32) all contain it, and 32 wins. Index 0 covers the whole editor, so a point inside it falls
  // back to the background.
  const Hit hits[] = {
      {300, 250, 29, 30}, // plot, or the About picture over it
      {380, 300, 29, 32}, // the About close button
      {550, 186, 29, 31}, // the version text, reaching beyond the picture
      {100, 372, 29, 29}, // inside the preset-name line: the plot lies over it
      {300, 18, 0, 0},    // the hidden sweep-out button: the background
      {290, 46, 15, 15},  // between two mode buttons: still the group
      {49, 97, 29, 29},   // the plot's top-left corner
      {716, 391, 29, 29}, // its last pixel
      {717, 250, 0, 0},   // right of it
      {122, 469, 0, 0},   // the hidden filter lamp: the background
      {0, 0, 0, 0},       {729, 608, 0, 0},
  };
  // Switches the three About controls, 30 to 32, together; they start hidden.
  auto showAbout = [&](bool show) {
    mPlug->mAboutImage->Hide(!show);
    mPlug->mVersionText->Hide(!show);
    mPlug->mAboutCloseButton->Hide(!show);
  };
  for (const Hit& h : hits) {
    // Sets the state before both probes, because the previous point leaves the page shown.
    showAbout(false);
    EXPECT_EQ(g->GetMouseControlIdx(h.x, h.y), h.hidden) << h.x << "," << h.y;
    showAbout(true);
    EXPECT_EQ(g->GetMouseControlIdx(h.x, h.y), h.shown) << h.x << "," << h.y;
  }
}

// No two controls overlap except the ones the layout puts over each other.
TEST_F(PlugFixture, OnlyTheIntendedControlsOverlap) {
  IGraphics* g = mPlug->GetGUI();
  const std::pair<int, int> intended[] = {{28, 29}, {29, 30}, {29, 31},
                                          {29, 32}, {30, 31}, {30, 32}};
  // Starts at 1 because the background overlaps everything. With b above a, each pair is visited
  // once, and the intended pairs must name the smaller index first or they never match.
  for (int a = 1; a < 38; ++a)
    for (int b = a + 1; b < 38; ++b) {
      // Compares rectangles regardless of visibility, so the hidden About controls count as well.
      const bool overlap = g->GetControl(a)->GetRECT().Intersects(g->GetControl(b)->GetRECT());
      bool expected = false;
      for (const auto& [x, y] : intended)
        expected = expected || (x == a && y == b);
      // Works both ways: an unlisted overlap fails, and so does a listed pair that no longer
      // touches.
      EXPECT_EQ(overlap, expected) << a << " and " << b;
    }
}

} // namespace
