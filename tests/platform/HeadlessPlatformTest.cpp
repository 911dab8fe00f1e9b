// The scripted platform: what it records and how it answers.
#include "framework/platform/headless/HeadlessPlatform.h"
#include "tests/support/Environment.h"

#include <gtest/gtest.h>

namespace {

// Keeps both kinds of answer in one vector in arrival order, so a test can check the order of
// commits and cancels together. The plus sign marks a commit: a committed text "cancel" would be
// stored as "+cancel" and not be mistaken for a cancellation.
struct Receiver : ITextEntryReceiver {
  void OnTextEntryCommitted(const char* text) override {
    answers.push_back(std::string("+") + text);
  }
  void OnTextEntryCancelled() override { answers.push_back("cancel"); }
  std::vector<std::string> answers;
};

TEST(HeadlessPlatform, RecordsNoticesAsShown) {
  HeadlessPlatform p;
  p.ShowNotice("Info", "File Open Error 1.", ENoticeKind::kInfo);
  p.ShowNotice("Error", "AppData Error!", ENoticeKind::kError);
  // Null title and text must be recorded as empty strings, which the checks on the third notice
  // confirm.
  p.ShowNotice(nullptr, nullptr, ENoticeKind::kInfo);
  const auto notices = p.Notices();
  // ASSERT ends the test on a wrong count, because the indexing below would otherwise read past
  // the end.
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].mTitle, "Info");
  EXPECT_EQ(notices[0].mText, "File Open Error 1.");
  EXPECT_EQ(notices[0].mKind, ENoticeKind::kInfo);
  EXPECT_EQ(notices[1].mTitle, "Error");
  EXPECT_EQ(notices[1].mKind, ENoticeKind::kError);
  EXPECT_EQ(notices[2].mTitle, "");
  EXPECT_EQ(notices[2].mText, "");
  p.ClearRecords();
  EXPECT_TRUE(p.Notices().empty());
}

TEST(HeadlessPlatform, AnswersFilePromptsInQueueOrderAndRecordsEachQuestion) {
  HeadlessPlatform p;
  p.QueueFilePromptAnswer("/a/one.hdp");
  p.QueueFilePromptAnswer(""); // a cancelled prompt
  p.QueueFilePromptAnswer("/b/two.txt");
  // The answer depends only on queue position: this save prompt takes the first entry, whatever
  // action, extension or folder it passes.
  EXPECT_EQ(p.PromptForFile(kFileSave, "hdp", "/a"), "/a/one.hdp");
  EXPECT_EQ(p.PromptForFile(kFileOpen, "hdp", "/a"), "");
  EXPECT_EQ(p.PromptForFile(kFileOpen, "txt", "/b"), "/b/two.txt");
  EXPECT_EQ(p.PromptForFile(kFileOpen, nullptr, nullptr), ""); // queue used up: cancelled
  const auto asked = p.FilePrompts();
  // Three answers were queued but four prompts asked, so a prompt that finds the queue empty is
  // recorded too.
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].mAction, kFileSave);
  EXPECT_EQ(asked[0].mExtension, "hdp");
  EXPECT_EQ(asked[0].mFolder, "/a");
  EXPECT_EQ(asked[2].mAction, kFileOpen);
  EXPECT_EQ(asked[2].mExtension, "txt");
  EXPECT_EQ(asked[3].mExtension, "");
}

TEST(HeadlessPlatform, TextEntriesAnswerFromTheQueueOrStayOpen) {
  HeadlessPlatform p;
  Receiver r;
  TextEntryRequest request;
  request.mText = "3";
  request.mMaxLength = 6;
  // Commits and cancels share one queue, and each opening takes one entry from its front: "42"
  // answers the first, the cancel the second.
  p.QueueTextEntryCommit("42");
  p.QueueTextEntryCancel();
  p.OpenTextEntry(&r, request);
  p.OpenTextEntry(&r, request);
  EXPECT_EQ(r.answers, (std::vector<std::string>{"+42", "cancel"}));
  EXPECT_FALSE(p.TextEntryIsOpen());

  p.OpenTextEntry(&r, request); // nothing queued: stays open
  EXPECT_TRUE(p.TextEntryIsOpen());
  // The commit reaches the receiver as "+7" and closes the entry, so the second commit and the
  // cancel below find nothing open and return false.
  EXPECT_TRUE(p.CommitOpenTextEntry("7"));
  EXPECT_FALSE(p.CommitOpenTextEntry("8"));
  EXPECT_FALSE(p.CancelOpenTextEntry());

  // A second entry replaces an open one, which ends cancelled; a closed one hears nothing.
  Receiver other;
  p.OpenTextEntry(&r, request);
  p.OpenTextEntry(&other, request);
  p.CloseTextEntry(&other);
  EXPECT_FALSE(p.CancelOpenTextEntry());
  EXPECT_EQ(r.answers, (std::vector<std::string>{"+42", "cancel", "+7", "cancel"}));
  EXPECT_TRUE(other.answers.empty());
  // Two entries answered from the queue, one left open and two in the replacement step make five:
  // each opening is recorded, however it ended.
  ASSERT_EQ(p.TextEntries().size(), 5u);
  EXPECT_EQ(p.TextEntries()[0].mText, "3");
  EXPECT_EQ(p.TextEntries()[0].mMaxLength, 6);
}

TEST(HeadlessPlatform, RecordsOpenedDocuments) {
  HeadlessPlatform p;
  EXPECT_TRUE(p.OpenDocument("/x/help/1.htm"));
  EXPECT_EQ(p.OpenedDocuments(), std::vector<std::string>{"/x/help/1.htm"});
  p.SetDocumentsFolder("/somewhere/Docs");
  EXPECT_EQ(p.DocumentsFolder(), "/somewhere/Docs");
}

TEST(Platform, CurrentIsBuiltInUnlessReplaced) {
  IPlatform* builtIn = IPlatform::Current();
  ASSERT_NE(builtIn, nullptr);
  {
    // The inner scope ends this object's life before the check that the built-in platform is
    // current again.
    HeadlessPlatform p;
    IPlatform::SetCurrent(&p);
    EXPECT_EQ(IPlatform::Current(), &p);
  } // a scripted platform going away stops being current
  EXPECT_EQ(IPlatform::Current(), builtIn);
  // The built-in platform without a dialog program on PATH: prompts answer as cancelled; its
  // text entries (drawn by the editor's window when it has one) too.
  testsupport::ScopedEnv noPrograms("PATH", "/nonexistent");
  EXPECT_EQ(builtIn->PromptForFile(kFileOpen, "txt", "/tmp"), "");
  Receiver r;
  builtIn->OpenTextEntry(&r, TextEntryRequest());
  // The cancellation must arrive before OpenTextEntry returns, since the check follows at once.
  EXPECT_EQ(r.answers, std::vector<std::string>{"cancel"});
}

} // namespace
