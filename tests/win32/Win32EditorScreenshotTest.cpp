// The modules' editors in Win32 windows under wine after the host loads the fixed state of
// tests/support/EditorScreenshot.h, compared with the Linux VST3 module's window in that state:
// the Linux tests leave its picture where TRESSEL_EDITOR_REFERENCE says (skipped where it is
// unset). Each system draws text with its own fonts (GDI's here, FreeType's stand-ins on Linux),
// so the areas where text shows are masked: each visible text control's or entry box's rectangle
// and each filter marker's box, joined with the box the text's layout takes, the Linux areas (in
// the picture's file) joined with this build's (where the output-gain read-out has a rectangle
// of its own). Inside them the pixels may differ, but both pictures must show text there (some
// pixel differs from the background bitmap, or from a marker's black box); every pixel outside
// them must be identical.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/IPlugEffect.h"
#include "core/PlugFactory.h"
#include "framework/platform/headless/HeadlessPlatform.h"
#include "tests/support/EditorScreenshot.h"
#include "tests/support/ModuleLoad.h"
#include "tests/win32/Win32EditorHost.h"

using namespace std::chrono_literals;
using namespace win32test;

namespace {

// This build's drawing of the state in process (on the scripted platform), as the framework
// restores a program: where its text areas lie and its background bitmap.
struct OwnSurface {
  explicit OwnSurface(const std::vector<std::uint8_t>& block) {
    IPlatform::SetCurrent(&platform);
    plug.reset(tressel::TryMakePlug(IPlugInstanceInfo{}));
    if (!plug || !plug->GetGUI() || statetest::Read(*plug, block) < 0) return;
    plug->RedrawParamControls();
    text = screenshot::TextAreas(*plug);
    background = screenshot::BackgroundPixels(plug->GetGUI());
  }
  ~OwnSurface() {
    plug.reset();
    IPlatform::SetCurrent(nullptr);
  }
  HeadlessPlatform platform;
  std::unique_ptr<IPlugEffect> plug;
  std::vector<screenshot::TextArea> text;
  std::vector<std::uint32_t> background;
};

class Win32EditorScreenshotTest : public ::testing::TestWithParam<ModuleEditor::EKind> {};

TEST_P(Win32EditorScreenshotTest, ShowsTheLinuxWindowsPixelsOutsideTheText) {
  const std::string path = testsupport::PathFromEnvironment("TRESSEL_EDITOR_REFERENCE");
  if (path.empty()) GTEST_SKIP() << "TRESSEL_EDITOR_REFERENCE is not set";
  screenshot::Picture other;
  ASSERT_TRUE(screenshot::ReadPicture(path, other))
      << "no Linux picture at " << path << " (the Linux tests write it)";
  ASSERT_EQ(other.width, kWidth);
  ASSERT_EQ(other.height, kHeight);
  const std::vector<std::uint8_t> block = screenshot::StateBlock();
  const OwnSurface own(block);
  ASSERT_EQ(own.background.size(), other.pixels.size());
  // The same controls and markers show text on both systems, in the same order.
  ASSERT_EQ(own.text.size(), other.text.size());

  std::vector<screenshot::TextArea> text;
  std::vector<bool> masked(other.pixels.size(), false);
  for (std::size_t i = 0; i < own.text.size(); ++i) {
    EXPECT_EQ(own.text[i].marker, other.text[i].marker) << "area " << i;
    const screenshot::TextArea joined{own.text[i].rect.Union(other.text[i].rect),
                                      own.text[i].box.Union(other.text[i].box), own.text[i].marker};
    text.push_back(joined);
    const IRECT r = joined.rect.Intersect(IRECT(0, 0, kWidth, kHeight));
    for (int y = r.T; y < r.B; ++y)
      for (int x = r.L; x < r.R; ++x)
        masked[static_cast<std::size_t>(y) * kWidth + x] = true;
  }

  // The editor open first, then the load: the editor redraws what changed by itself.
  HWND host = MakeHostWindow();
  ASSERT_NE(host, nullptr);
  std::unique_ptr<ModuleEditor> editor = ModuleEditor::Make(GetParam());
  ASSERT_NE(editor, nullptr);
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenEditorWindow(*editor, host, 50ms, &window));
  ASSERT_TRUE(editor->LoadState(block));

  // Messages until the window shows the Linux pixels outside the text (two seconds at most).
  Image shown;
  int outside = 0, inside = 0, maskedCount = 0;
  for (int round = 0; round < 100; ++round) {
    Pump(20ms);
    shown = Capture(window);
    ASSERT_EQ(shown.pixels.size(), other.pixels.size());
    outside = inside = maskedCount = 0;
    for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
      const bool differs = shown.pixels[i] != other.pixels[i];
      maskedCount += masked[i];
      (masked[i] ? inside : outside) += differs;
    }
    if (outside == 0) break;
  }
  editor->Close();
  DestroyWindow(host);
  std::printf("%d pixels masked as text, %d of them differ from the Linux picture; %d differ "
              "outside the text\n",
              maskedCount, inside, outside);
  EXPECT_EQ(outside, 0);
  for (const screenshot::TextArea& area : text) {
    SCOPED_TRACE(::testing::Message() << "text at " << area.box.L << "," << area.box.T);
    EXPECT_TRUE(screenshot::ShowsText(shown.pixels, kWidth, area, own.background));
    EXPECT_TRUE(screenshot::ShowsText(other.pixels, kWidth, area, own.background));
  }
}

INSTANTIATE_TEST_SUITE_P(Modules, Win32EditorScreenshotTest, ::testing::ValuesIn(ModuleKinds()),
                         [](const auto& kind) { return KindName(kind.param); });

} // namespace
