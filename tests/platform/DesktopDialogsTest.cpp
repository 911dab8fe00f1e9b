// The built-in platform's desktop dialogs and opener, run for real as child processes against
// stand-in programs on PATH that record their argument vectors and answer as told.
#include <gtest/gtest.h>

#include <fstream>

#include "framework/platform/IPlatform.h"
#include "tests/support/StandInPrograms.h"

using testsupport::StandInPrograms;
using Args = std::vector<std::string>;

namespace {

// Clearing the current platform first makes Current() fall back to the built-in one, whatever was
// set before. The tests go through this for each call instead of keeping the pointer.
IPlatform* BuiltIn() {
  IPlatform::SetCurrent(nullptr);
  return IPlatform::Current();
}

TEST(DesktopDialogs, NoticesThroughZenityTakeTheTextAsItIs) {
  // Both programs are offered, so the empty kdialog record at the end shows that zenity is
  // preferred.
  StandInPrograms programs({"zenity", "kdialog"});
  // Quotes, blanks and the shell's special characters reach the dialog untouched.
  const char* text = "File Open Error 1. $HOME `id` \"q\" 'a'; *";
  BuiltIn()->ShowNotice("Info", text, ENoticeKind::kInfo);
  BuiltIn()->ShowNotice("Error", "AppData Error!", ENoticeKind::kError);
  // Each inner list is one run's argument vector, in call order. The text stays a single element
  // however many blanks and quotes it holds, and --no-markup keeps zenity from reading it as
  // markup.
  EXPECT_EQ(
      programs.Calls("zenity"),
      (std::vector<Args>{
          {"--info", "--title=Info", std::string("--text=") + text, "--ok-label=OK", "--no-markup"},
          {"--error", "--title=Error", "--text=AppData Error!", "--ok-label=OK", "--no-markup"}}));
  EXPECT_TRUE(programs.Calls("kdialog").empty());
}

TEST(DesktopDialogs, FilePromptsThroughZenity) {
  StandInPrograms programs({"zenity"});
  testsupport::TempFolder folder;
  const std::string dir = folder.Path();
  const std::string existing = dir + "/list.txt";
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // prompt looks for it.
  std::ofstream(existing) << "PK Fc 100 Gain 1 Q 1\n";

  // Save: a name typed without the extension gets it.
  programs.Answer("zenity", dir + "/mine");
  EXPECT_EQ(BuiltIn()->PromptForFile(kFileSave, "hdp", dir.c_str()), dir + "/mine.hdp");
  programs.Answer("zenity", dir + "/mine.hdp");
  EXPECT_EQ(BuiltIn()->PromptForFile(kFileSave, "hdp", dir.c_str()), dir + "/mine.hdp");
  // Open: only an existing file is an answer.
  programs.Answer("zenity", existing);
  // The extension also selects the wording: opening "txt" is titled Import, opening "hdp" Load
  // Preset.
  EXPECT_EQ(BuiltIn()->PromptForFile(kFileOpen, "txt", dir.c_str()), existing);
  programs.Answer("zenity", dir + "/gone.hdp");
  EXPECT_EQ(BuiltIn()->PromptForFile(kFileOpen, "hdp", dir.c_str()), "");
  // Cancelled, or an answer that is no absolute path: nothing chosen.
  programs.Answer("zenity", "", 1);
  EXPECT_EQ(BuiltIn()->PromptForFile(kFileSave, "hdp", dir.c_str()), "");
  programs.Answer("zenity", "relative/name.hdp");
  EXPECT_EQ(BuiltIn()->PromptForFile(kFileSave, "hdp", dir.c_str()), "");

  // The trailing slash on --filename makes zenity start inside the folder instead of preselecting
  // an entry with the folder's name.
  const Args save = {"--file-selection",        "--save",
                     "--confirm-overwrite",     "--title=Save Preset",
                     "--filename=" + dir + "/", "--file-filter=HDP file | *.hdp"};
  const Args load = {"--file-selection", "--title=Load Preset", "--filename=" + dir + "/",
                     "--file-filter=HDP file | *.hdp"};
  const Args import = {"--file-selection", "--title=Import", "--filename=" + dir + "/",
                       "--file-filter=TXT file | *.txt"};
  // Six prompts give exactly six runs. No --question run appears among them, because neither
  // accepted save name existed yet.
  EXPECT_EQ(programs.Calls("zenity"), (std::vector<Args>{save, save, import, load, save, save}));
}

TEST(DesktopDialogs, SavingUnderTheNameWithTheExtensionAddedAsksBeforeReplacing) {
  StandInPrograms programs({"zenity"});
  testsupport::TempFolder folder;
  const std::string path = folder.Path() + "/old.hdp";
  std::ofstream(path) << "x";
  // Status 1 cancels the file prompt itself, so that round makes one call. Status 0 accepts the
  // prompt and then the question, which makes two more.
  for (int answer : {1, 0}) {
    // The answer lacks the extension, so zenity's own overwrite check looks at "old" and not at
    // "old.hdp". The platform has to ask about the completed name itself.
    programs.Answer("zenity", folder.Path() + "/old", answer);
    // The stand-in answers the question with the same status: 1 keeps the file, 0 replaces it.
    EXPECT_EQ(BuiltIn()->PromptForFile(kFileSave, "hdp", folder.Path().c_str()),
              answer == 0 ? path : "");
  }
  const auto calls = programs.Calls("zenity");
  // ASSERT, because calls[2] is read next. The order is cancelled prompt, accepted prompt,
  // question.
  ASSERT_EQ(calls.size(), 3u); // the first prompt's own status 1 was a cancel
  EXPECT_EQ(calls[2], (Args{"--question", "--title=Save Preset",
                            "--text=" + path + " already exists. Do you want to replace it?",
                            "--no-markup"}));
}

TEST(DesktopDialogs, KdialogWhenThereIsNoZenity) {
  StandInPrograms programs({"kdialog"});
  testsupport::TempFolder folder;
  const std::string existing = folder.Path() + "/a.hdp";
  std::ofstream(existing) << "x";
  BuiltIn()->ShowNotice("Info", "Help not found", ENoticeKind::kInfo);
  programs.Answer("kdialog", existing);
  EXPECT_EQ(BuiltIn()->PromptForFile(kFileOpen, "hdp", folder.Path().c_str()), existing);
  // The extension is added to kdialog's answer just as it is to zenity's.
  programs.Answer("kdialog", folder.Path() + "/new");
  EXPECT_EQ(BuiltIn()->PromptForFile(kFileSave, "hdp", folder.Path().c_str()),
            folder.Path() + "/new.hdp");
  // kdialog takes the folder and filter as separate arguments and wants the pattern before the
  // label, the reverse of zenity's order.
  EXPECT_EQ(
      programs.Calls("kdialog"),
      (std::vector<Args>{
          {"--title", "Info", "--msgbox", "Help not found"},
          {"--title", "Load Preset", "--getopenfilename", folder.Path() + "/", "*.hdp|HDP file"},
          {"--title", "Save Preset", "--getsavefilename", folder.Path() + "/", "*.hdp|HDP file"}}));
}

TEST(DesktopDialogs, WithoutADialogProgramNoticesGoToStandardErrorAndPromptsCancel) {
  StandInPrograms programs({});
  ::testing::internal::CaptureStderr();
  // The notice has to be shown between starting the capture and reading it, or the text would go
  // to the real standard error.
  BuiltIn()->ShowNotice("Info", "Save File Error_001", ENoticeKind::kInfo);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Info] Save File Error_001\n");
  // Without a program to ask, a prompt returns the same empty string as a cancelled one, so
  // callers need no extra case.
  EXPECT_EQ(BuiltIn()->PromptForFile(kFileSave, "hdp", "/tmp"), "");
  EXPECT_FALSE(BuiltIn()->OpenDocument("/tmp/1.htm"));
}

TEST(DesktopDialogs, DocumentsOpenWithXdgOpenWithoutAShell) {
  StandInPrograms programs({"xdg-open"});
  // The blank, the apostrophe and the double quotes would split or break a shell command line; the
  // path must arrive as one unchanged argument.
  const std::string page = "/tmp/help folder/it's \"1\".htm";
  EXPECT_TRUE(BuiltIn()->OpenDocument(page.c_str()));
  // Waits for one recorded call rather than reading the record at once, so the check does not rely
  // on the opener having finished when OpenDocument returns.
  EXPECT_EQ(programs.WaitForCalls("xdg-open", 1), (std::vector<Args>{{page}}));
  // An empty path is refused even though xdg-open is available.
  EXPECT_FALSE(BuiltIn()->OpenDocument(""));
}

} // namespace
