// Save, Load, Import and Help pressed in both modules' editor windows: the desktop's dialogs
// (a stand-in zenity on PATH) run as real child processes, modal to the editor window, and
// their answers reach the plug-in; the help page goes to a stand-in xdg-open.
#include "tests/window/WindowTestSupport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/fileactions/FileButtons.h"
#include "tests/support/StandInPrograms.h"

using namespace std::chrono_literals;
using namespace windowtest;
using Args = std::vector<std::string>;

namespace {

constexpr int kGain = 3;
// The hot spots of the layout.
const IRECT kHelp = fileactionstest::FileButtonRect(action::Help),
            kImport = fileactionstest::FileButtonRect(action::Import),
            kSave = fileactionstest::FileButtonRect(action::Save),
            kLoad = fileactionstest::FileButtonRect(action::Load);

bool Has(const Args& args, const std::string& arg) {
  return std::find(args.begin(), args.end(), arg) != args.end();
}

class DialogsTest : public OpenEditorTest {
protected:
  void SetUp() override {
    OpenEditorTest::SetUp();
    programs = std::make_unique<testsupport::StandInPrograms>(Args{"zenity", "xdg-open"});
  }
  void TearDown() override {
    programs.reset();
    OpenEditorTest::TearDown();
  }
  void Press(const IRECT& r) {
    host->Click(window, (r.L + r.R) / 2, (r.T + r.B) / 2);
    editor->Pump(100ms);
  }
  // The dialog is modal to this editor's window.
  void ExpectOwnedByTheEditor(const Args& call) {
    EXPECT_TRUE(Has(call, "--modal"));
    EXPECT_TRUE(Has(call, "--attach=" + std::to_string(window)));
  }

  std::unique_ptr<testsupport::StandInPrograms> programs;
  testsupport::TempFolder files;
};

TEST_P(DialogsTest, SaveLoadImportAndHelpGoThroughTheDesktop) {
  const std::string saved = files.Path() + "/mine.hdp";
  programs->Answer("zenity", files.Path() + "/mine");
  Press(kSave);
  ASSERT_TRUE(std::filesystem::exists(saved));
  EXPECT_EQ(std::filesystem::file_size(saved), 2836u);
  auto calls = programs->Calls("zenity");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(Has(calls[0], "--save"));
  EXPECT_TRUE(Has(calls[0], "--title=Save Preset"));
  const auto start = std::find_if(calls[0].begin(), calls[0].end(), [](const std::string& a) {
    return a.rfind("--filename=", 0) == 0;
  });
  ASSERT_NE(start, calls[0].end());
  EXPECT_TRUE(start->ends_with("/Documents/Orvanta Tressel/")) << *start;
  ExpectOwnedByTheEditor(calls[0]);

  // Import a filter list: the first filter becomes the current one, at -6 dB.
  const std::string list = files.Path() + "/list.txt";
  std::ofstream(list) << "PK Fc 1000 Gain -6 Q 2\n";
  programs->Answer("zenity", list);
  Press(kImport);
  EXPECT_NEAR(editor->Param(kGain), -6.0 / 40.0 + 0.5, 1e-6);

  // Loading the preset saved before brings the fresh filter back.
  programs->Answer("zenity", saved);
  Press(kLoad);
  EXPECT_NEAR(editor->Param(kGain), 0.5, 1e-6);

  // A file that is no preset: the notice, modal to the editor too.
  const std::string junk = files.Path() + "/junk.hdp";
  std::ofstream(junk) << "abc";
  programs->Answer("zenity", junk);
  Press(kLoad);
  calls = programs->Calls("zenity");
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_TRUE(Has(calls[1], "--title=Import"));
  EXPECT_TRUE(Has(calls[2], "--title=Load Preset"));
  EXPECT_TRUE(Has(calls[4], "--info"));
  EXPECT_TRUE(Has(calls[4], "--title=Info"));
  for (const Args& call : calls)
    ExpectOwnedByTheEditor(call);

  Press(kHelp);
  const auto opened = programs->WaitForCalls("xdg-open", 1);
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_EQ(opened[0].size(), 1u);
  EXPECT_TRUE(opened[0][0].ends_with("/1.htm")) << opened[0][0];
  EXPECT_TRUE(std::filesystem::exists(opened[0][0]));
}

// While a file prompt is open, the editor's thread waits for it without the plug-in lock: the
// host's audio thread goes on processing the same instance.
TEST_F(WindowTest, AudioGoesOnWhileAPromptIsOpen) {
  testsupport::StandInPrograms programs({"zenity"});
  programs.Answer("zenity", "", 1);
  programs.Hold("zenity");
  const Window parent = host->MakeParent(kWidth, kHeight);
  Vst2Editor e(*m2);
  ASSERT_TRUE(e.Open(parent));
  e.Idle(2);
  const Window w = EditorWindowIn(parent);
  host->Click(w, (kSave.L + kSave.R) / 2, (kSave.T + kSave.B) / 2);
  std::thread editorThread([&] { e.Idle(3); }); // the press opens the prompt and waits
  ASSERT_EQ(programs.WaitForCalls("zenity", 1).size(), 1u);
  vst2::Effect* fx = e.inst.Get();
  std::vector<float> l(256, 0.1f), r(256, 0.1f), ol(256), orr(256);
  float* in[] = {l.data(), r.data()};
  float* out[] = {ol.data(), orr.data()};
  std::atomic<bool> played{false};
  std::thread audio([&] {
    for (int i = 0; i < 20; ++i)
      fx->processReplacing(fx, in, out, 256);
    played = true;
  });
  for (int i = 0; i < 200 && !played; ++i)
    std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(played.load());
  EXPECT_EQ(programs.Calls("zenity").size(), 1u); // still open
  programs.LetGo("zenity");
  audio.join();
  editorThread.join();
  e.Close();
}

INSTANTIATE_TEST_SUITE_P(BothModules, DialogsTest,
                         ::testing::Values(ModuleEditor::kVst3, ModuleEditor::kVst2), KindName);

} // namespace
