// The Windows form of the font cache: the system's own fonts by name through GDI ("Arial",
// "Verdana", "Tahoma" are installed on every Windows), one font per name, weight and size, each
// selected into a memory device context of its own. Glyphs come as GDI's 65-level anti-aliased
// outlines (GetGlyphOutlineW, GGO_GRAY8_BITMAP), widened to 0..255 coverage, so that the text
// layout and blending of LICE_Text.cpp are the same as with FreeType.
#include "framework/lice/LICE_FontCache.h"

#include "framework/lice/LICE_Text.h"

#include <windows.h>

#include <map>
#include <tuple>
#include <vector>

namespace lice_detail {

namespace {

const char* RequestedFamily(const char* name) {
  return name && *name ? name : "Arial";
}

int NormalisedWeight(int weight) {
  return weight >= (LICE_FONT_WEIGHT_NORMAL + LICE_FONT_WEIGHT_BOLD) / 2 ? FW_BOLD : FW_NORMAL;
}

// The identity transformation GetGlyphOutlineW asks for.
constexpr MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// One GDI font at one pixel size (pixels per em), selected into its own memory context.
class GdiFace final : public SizedFace {
public:
  GdiFace(const char* family, int weight, int size) {
    mFont = CreateFontA(-size, 0, 0, 0, NormalisedWeight(weight), FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                        ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, family);
    mContext = CreateCompatibleDC(nullptr);
    if (!mFont || !mContext || !SelectObject(mContext, mFont) ||
        !GetTextMetricsW(mContext, &mMetrics)) {
      Release();
      return;
    }
    char face[LF_FACESIZE] = {};
    if (GetTextFaceA(mContext, LF_FACESIZE, face) > 0) mFaceName = face;
  }
  GdiFace(const GdiFace&) = delete;
  GdiFace& operator=(const GdiFace&) = delete;
  ~GdiFace() override { Release(); }

  bool Valid() const { return mContext != nullptr; }
  const std::string& FaceName() const { return mFaceName; }

  std::int64_t Ascender() override { return mMetrics.tmAscent; }
  std::int64_t Descender() override { return -static_cast<std::int64_t>(mMetrics.tmDescent); }
  unsigned int GlyphIndex(char32_t code) override {
    // One UTF-16 unit: code points beyond the basic plane have no glyph here.
    if (code > 0xFFFF) return 0;
    const WCHAR unit = static_cast<WCHAR>(code);
    WORD index = 0xFFFF;
    if (GetGlyphIndicesW(mContext, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR ||
        index == 0xFFFF)
      return 0;
    return index;
  }
  // GDI draws text without pair kerning; so does this form.
  std::int64_t Kerning(unsigned int, unsigned int) override { return 0; }
  bool Advance(unsigned int index, std::int64_t& advance) override {
    GLYPHMETRICS metrics{};
    if (GetGlyphOutlineW(mContext, index, GGO_METRICS | GGO_GLYPH_INDEX, &metrics, 0, nullptr,
                         &kIdentity) == GDI_ERROR)
      return false;
    advance = metrics.gmCellIncX;
    return true;
  }
  bool Render(unsigned int index, GlyphCoverage& out) override {
    GLYPHMETRICS metrics{};
    const DWORD size = GetGlyphOutlineW(mContext, index, GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX,
                                        &metrics, 0, nullptr, &kIdentity);
    if (size == GDI_ERROR || size == 0) return false; // a blank (space) has no bitmap
    mBuffer.assign(size, 0);
    if (GetGlyphOutlineW(mContext, index, GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX, &metrics, size,
                         mBuffer.data(), &kIdentity) == GDI_ERROR)
      return false;
    // Rows are padded to whole 32-bit words; levels run 0..64.
    const std::size_t pitch = (metrics.gmBlackBoxX + 3u) & ~3u;
    if (pitch * metrics.gmBlackBoxY > mBuffer.size()) return false;
    for (unsigned char& level : mBuffer)
      level = static_cast<unsigned char>(level >= 64 ? 255 : (level * 255 + 32) / 64);
    out.rows = mBuffer.data();
    out.width = metrics.gmBlackBoxX;
    out.height = metrics.gmBlackBoxY;
    out.pitch = static_cast<std::ptrdiff_t>(pitch);
    out.left = metrics.gmptGlyphOrigin.x;
    out.top = metrics.gmptGlyphOrigin.y;
    return true;
  }

private:
  void Release() {
    if (mContext) DeleteDC(mContext);
    if (mFont) DeleteObject(mFont);
    mContext = nullptr;
    mFont = nullptr;
  }

  HFONT mFont = nullptr;
  HDC mContext = nullptr;
  TEXTMETRICW mMetrics{};
  std::string mFaceName;
  std::vector<unsigned char> mBuffer;
};

// Every face asked for, kept for the life of the process (a null entry: no font).
GdiFace* Face(const char* name, int weight, int size) {
  static std::map<std::tuple<std::string, int, int>, GdiFace> faces;
  const auto key =
      std::make_tuple(std::string(RequestedFamily(name)), NormalisedWeight(weight), size);
  auto found = faces.find(key);
  if (found == faces.end())
    found = faces
                .emplace(std::piecewise_construct, std::forward_as_tuple(key),
                         std::forward_as_tuple(std::get<0>(key).c_str(), weight, size))
                .first;
  return found->second.Valid() ? &found->second : nullptr;
}

} // namespace

std::string ResolveFontFile(const char* name, int weight) {
  const GdiFace* face = Face(name, weight, 12);
  return face ? face->FaceName() : std::string();
}

SizedFace* FaceAt(const char* name, int weight, int size) {
  return Face(name, weight, size);
}

} // namespace lice_detail
