// An editor whose bitmaps cannot be loaded: every control is still made and attached with the
// rectangle the layout gives it, reacts to the mouse, and draws nothing where its bitmap is.
#include "editor/IMyFaderControl.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IGraphics.h"
#include "framework/igraphics/ResourceRegistry.h"
#include "tests/core/CoreTestSupport.h"

namespace {

using coretest::PlatformFixture;

TEST_F(PlatformFixture, EditorWithoutBitmapsKeepsItsLayout) {
  // Replace every bitmap by an empty resource before anything is decoded in this process.
  for (int id : {101, 102, 103, 104, 105, 106, 108, 112, 113})
    RegisterResource(id, nullptr, 0);

  IPlugEffect plug(IPlugInstanceInfo{});
  IGraphics* g = plug.GetGUI();
  ASSERT_EQ(g->GetNControls(), 38);
  ASSERT_TRUE(plug.mSweepFader->GetBitmap().IsEmpty());
  ASSERT_TRUE(plug.mFilterLed->GetBitmap().IsEmpty());
  const std::pair<int, IRECT> rows[] = {
      {0, {0, 0, 730, 609}},      {14, {282, 11, 349, 25}},   {15, {282, 29, 304, 81}},
      {18, {36, 562, 131, 578}},  {21, {45, 416, 723, 428}},  {26, {31, 69, 43, 81}},
      {30, {273, 151, 493, 338}}, {32, {347, 291, 420, 312}}, {37, {117, 467, 127, 471}},
  };
  for (const auto& [row, rect] : rows)
    EXPECT_EQ(g->GetControl(row)->GetRECT(), rect) << row;

  // Controls still take the mouse where they lie.
  EXPECT_EQ(g->GetMouseControlIdx(300, 422), 21);
  EXPECT_EQ(g->GetMouseControlIdx(290, 56), 15);

  // The whole editor draws; with no background the surface keeps its initial black.
  g->Draw();
  const LICE_SysBitmap* bmp = g->GetDrawBitmap();
  EXPECT_EQ(bmp->GetPixel(10, 600), bmp->GetPixel(729, 608));
  g->OnMouseDown(300, 422, nullptr);
  g->OnMouseUp(300, 422, nullptr);
  g->Draw();
}

} // namespace
