// Both modules' editors in real windows after the host loads one fixed state into each (VST3
// setState, VST 2 effSetChunk), as the editor redraws it by itself: the two windows show the
// same pixels, the in-process plug-in's drawing of that state (loaded as a host loads it). The VST3
// window's picture, with the areas where text shows, is left where TRESSEL_EDITOR_REFERENCE says,
// for the Windows test to compare the Windows modules' windows with.
#include "tests/window/WindowTestSupport.h"

#include "tests/support/EditorScreenshot.h"
#include "tests/support/ModuleLoad.h"

using namespace std::chrono_literals;
using namespace windowtest;

namespace {

TEST_F(WindowTest, BothModulesShowALoadedStateAlikeAndTheVst3PictureIsKept) {
  const std::vector<std::uint8_t> block = screenshot::StateBlock();
  ReferenceEditor reference;
  ASSERT_TRUE(reference.LoadState(block));
  const x11test::Image want = reference.Pixels();

  // The editors open first: the loads reach editors on the screen.
  const Window parent3 = host->MakeParent(kWidth, kHeight);
  Vst3Editor e3;
  ASSERT_TRUE(e3.Create(*m3));
  ASSERT_TRUE(e3.Attach(parent3));
  const Window parent2 = host->MakeParent(kWidth, kHeight, 740, 0);
  Vst2Editor e2(*m2);
  ASSERT_TRUE(e2.Open(parent2));
  e3.frame.Run(50ms);
  e2.Idle(2);
  vst3test::MemoryStream stream(block);
  ASSERT_EQ(e3.inst.component->setState(&stream), vst3::kResultOk);
  const std::vector<std::uint8_t> chunk = statetest::ProgramChunk(block);
  ASSERT_EQ(e2.inst.SetChunk(1, chunk.data(), chunk.size()), 1);
  // Served until both windows show the reference's drawing (two seconds at most).
  x11test::Image shown, shown2;
  int different = 0, different2 = 0;
  for (int round = 0; round < 20; ++round) {
    e3.frame.Run(50ms);
    e2.Idle(5);
    host->Sync();
    shown = host->Capture(EditorWindowIn(parent3));
    shown2 = host->Capture(EditorWindowIn(parent2));
    ASSERT_EQ(shown.pixels.size(), want.pixels.size());
    ASSERT_EQ(shown2.pixels.size(), want.pixels.size());
    different = shown.CountDifferent(want, 0, 0, kWidth, kHeight);
    different2 = shown2.CountDifferent(want, 0, 0, kWidth, kHeight);
    if (different == 0 && different2 == 0) break;
  }
  e2.Close();
  e3.Close();
  EXPECT_EQ(different, 0) << "the VST3 window";
  EXPECT_EQ(different2, 0) << "the VST 2 window";

  // Every area the Windows test leaves to its own fonts shows text here.
  const std::vector<screenshot::TextArea> text = screenshot::TextAreas(*reference.Plug());
  const std::vector<std::uint32_t> background = screenshot::BackgroundPixels(reference.Gui());
  ASSERT_EQ(background.size(), shown.pixels.size());
  for (const screenshot::TextArea& area : text)
    EXPECT_TRUE(screenshot::ShowsText(shown.pixels, kWidth, area, background))
        << area.rect.L << "," << area.rect.T << " " << area.rect.R << "," << area.rect.B;

  const std::string path = testsupport::PathFromEnvironment("TRESSEL_EDITOR_REFERENCE");
  if (path.empty()) return;
  EXPECT_TRUE(screenshot::WritePicture(path, {kWidth, kHeight, shown.pixels, text}))
      << "cannot write " << path;
}

} // namespace
