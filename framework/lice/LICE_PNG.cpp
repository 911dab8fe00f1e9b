/*
 * Converts between PNG data and LICE_Bitmap, with libpng working on memory in both directions.
 * Loading checks the signature, has libpng turn each accepted format into 8-bit RGBA rows in a
 * DecodeState, then repacks those bytes into pixels. Reading only the size stops after the header,
 * so it first walks the chunks itself to learn whether the rest is whole. Encoding feeds rows to
 * libpng, whose output callback appends to the caller's vector; writing a file encodes to memory
 * first. Any libpng error jumps back into Decode or Encode, which frees the libpng structs and
 * returns false.
 */
#include "framework/lice/LICE_PNG.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// libpng reports errors by longjmp back to the setjmp in the function that drives it. All C++
// objects those functions use live in a state struct owned by the caller and reached through a
// pointer that does not change after setjmp, so nothing with a destructor is jumped over and
// no local is left indeterminate by the jump.

namespace {

constexpr png_alloc_size_t kMaxChunkBytes = 8u * 1024u * 1024u;

// libpng requires that an error handler never returns; the message is dropped and the caller sees
// only false.
[[noreturn]] void SilentError(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void SilentWarning(png_structp, png_const_charp) {}

// Borrows the input bytes, which must outlive the decoding. pos never exceeds size.
struct DecodeState {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  std::vector<std::uint8_t> rgba;
  std::vector<png_bytep> rows;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* st = static_cast<DecodeState*>(png_get_io_ptr(png));
  // Compared by subtraction because pos + count could wrap; size - pos cannot, as pos stays within
  // size.
  if (!st || count > st->size - st->pos) png_error(png, "truncated");
  std::memcpy(out, st->data + st->pos, count);
  st->pos += count;
}

// Points st at the size bytes at data: false when they are no PNG (too few for the signature, or
// another signature).
bool StartDecode(DecodeState& st, const void* data, std::size_t size) {
  if (!data || size < 8) return false;
  st.data = static_cast<const std::uint8_t*>(data);
  st.size = size;
  return png_sig_cmp(st.data, 0, 8) == 0;
}

// Decodes into st->rgba (8-bit RGBA rows). Returns false on any libpng error or limit. With
// headerOnly, stops after the header: st->width and st->height only.
bool Decode(DecodeState* st, bool headerOnly = false) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // Each later libpng error resumes here with a nonzero value. st may then be partly filled, so
  // its contents count only when Decode returns true.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, LICE_PNG_MAX_SIDE, LICE_PNG_MAX_SIDE);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_read_fn(png, st, ReadFromMemory);
  png_read_info(png, info);

  st->width = png_get_image_width(png, info);
  st->height = png_get_image_height(png, info);
  // Runs before any pixel memory is reserved. The product is taken in 64 bits, and png_error leads
  // to the same cleanup as a damaged file.
  if (st->width == 0 || st->height == 0 || st->width > LICE_PNG_MAX_SIDE ||
      st->height > LICE_PNG_MAX_SIDE ||
      static_cast<long long>(st->width) * st->height > LICE_MAX_BITMAP_PIXELS)
    png_error(png, "size");
  if (headerOnly) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }

  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // These steps bring each colour type to four bytes a pixel: 1-bit grey, for instance, becomes
  // 8-bit grey, then RGB, then RGB plus a 0xFF filler. Images that already carry alpha, or gain it
  // from tRNS, get no filler.
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  // Applies the transformations requested above, so they must all come before it; the row size
  // checked next is the converted one.
  png_read_update_info(png, info);
  // The buffer below is sized for exactly four bytes a pixel, so any other row size would not fit
  // it.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(st->width) * 4)
    png_error(png, "layout");

  // The failure is carried out in a flag so that png_error jumps only after the handler has ended,
  // not out of a live catch block.
  bool allocated = true;
  try {
    st->rgba.resize(static_cast<std::size_t>(st->width) * st->height * 4);
    st->rows.resize(st->height);
  } catch (...) {
    allocated = false;
  }
  if (!allocated) png_error(png, "memory");
  for (png_uint_32 y = 0; y < st->height; ++y)
    st->rows[y] = st->rgba.data() + static_cast<std::size_t>(y) * st->width * 4;
  png_read_image(png, st->rows.data());
  // Reads on to the end chunk, so data cut off after the last pixel row still fails.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// bmp and out are borrowed; row must already hold width * 4 bytes when Encode starts.
struct EncodeState {
  const LICE_Bitmap* bmp = nullptr;
  std::vector<std::uint8_t>* out = nullptr;
  std::vector<std::uint8_t> row;
};

// An exception must not unwind through libpng's C frames, so a failed insertion becomes a libpng
// error.
void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
  auto* st = static_cast<EncodeState*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    st->out->insert(st->out->end(), data, data + count);
  } catch (...) {
    stored = false;
  }
  if (!stored) png_error(png, "memory");
}
// Without a flush function libpng would fall back on its stdio one, which takes the io pointer for
// a FILE.
void FlushNothing(png_structp) {}

bool Encode(EncodeState* st) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int w = st->bmp->Width();
  const int h = st->bmp->Height();
  png_set_write_fn(png, st, WriteToMemory, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) {
    // Rows start RowSpan() pixels apart, which need not equal the width.
    const LICE_pixel* src = st->bmp->Bits() + static_cast<std::size_t>(y) * st->bmp->RowSpan();
    for (int x = 0; x < w; ++x) {
      // PNG wants R, G, B, A byte order, unlike the pixel word in memory, so the row cannot be
      // copied whole.
      st->row[x * 4 + 0] = static_cast<std::uint8_t>(LICE_GETR(src[x]));
      st->row[x * 4 + 1] = static_cast<std::uint8_t>(LICE_GETG(src[x]));
      st->row[x * 4 + 2] = static_cast<std::uint8_t>(LICE_GETB(src[x]));
      st->row[x * 4 + 3] = static_cast<std::uint8_t>(LICE_GETA(src[x]));
    }
    png_write_row(png, st->row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

// True when the bytes after the signature are whole chunks, each with its right check value, up
// to and with the end chunk (IEND) and nothing else: the file is complete as written, whatever its
// compressed stream holds.
bool ChunksAreWhole(const std::uint8_t* data, std::size_t size) {
  auto be32 = [](const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
  };
  std::size_t pos = 8;
  // 12 bytes is the smallest chunk: length, type and check value, four each.
  while (size - pos >= 12) {
    const std::uint32_t length = be32(data + pos);
    // Bounding length first keeps the sums below in range and the check value inside the data.
    if (length > 0x7FFFFFFFu || length > size - pos - 12) return false;
    const std::uint8_t* type = data + pos + 4;
    // The check value covers type and data but not the length field. For a 13-byte IHDR it spans
    // 17 bytes, and pos moves from 8 to 33.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, static_cast<uInt>(length) + 4u);
    if (crc != be32(type + 4 + length)) return false;
    pos += std::size_t{length} + 12;
    if (std::memcmp(type, "IEND", 4) == 0) return pos == size;
  }
  return false;
}

} // namespace

bool LICE_ReadPNGSize(const void* data, std::size_t size, int* w, int* h) {
  DecodeState st;
  if (!StartDecode(st, data, size) || !ChunksAreWhole(st.data, size) || !Decode(&st, true))
    return false;
  if (w) *w = static_cast<int>(st.width);
  if (h) *h = static_cast<int>(st.height);
  return true;
}

std::unique_ptr<LICE_Bitmap> LICE_LoadPNGFromMemory(const void* data, std::size_t size) {
  DecodeState st;
  if (!StartDecode(st, data, size) || !Decode(&st)) return nullptr;
  auto bmp = std::make_unique<LICE_Bitmap>();
  if (!bmp->Resize(static_cast<int>(st.width), static_cast<int>(st.height))) return nullptr;
  LICE_pixel* out = bmp->Bits();
  const std::size_t count = static_cast<std::size_t>(st.width) * st.height;
  for (std::size_t i = 0; i < count; ++i) {
    // Bytes 10 20 30 FF (hex) become the pixel 0xFF102030.
    const std::uint8_t* p = &st.rgba[i * 4];
    out[i] = LICE_RGBA(p[0], p[1], p[2], p[3]);
  }
  return bmp;
}

bool LICE_EncodePNG(const LICE_Bitmap& bmp, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!bmp.Bits() || bmp.Width() <= 0 || bmp.Height() <= 0) return false;
  EncodeState st;
  st.bmp = &bmp;
  st.out = &out;
  // Sized before any libpng struct exists, so an exception here leaks none.
  st.row.resize(static_cast<std::size_t>(bmp.Width()) * 4);
  if (!Encode(&st)) {
    // Drops the bytes already appended before the failure.
    out.clear();
    return false;
  }
  return true;
}

bool LICE_WritePNG(const char* path, const LICE_Bitmap& bmp) {
  if (!path || !*path) return false;
  std::vector<std::uint8_t> bytes;
  // Encoding comes before fopen, so a failure here leaves an existing file at path untouched.
  if (!LICE_EncodePNG(bmp, bytes)) return false;
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closed even after a short write; buffered bytes may reach the disk only now, so its result
  // counts too.
  const bool closed = std::fclose(f) == 0;
  return written && closed;
}
