// PNG in and out: exact round trips, other pixel formats, and refusal of damaged data.

#include "framework/lice/LICE_Bitmap.h"
#include "framework/lice/LICE_PNG.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Each value follows from x and y, so a shifted, swapped or lost pixel shows up in a comparison.
// Where x + y is a multiple of 3 the alpha is 0 while the colour is usually not, which catches an
// encoder or decoder that drops the colour of transparent pixels.
LICE_Bitmap Pattern(int w, int h) {
  LICE_Bitmap bmp(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      bmp.PutPixel(x, y, LICE_RGBA(x * 7, y * 11, (x * y) & 0xFF, (x + y) % 3 == 0 ? 0 : 37 * x));
  return bmp;
}

// The sizes are compared first because the loop reads both bitmaps with a's bounds. ASSERT stops
// at the first differing pixel, but it returns only from this helper; the calling test carries on.
void ExpectSamePixels(const LICE_Bitmap& a, const LICE_Bitmap& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
}

// EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one. After a failure the caller still gets whatever the encoder left in
// the vector.
std::vector<std::uint8_t> Encoded(const LICE_Bitmap& bmp) {
  std::vector<std::uint8_t> bytes;
  EXPECT_TRUE(LICE_EncodePNG(bmp, bytes));
  return bytes;
}

// Writes a PNG chunk with a correct CRC.
void PutChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& body) {
  // PNG stores integers with the high byte first: 0x01020304 is written as 01 02 03 04.
  auto put32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
      out.push_back(static_cast<std::uint8_t>(v >> s));
  };
  // The length field counts the body alone, not the type or the CRC.
  put32(static_cast<std::uint32_t>(body.size()));
  // The CRC covers the type and the body but not the length, so the start is taken after the
  // length is written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  put32(static_cast<std::uint32_t>(
      crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// A well-formed header (and CRC) claiming the given size, followed by a tiny image stream.
std::vector<std::uint8_t> ClaimedSize(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  for (std::uint32_t v : {w, h})
    for (int s = 24; s >= 0; s -= 8)
      ihdr.push_back(static_cast<std::uint8_t>(v >> s));
  // Completes the 13-byte header body: 8 bits per channel, colour type 6 (RGBA), then default
  // compression, default filtering and no interlacing.
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  PutChunk(out, "IHDR", ihdr);
  // RGBA rows take one filter byte plus 4 bytes per pixel, so even a 4 x 4 image needs 4 * (1 +
  // 16) = 68 bytes. These 64 fall short of that.
  std::vector<std::uint8_t> raw(64, 0);
  // compressBound gives the worst-case size; compress then lowers packedSize to the bytes really
  // written, and the resize cuts off the unused tail.
  std::vector<std::uint8_t> packed(compressBound(raw.size()));
  uLongf packedSize = packed.size();
  compress(packed.data(), &packedSize, raw.data(), raw.size());
  packed.resize(packedSize);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

} // namespace

TEST(LicePng, RoundTripIsExactInMemoryAndOnDisk) {
  const LICE_Bitmap original = Pattern(37, 23);
  const std::vector<std::uint8_t> bytes = Encoded(original);
  auto decoded = LICE_LoadPNGFromMemory(bytes.data(), bytes.size());
  ASSERT_TRUE(decoded);
  ExpectSamePixels(original, *decoded);

  const auto dir =
      std::filesystem::temp_directory_path() /
      ("lice_png_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
       std::to_string(reinterpret_cast<std::uintptr_t>(&original)));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(LICE_WritePNG(path.c_str(), original));
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
  auto fromFile = LICE_LoadPNGFromMemory(file.data(), file.size());
  ASSERT_TRUE(fromFile);
  ExpectSamePixels(original, *fromFile);

  // The "missing" folder is never created, so the write has to fail rather than make the parent
  // folder.
  EXPECT_FALSE(LICE_WritePNG((dir / "missing" / "x.png").string().c_str(), original));
  EXPECT_FALSE(LICE_WritePNG(nullptr, original));
  std::filesystem::remove_all(dir);

  // The vector starts with content so that finding it empty afterwards proves a refused encode
  // clears its output.
  std::vector<std::uint8_t> none{1, 2, 3};
  EXPECT_FALSE(LICE_EncodePNG(LICE_Bitmap(), none));
  EXPECT_TRUE(none.empty());
  EXPECT_FALSE(LICE_EncodePNG(LICE_Bitmap(0, 4), none));
}

// Grey, grey with alpha and RGB images come out as straight-alpha pixels (opaque without alpha).
TEST(LicePng, OtherFormatsConvertToPixels) {
  // The channel count must agree with the format: it sizes the raw buffer and steps through it in
  // the comparison.
  struct Case {
    const char* name;
    png_uint_32 format;
    int channels;
  };
  const Case cases[] = {
      {"grey", PNG_FORMAT_GRAY, 1}, {"grey+alpha", PNG_FORMAT_GA, 2}, {"rgb", PNG_FORMAT_RGB, 3}};
  const int w = 5, h = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(w) * h * c.channels);
    // 13 is odd, so the bytes of these small buffers (45 at most) all differ even after wrapping:
    // i = 19 gives 252 and i = 20 gives 265, stored as 9. Swapped channels or rows therefore
    // cannot match by chance.
    for (std::size_t i = 0; i < raw.size(); ++i)
      raw[i] = static_cast<std::uint8_t>(i * 13 + 5);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = w;
    image.height = h;
    image.format = c.format;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call writes the file. A
    // row stride of 0 means tightly packed rows.
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, raw.data(), 0, nullptr));
    std::vector<std::uint8_t> bytes(size);
    ASSERT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, raw.data(), 0, nullptr));
    bytes.resize(size);
    auto bmp = LICE_LoadPNGFromMemory(bytes.data(), bytes.size());
    ASSERT_TRUE(bmp);
    ASSERT_EQ(bmp->Width(), w);
    ASSERT_EQ(bmp->Height(), h);
    for (int i = 0; i < w * h; ++i) {
      // Pixel i lies at column i % w and row i / w. For RGB, i = 7 is pixel (2, 1) and starts at
      // raw byte 21.
      const std::uint8_t* s = &raw[static_cast<std::size_t>(i) * c.channels];
      const LICE_pixel p = bmp->GetPixel(i % w, i / w);
      const int r = s[0], g = c.channels == 3 ? s[1] : s[0], b = c.channels == 3 ? s[2] : s[0];
      const int a = c.channels == 2 ? s[1] : 255;
      EXPECT_EQ(p, LICE_RGBA(r, g, b, a)) << i;
    }
  }
}

TEST(LicePng, DamagedOrHostileDataGivesNoBitmap) {
  const std::vector<std::uint8_t> good = Encoded(Pattern(16, 9));
  // The intact file must load, or the refusals below would prove nothing.
  ASSERT_TRUE(LICE_LoadPNGFromMemory(good.data(), good.size()));

  // Every truncation of a valid file.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(LICE_LoadPNGFromMemory(good.data(), n)) << "first " << n << " bytes";

  std::vector<std::vector<std::uint8_t>> hostile;
  hostile.push_back({});
  hostile.push_back(std::vector<std::uint8_t>(good.begin(), good.begin() + 8)); // signature only
  std::vector<std::uint8_t> garbage(4096);
  // The fixed seed and wrapping 32-bit arithmetic give the same garbage on each run, so a failure
  // can be repeated.
  std::uint32_t seed = 12345;
  for (auto& b : garbage)
    b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  hostile.push_back(garbage);
  // With a valid signature in front, the refusal has to come from the bytes behind it.
  std::vector<std::uint8_t> withSignature = garbage;
  std::copy(good.begin(), good.begin() + 8, withSignature.begin());
  hostile.push_back(withSignature);
  std::vector<std::uint8_t> badHeaderCrc = good;
  // The signature (8), chunk length (4), type (4) and header body (13) put the CRC at bytes 29 to
  // 32. Flipping a bit there leaves the header fields intact but no longer matching their CRC.
  badHeaderCrc[29] ^= 0x01; // last byte of the header chunk's CRC
  hostile.push_back(badHeaderCrc);
  std::vector<std::uint8_t> badImageData = good;
  badImageData[good.size() / 2] ^= 0x40; // inside the compressed image stream
  hostile.push_back(badImageData);
  hostile.push_back(ClaimedSize(0, 10));
  // One past the side limit with a height of 1, so the pixel count stays small and the side alone
  // is excessive.
  hostile.push_back(ClaimedSize(LICE_PNG_MAX_SIDE + 1, 1));
  hostile.push_back(ClaimedSize(0x7FFFFFFF, 0x7FFFFFFF));
  hostile.push_back(ClaimedSize(8000, 8000)); // too many pixels, and far too little data
  hostile.push_back(ClaimedSize(4, 4));       // image stream too short for 4 x 4
  // The index printed on failure is the order of the push_back calls: 0 is the empty input, 4 the
  // bad header CRC, 10 the 4 x 4 claim.
  for (std::size_t i = 0; i < hostile.size(); ++i)
    EXPECT_FALSE(LICE_LoadPNGFromMemory(hostile[i].data(), hostile[i].size())) << "case " << i;
  EXPECT_FALSE(LICE_LoadPNGFromMemory(nullptr, 100));
}
