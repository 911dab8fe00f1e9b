// Bitmap loading: embedded resources, the process-wide cache, the "png" name rule, damaged
// resources, frames and blend methods on the drawn pixels.
#include "SurfaceTestSupport.h"

#include "framework/igraphics/BitmapCache.h"
#include "framework/igraphics/IBitmapControl.h"
#include "framework/igraphics/IFaderControl.h"
#include "framework/igraphics/IRadioButtonsControl.h"
#include "framework/igraphics/ResourceRegistry.h"
#include "framework/lice/LICE_Bitmap.h"
#include "framework/lice/LICE_PNG.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

// Declared at global scope on purpose: inside the unnamed namespace below, the same line would
// declare a different function with internal linkage.
void TresselRegisterResources_igraphics_tests();

namespace {

// These two are expected to be registered before any test runs. The other tests register 9100 and
// up themselves, and a test that needs an image nobody has loaded yet takes a number of its own.
constexpr int kFramesId = 9001;  // tests/igraphics/data/frames3.png: 4 x 6, three frames
constexpr int kGarbageId = 9002; // tests/igraphics/data/not_an_image.png

// A file that can't be opened gives an empty vector, not an error. Without TRESSEL_SOURCE_DIR the
// path is relative to the working directory.
std::vector<unsigned char> ReadFixture(const char* name) {
  const char* root = std::getenv("TRESSEL_SOURCE_DIR");
  std::string path = std::string(root ? root : ".") + "/tests/igraphics/data/" + name;
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

TEST(Resources, EmbeddedBytesAreTheFileBytes) {
  for (auto [id, name] : {std::pair{kFramesId, "frames3.png"}, {kGarbageId, "not_an_image.png"}}) {
    const std::vector<unsigned char> file = ReadFixture(name);
    ASSERT_FALSE(file.empty()) << name;
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(LookupResource(id, &data, &size));
    EXPECT_EQ(std::vector<unsigned char>(data, data + size), file) << name;
  }
  // The explicit registration may run again; lookups of unknown numbers find nothing.
  TresselRegisterResources_igraphics_tests();
  // Null outputs turn the lookup into a plain question of whether the number is known.
  EXPECT_TRUE(LookupResource(kFramesId, nullptr, nullptr));
  // Both outputs start with junk, so the checks below prove that a failed lookup clears them
  // rather than leaving them alone.
  const unsigned char* data = reinterpret_cast<const unsigned char*>(1);
  std::size_t size = 7;
  EXPECT_FALSE(LookupResource(424242, &data, &size));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
}

// The two loads differ in name, letter case, frame count and layout and agree only in the resource
// number, so the shared mData shows that the number alone selects the cached image.
TEST(BitmapCache, TwoSurfacesShareOneDecodedImage) {
  IGraphics first(nullptr, 10, 10);
  IGraphics second(nullptr, 20, 20);
  IBitmap a = first.LoadIBitmap(kFramesId, "resources/img/frames3.png", 3, false);
  IBitmap b = second.LoadIBitmap(kFramesId, "other name.PNG", 1, true);
  ASSERT_NE(a.mData, nullptr);
  EXPECT_EQ(a.mData, b.mData);
  EXPECT_EQ(a.W, 4);
  EXPECT_EQ(a.H, 6);
  // The frame count and layout belong to the call, not to the cached image.
  EXPECT_EQ(a.N, 3);
  EXPECT_FALSE(a.mFramesAreHorizontal);
  // Three stacked frames in a height of 6 give 6 / 3 = 2.
  EXPECT_EQ(a.FrameHeight(), 2);
  EXPECT_EQ(b.N, 1);
  EXPECT_TRUE(b.mFramesAreHorizontal);
}

TEST(BitmapCache, ConcurrentFirstLoadsAgreeOnOneImage) {
  // Static, so the pointer handed to RegisterResource stays valid after this test returns.
  static const std::vector<unsigned char> bytes = ReadFixture("frames3.png");
  RegisterResource(9100, bytes.data(), bytes.size());
  IGraphics gfx(nullptr, 1, 1);
  // Sized before the threads start: each thread writes only its own element, so no lock is needed,
  // and the joins make the writes visible to the checks.
  std::vector<const CachedImage*> seen(8, nullptr);
  std::vector<std::thread> threads;
  // i is captured by value because the loop goes on changing it while the threads run.
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&, i] { seen[i] = gfx.LoadIBitmap(9100, "x.png").mData; });
  for (std::thread& t : threads)
    t.join();
  ASSERT_NE(seen[0], nullptr);
  for (const CachedImage* p : seen)
    EXPECT_EQ(p, seen[0]);
}

// Loading reads an image's size only (an editor builds its controls from it); the pixels are
// decoded when the image is first drawn, once for every surface of the process.
TEST(BitmapCache, ImagesAreDecodedWhenFirstDrawnOncePerProcess) {
  static const std::vector<unsigned char> bytes = ReadFixture("frames3.png");
  RegisterResource(9104, bytes.data(), bytes.size());
  IGraphics first(nullptr, 8, 8);
  IGraphics second(nullptr, 8, 8);
  const IBitmap a = first.LoadIBitmap(9104, "frames3.png", 3);
  ASSERT_FALSE(a.IsEmpty());
  EXPECT_EQ(a.W, 4);
  EXPECT_EQ(a.H, 6);
  // Must come before the first DrawBitmap, which is what triggers the decoding.
  EXPECT_FALSE(a.mData->Decoded());
  const IRECT dest(0, 0, 4, 2);
  ASSERT_TRUE(first.DrawBitmap(&a, &dest, 1));
  ASSERT_TRUE(a.mData->Decoded());
  // Kept to compare after the second surface has drawn: the same address means that the pixels
  // were not decoded again.
  const LICE_Bitmap* pixels = a.mData->Pixels();
  const IBitmap b = second.LoadIBitmap(9104, "frames3.png", 3);
  EXPECT_EQ(b.mData, a.mData);
  ASSERT_TRUE(second.DrawBitmap(&b, &dest, 1));
  EXPECT_EQ(b.mData->Pixels(), pixels);
  const auto whole = LICE_LoadPNGFromMemory(bytes.data(), bytes.size());
  ASSERT_TRUE(whole);
  // All six rows are compared although only frame 1 was drawn, so decoding has to cover the whole
  // image and not just the frame in use.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(pixels->GetPixel(x, y), whole->GetPixel(x, y)) << x << ", " << y;
}

// Only the last three letters count, in either case, and no dot is required: "apng" loads, while
// "a.png " fails on its trailing blank.
TEST(BitmapCache, LoadsOnlyNamesEndingInPng) {
  struct Case {
    const char* name;
    bool loads;
  } cases[] = {{"background.png", true},
               {"BACKGROUND.PNG", true},
               {"a.pNg", true},
               {"png", true},
               {"apng", true},
               {"a.jpg", false},
               {"a.png ", false},
               {"a.pn", false},
               {"", false},
               {nullptr, false},
               {"a.png.txt", false}};
  IGraphics gfx(nullptr, 10, 10);
  for (const Case& c : cases) {
    IBitmap bmp = gfx.LoadIBitmap(kFramesId, c.name, 2);
    // The name is swapped for a text when null, since streaming a null char pointer is undefined.
    EXPECT_EQ(bmp.mData != nullptr, c.loads) << (c.name ? c.name : "(null)");
    if (!c.loads) {
      EXPECT_EQ(bmp.W, 0);
      EXPECT_EQ(bmp.H, 0);
      // The requested frame count survives a failed load, although the size is zero.
      EXPECT_EQ(bmp.N, 2);
    }
  }
}

// Covers four ways to have no image: bytes that are no PNG, a PNG cut in half, a registered but
// empty resource, and a number without any registration. Each must also be accepted by the three
// control types that take a bitmap.
TEST(BitmapCache, DamagedOrMissingResourcesGiveEmptyBitmapsThatDrawNothing) {
  static const std::vector<unsigned char> full = ReadFixture("frames3.png");
  static const std::vector<unsigned char> truncated(full.begin(), full.begin() + full.size() / 2);
  RegisterResource(9101, truncated.data(), truncated.size());
  RegisterResource(9102, nullptr, 0);

  IGraphics gfx(nullptr, 64, 64);
  for (int id : {kGarbageId, 9101, 9102, 9103 /* never registered */}) {
    IBitmap bmp = gfx.LoadIBitmap(id, "broken.png", 2);
    EXPECT_TRUE(bmp.IsEmpty()) << id;
    EXPECT_EQ(bmp.FrameWidth(), 0);
    gfx.AttachControl(new IBitmapControl(nullptr, 5, 5, -1, &bmp));
    gfx.AttachControl(
        new IRadioButtonsControl(nullptr, IRECT(0, 0, 60, 16), -1, 3, &bmp, kHorizontal));
    gfx.AttachControl(new IFaderControl(nullptr, 0, 20, 50, -1, &bmp, kHorizontal));
    EXPECT_FALSE(gfx.DrawBitmap(&bmp, &gfx.GetControl(0)->GetRECT(), 1));
  }
  // The background of a missing bitmap still spans the surface.
  gfx.AttachBackground(kGarbageId, "background.png");
  // Index 0 now holds the background rather than the first bitmap control, and its rectangle comes
  // from the surface, as the image has no size to offer.
  EXPECT_EQ(gfx.GetControl(0)->GetRECT(), IRECT(0, 0, 64, 64));
  // A full copy, not a pointer, so that it keeps the pixels from before Draw.
  const LICE_SysBitmap before = *gfx.GetDrawBitmap();
  // Marks the controls for drawing, so that the comparison can't pass merely because nothing was
  // due to be drawn.
  gfx.SetAllControlsDirty();
  gfx.Draw();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(gfx.GetDrawBitmap()->GetPixel(x, y), before.GetPixel(x, y));
  EXPECT_FALSE(gfx.DrawBitmap(nullptr, nullptr, 1));
}

TEST(BitmapDrawing, FramesAndBlendMethodsOnThePixels) {
  IGraphics gfx(nullptr, 16, 16);
  IBitmap frames = gfx.LoadIBitmap(kFramesId, "frames3.png", 3);
  ASSERT_FALSE(frames.IsEmpty());
  // 4 wide and 2 high, exactly one frame. Right and bottom are exclusive, so (5, 3) is the last
  // pixel inside.
  const IRECT dest(2, 2, 6, 4);
  const LICE_SysBitmap* out = gfx.GetDrawBitmap();
  // Frame 2 is green at alpha 128 over the opaque black surface.
  const IChannelBlend copy(IChannelBlend::kBlendClobber), over(IChannelBlend::kBlendNone);
  ASSERT_TRUE(gfx.DrawBitmap(&frames, &dest, 2, &copy));
  EXPECT_EQ(out->GetPixel(2, 2), LICE_RGBA(0, 255, 0, 128)); // copied as it is, alpha too
  // Back to opaque black, because the copy left alpha 128 behind and the blend result depends on
  // what lies below.
  gfx.FillIRect(&COLOR_BLACK, &dest);
  ASSERT_TRUE(gfx.DrawBitmap(&frames, &dest, 2, &over));
  const LICE_pixel blended = out->GetPixel(5, 3);
  EXPECT_EQ(LICE_GETA(blended), 255);
  // 255 * 128 / 255 = 128 over black; the tolerance of 1 allows for rounding.
  EXPECT_NEAR(LICE_GETG(blended), 128, 1);
  EXPECT_EQ(LICE_GETR(blended), 0);
  // Frames 1 and 3 (and frame numbers out of range, clamped).
  struct Case {
    // Frame numbers count from 1: 0 is drawn as frame 1, and 9 as frame 3.
    int frame;
    LICE_pixel colour;
  } cases[] = {{1, LICE_RGBA(255, 0, 0, 255)},
               {3, LICE_RGBA(0, 0, 255, 255)},
               {0, LICE_RGBA(255, 0, 0, 255)},
               {9, LICE_RGBA(0, 0, 255, 255)}};
  for (const Case& c : cases) {
    gfx.DrawBitmap(&frames, &dest, c.frame, &copy);
    EXPECT_EQ(out->GetPixel(3, 3), c.colour) << c.frame;
  }
  // Only one frame is copied even into a taller rectangle; a far-off rectangle is clipped.
  const IRECT tall(8, 0, 12, 16);
  gfx.DrawBitmap(&frames, &tall, 1, &copy);
  EXPECT_EQ(out->GetPixel(8, 1), LICE_RGBA(255, 0, 0, 255));
  // Row 2 is the first one below the two-row frame and still has the surface's initial black.
  EXPECT_EQ(out->GetPixel(8, 2), LICE_RGBA(0, 0, 0, 255));
  // Extremes for the clipping arithmetic: the width of huge is 4294967295, too large for an int,
  // and adding the frame width of 4 to the left edge of farOff would pass INT_MAX.
  const IRECT huge(INT_MIN, INT_MIN, INT_MAX, INT_MAX), farOff(INT_MAX - 2, 0, INT_MAX, 4);
  EXPECT_TRUE(gfx.DrawBitmap(&frames, &huge, 1, &copy));
  gfx.DrawBitmap(&frames, &farOff, 1, &copy);
  gfx.FillIRect(&COLOR_WHITE, &huge);
  // The far corner shows that the fill was clipped to the surface and still covered it.
  EXPECT_EQ(out->GetPixel(15, 15), LICE_RGBA(255, 255, 255, 255));
}

TEST(BitmapDrawing, BackgroundIsInsertedFirstWithPlainCopy) {
  IGraphics gfx(nullptr, 4, 6);
  std::vector<std::string> log;
  // Attached before the background, so finding the background at index 0 proves that it was
  // inserted in front and not appended.
  gfx.AttachControl(new ProbeControl(nullptr, "p", IRECT(0, 0, 2, 2), -1, &log));
  gfx.AttachBackground(kFramesId, "background.png");
  ASSERT_EQ(gfx.GetNControls(), 2);
  const IControl* bg = gfx.GetControl(0);
  EXPECT_EQ(bg->GetRECT(), IRECT(0, 0, 4, 6));
  EXPECT_EQ(bg->ParamIdx(), -1);
  EXPECT_EQ(bg->GetBlend().mMethod, IChannelBlend::kBlendClobber);
  gfx.Draw();
  EXPECT_EQ(log, std::vector<std::string>{"p draw"});
  // A one-frame background of the three-frame image shows the whole image, alpha included.
  EXPECT_EQ(gfx.GetDrawBitmap()->GetPixel(3, 2), LICE_RGBA(0, 255, 0, 128));
}

} // namespace
