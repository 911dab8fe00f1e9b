// Text entry and the file prompt of the surface, answered by the scripted platform.
#include "SurfaceTestSupport.h"

#include "framework/platform/headless/HeadlessPlatform.h"
#include "framework/wdl/WDL_String.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Log = std::vector<std::string>;

// Fixture with a scripted platform under a surface that holds two probe controls. Tests request
// entries through gfx, play the user's answer through platform, and read in log what reached a
// control.
class TextEntry : public ::testing::Test {
protected:
  void SetUp() override {
    IPlatform::SetCurrent(&platform);
    gfx = std::make_unique<IGraphics>(nullptr, 200, 100);
    box = new ProbeControl(nullptr, "box", IRECT(112, 75, 131, 93), 29, &log);
    box->SetTextEntryLength(6);
    other = new ProbeControl(nullptr, "other", IRECT(0, 0, 10, 10), -1, &log);
    // The surface deletes its attached controls with itself, so box and other dangle once gfx is
    // reset.
    gfx->AttachControl(box);
    gfx->AttachControl(other);
    style = IText(18, &COLOR_BLACK, "Arial", IText::kStyleNormal, IText::kAlignNear);
  }
  void TearDown() override { IPlatform::SetCurrent(nullptr); }

  // Members are destroyed in reverse order: the surface goes first, while the platform and the log
  // its probes write to still exist.
  HeadlessPlatform platform;
  Log log;
  std::unique_ptr<IGraphics> gfx;
  ProbeControl* box = nullptr;
  ProbeControl* other = nullptr;
  IText style;
};

TEST_F(TextEntry, CommittedTextReachesTheControlOnTheNextTick) {
  gfx->CreateTextEntry(box, style, box->GetRECT(), "12");
  ASSERT_EQ(platform.TextEntries().size(), 1u);
  const TextEntryRequest asked = platform.TextEntries()[0];
  EXPECT_EQ(asked.mRect, IRECT(112, 75, 131, 93));
  EXPECT_EQ(asked.mText, "12");
  EXPECT_EQ(asked.mMaxLength, 6);
  EXPECT_STREQ(asked.mStyle.mFont, "Arial");
  EXPECT_EQ(asked.mStyle.mSize, 18);
  EXPECT_TRUE(platform.TextEntryIsOpen());

  // At most one entry at a time: a second request is ignored.
  gfx->CreateTextEntry(other, style, other->GetRECT(), "x");
  EXPECT_EQ(platform.TextEntries().size(), 1u);

  // The commit leaves the text waiting; OnTimer delivers it and ends the pending state, which lets
  // the next request through.
  ASSERT_TRUE(platform.CommitOpenTextEntry("-6"));
  EXPECT_TRUE(log.empty()); // not yet: the text is handed over on the timer tick
  gfx->OnTimer();
  EXPECT_EQ(log[0], "box text '-6'");
  EXPECT_FALSE(gfx->TextEntryPending());

  // Afterwards another entry may open.
  gfx->CreateTextEntry(other, style, other->GetRECT(), nullptr);
  ASSERT_EQ(platform.TextEntries().size(), 2u);
  // A null initial text arrives as an empty string.
  EXPECT_EQ(platform.TextEntries()[1].mText, "");
}

TEST_F(TextEntry, ScriptedAnswersCommitEmptyTextOrCancel) {
  // Queued answers are used up in request order: empty text, cancel, then 13 characters against
  // box's limit of 6. Empty text must still reach the control, unlike a cancel.
  platform.QueueTextEntryCommit("");
  platform.QueueTextEntryCancel();
  platform.QueueTextEntryCommit("0123456789abc");

  gfx->CreateTextEntry(box, style, box->GetRECT(), "1");
  gfx->OnTimer();
  gfx->CreateTextEntry(box, style, box->GetRECT(), "1"); // cancelled: nothing is called
  gfx->OnTimer();
  gfx->CreateTextEntry(box, style, box->GetRECT(), "1");
  gfx->OnTimer();
  Log texts;
  // Probes also log draws, so the text lines are picked out before comparing.
  for (const std::string& line : log)
    if (line.find(" text ") != std::string::npos) texts.push_back(line);
  // The platform hands over what was typed; cutting it is the control's business.
  EXPECT_EQ(texts, (Log{"box text ''", "box text '0123456789abc'"}));
  EXPECT_FALSE(platform.TextEntryIsOpen());
}

TEST_F(TextEntry, SurfaceGoingAwayClosesItsEntry) {
  gfx->CreateTextEntry(box, style, box->GetRECT(), "5");
  ASSERT_TRUE(platform.TextEntryIsOpen());
  // An entry left open here could later be answered for a deleted control. The commit below finds
  // nothing open and returns false.
  gfx.reset();
  EXPECT_FALSE(platform.TextEntryIsOpen());
  EXPECT_FALSE(platform.CommitOpenTextEntry("7"));
}

TEST_F(TextEntry, FilePromptGoesThroughThePlatform) {
  platform.QueueFilePromptAnswer("/home/me/Documents/Orvanta Tressel/my.hdp");
  // Starts non-empty to show that an answer replaces the old path and a cancelled prompt clears
  // it.
  WDL_String path("stale");
  gfx->PromptForFile(&path, kFileSave, "/home/me/Documents/Orvanta Tressel", "hdp");
  EXPECT_STREQ(path.Get(), "/home/me/Documents/Orvanta Tressel/my.hdp");
  gfx->PromptForFile(&path, kFileOpen, "/tmp", "txt"); // nothing queued: cancelled
  EXPECT_STREQ(path.Get(), "");
  gfx->PromptForFile(nullptr, kFileOpen, "/tmp", "txt");

  const auto prompts = platform.FilePrompts();
  // The call with a null path does not reach the platform, so three calls leave two prompts.
  ASSERT_EQ(prompts.size(), 2u);
  EXPECT_EQ(prompts[0].mAction, kFileSave);
  EXPECT_EQ(prompts[0].mExtension, "hdp");
  EXPECT_EQ(prompts[0].mFolder, "/home/me/Documents/Orvanta Tressel");
  EXPECT_EQ(prompts[1].mAction, kFileOpen);
  EXPECT_EQ(prompts[1].mExtension, "txt");
}

} // namespace
