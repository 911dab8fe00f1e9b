// The numeric entry boxes: the text entry they open, what a committed text does, their text on
// the rendered surface, and the right button of the VST3 build.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/AlgDisplayN.h"
#include "framework/lice/LICE_Pixel.h"
#include "tests/editor/LogFilter.h"
#include "tests/support/Vst3Fixture.h"

using editortest::Only;
using Lines = std::vector<std::string>;

namespace {
struct Box {
  const char* name;
  int action;
  IRECT rect;
  const char* initial;
};
const Box kBoxes[] = {
    {"filter number", action::FilterNumberEntry, IRECT(112, 475, 131, 493), "1"},
    {"frequency", action::FrequencyEntry, IRECT(454, 506, 501, 524), ""},
    {"gain", action::GainEntry, IRECT(577, 506, 616, 524), ""},
    {"Q", action::QEntry, IRECT(673, 506, 712, 524), ""},
};
} // namespace

TEST_F(Vst3EditorTest, PressOpensTheTextEntryOverTheBox) {
  for (const Box& b : kBoxes) {
    SCOPED_TRACE(b.name);
    platform.ClearRecords();
    Take();
    Click(b.rect.L, b.rect.B - 1);
    const auto entries = platform.TextEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mRect, b.rect);
    EXPECT_EQ(entries[0].mText, b.initial);
    EXPECT_EQ(entries[0].mMaxLength, AlgDisplayN::kEntryLength);
    EXPECT_STREQ(entries[0].mStyle.mFont, "Arial");
    EXPECT_EQ(entries[0].mStyle.mSize, 18);
    // The framework brackets the press with an edit of the box's slot; the press sends nothing.
    EXPECT_EQ(Only(Take(), b.action, {b.action}),
              (Lines{"begin " + std::to_string(b.action), "end " + std::to_string(b.action)}));
    ASSERT_TRUE(platform.CancelOpenTextEntry());
    Gui()->OnTimer();
  }
}

TEST_F(Vst3EditorTest, CommittedTextReachesTheActionCut) {
  struct Case {
    const char* typed;
    const char* shown; // mDisplayText when the action runs
    const char* entry; // mEntryText when the action runs
  } cases[] = {
      {"1234567890", "1234567", "1234567890"},
      {"123456789012345", "1234567", "12345678901"},
      {"-6", "-6", "-6"},
      {"", "", ""},
  };
  for (const Box& b : kBoxes) {
    AlgDisplayN* box = static_cast<AlgDisplayN*>(Gui()->GetControl(33 + (b.action - 29)));
    ASSERT_EQ(box->GetRECT(), b.rect);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(b.name) + " '" + c.typed + "'");
      std::string shown = "?", entry = "?";
      int dispatched = -1;
      editortest::gOnDispatch = [&](int id) {
        dispatched = id;
        shown = box->mDisplayText.Get();
        entry = plug->mEntryText;
      };
      Click(b.rect.L + 3, b.rect.T + 3);
      ASSERT_TRUE(platform.CommitOpenTextEntry(c.typed));
      Take();
      box->SetClean();
      Gui()->OnTimer(); // the committed text is handed over on the next tick
      editortest::gOnDispatch = nullptr;
      EXPECT_EQ(dispatched, b.action);
      EXPECT_EQ(shown, c.shown);
      EXPECT_EQ(entry, c.entry);
      EXPECT_EQ(std::strlen(plug->mEntryText), std::strlen(c.entry));
      // The host is not told about the box's slot.
      EXPECT_EQ(Only(Take(), b.action, {}), Lines{});
      EXPECT_FALSE(platform.TextEntryIsOpen());
    }
  }
}

TEST_F(Vst3EditorTest, RightPressOnBoxGoesToTheHostMenuAndOpensNoEntry) {
  IMouseMod right(false, true);
  platform.ClearRecords();
  Click(460, 510, right);
  EXPECT_EQ(handler.mMenuParams, std::vector<vst3::ParamID>{action::FrequencyEntry});
  EXPECT_TRUE(platform.TextEntries().empty());
}

TEST_F(Vst3EditorTest, BoxDrawsItsTextAndNoBackground) {
  AlgDisplayN* box = plug->mFilterNumberEntry;
  EXPECT_STREQ(box->mDisplayText.Get(), "1");
  LICE_SysBitmap* bmp = Gui()->GetDrawBitmap();
  const LICE_pixel canvas = LICE_RGBA(255, 255, 255, 255);
  auto darkPixels = [&] {
    int n = 0;
    for (int y = 470; y < 505; ++y)
      for (int x = 105; x < 150; ++x)
        n += LICE_GETR(bmp->GetPixel(x, y)) < 128;
    return n;
  };
  box->mDisplayText.Set("");
  bmp->Clear(canvas);
  box->Draw(Gui());
  EXPECT_EQ(darkPixels(), 0); // no background of its own
  box->mDisplayText.Set("88");
  box->Draw(Gui());
  EXPECT_GT(darkPixels(), 20); // black text in the entry style
  for (int y = 470; y < 475; ++y)
    for (int x = 105; x < 150; ++x)
      EXPECT_EQ(bmp->GetPixel(x, y), canvas) << "above the box";
}
