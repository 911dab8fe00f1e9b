#include "framework/lice/LICE_FontCache.h"

#include "framework/lice/LICE_Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <strings.h>
#include <utility>

namespace lice_detail {

namespace {

// Names the framework's texts ask for, and the installed families that stand in for them.
struct FamilyAlias {
  const char* requested;
  const char* installed;
};
constexpr FamilyAlias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
};
constexpr const char* kFallbackFamily = "DejaVu Sans";

const char* InstalledFamily(const char* name) {
  if (!name || !*name) name = "Arial";
  for (const FamilyAlias& a : kAliases)
    if (strcasecmp(a.requested, name) == 0) return a.installed;
  return name;
}

// Our own fontconfig configuration (fonts and rules as installed), loaded on first use and
// released when the process ends; it leaves the library's shared default configuration to
// whoever else in the process uses it.
struct ConfigHolder {
  FcConfig* config = FcInitLoadConfigAndFonts();
  ConfigHolder() = default;
  ConfigHolder(const ConfigHolder&) = delete;
  ConfigHolder& operator=(const ConfigHolder&) = delete;
  ~ConfigHolder() {
    std::lock_guard<std::mutex> hold(FontLock());
    if (config) FcConfigDestroy(config);
    config = nullptr;
  }
};

FcConfig* Config() {
  static ConfigHolder holder;
  return holder.config;
}

// Asks fontconfig for family at weight; returns the file only when the best match really is
// that family (fontconfig otherwise substitutes whatever it likes best, which differs between
// machines).
std::string MatchFamily(const char* family, int weight) {
  std::string file;
  FcConfig* config = Config();
  if (!config) return file;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return file;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  if (match) {
    bool sameFamily = false;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
      if (value && strcasecmp(reinterpret_cast<const char*>(value), family) == 0) {
        sameFamily = true;
        break;
      }
    }
    FcChar8* path = nullptr;
    if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

int NormalisedWeight(int weight) {
  return weight >= (LICE_FONT_WEIGHT_NORMAL + LICE_FONT_WEIGHT_BOLD) / 2 ? LICE_FONT_WEIGHT_BOLD
                                                                         : LICE_FONT_WEIGHT_NORMAL;
}

// A FreeType face at the size of the last request.
class FreeTypeFace final : public SizedFace {
public:
  explicit FreeTypeFace(FT_Face face) : mFace(face) {}
  FT_Face Face() const { return mFace; }
  bool SetSize(int size) { return FT_Set_Pixel_Sizes(mFace, 0, static_cast<FT_UInt>(size)) == 0; }
  std::int64_t Ascender() override { return (mFace->size->metrics.ascender + 63) >> 6; }
  std::int64_t Descender() override { return mFace->size->metrics.descender >> 6; }
  unsigned int GlyphIndex(char32_t code) override { return FT_Get_Char_Index(mFace, code); }
  std::int64_t Kerning(unsigned int previous, unsigned int index) override {
    if (!FT_HAS_KERNING(mFace) || !previous || !index) return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(mFace, previous, index, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return delta.x >> 6;
  }
  bool Advance(unsigned int index, std::int64_t& advance) override {
    if (FT_Load_Glyph(mFace, index, FT_LOAD_DEFAULT) != 0) return false;
    advance = (mFace->glyph->advance.x + 32) >> 6;
    return true;
  }
  bool Render(unsigned int index, GlyphCoverage& out) override {
    if (FT_Load_Glyph(mFace, index, FT_LOAD_DEFAULT) != 0) return false;
    if (FT_Render_Glyph(mFace->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_GlyphSlot slot = mFace->glyph;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !slot->bitmap.buffer) return false;
    out.rows = slot->bitmap.buffer;
    out.width = slot->bitmap.width;
    out.height = slot->bitmap.rows;
    out.pitch = slot->bitmap.pitch;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    return true;
  }

private:
  FT_Face mFace;
};

// The FreeType library and the faces opened with it, by font file. They go with the process,
// or with the module when a host unloads it (which it may do many times in one process).
struct FreeTypeHolder {
  FT_Library library = nullptr;
  std::map<std::string, FreeTypeFace> faces; // a null face: the file cannot be opened
  FreeTypeHolder() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  FreeTypeHolder(const FreeTypeHolder&) = delete;
  FreeTypeHolder& operator=(const FreeTypeHolder&) = delete;
  ~FreeTypeHolder() {
    for (auto& entry : faces)
      if (entry.second.Face()) FT_Done_Face(entry.second.Face());
    if (library) FT_Done_FreeType(library);
  }
};

FreeTypeHolder& FreeType() {
  static FreeTypeHolder holder;
  return holder;
}

} // namespace

std::string ResolveFontFile(const char* name, int weight) {
  // Cached per (family, weight): fontconfig matching is slow and its answer does not change
  // while the process runs.
  static std::map<std::pair<std::string, int>, std::string> cache;
  const std::string family = InstalledFamily(name);
  const int w = NormalisedWeight(weight);
  const auto key = std::make_pair(family, w);
  const auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  std::string file = MatchFamily(family.c_str(), w);
  if (file.empty() && strcasecmp(family.c_str(), kFallbackFamily) != 0)
    file = MatchFamily(kFallbackFamily, w);
  cache.emplace(key, file);
  return file;
}

SizedFace* FaceAt(const char* name, int weight, int size) {
  const std::string file = ResolveFontFile(name, weight);
  if (file.empty()) return nullptr;
  FreeTypeHolder& ft = FreeType();
  auto found = ft.faces.find(file);
  if (found == ft.faces.end()) {
    FT_Face face = nullptr;
    if (!ft.library || FT_New_Face(ft.library, file.c_str(), 0, &face) != 0) face = nullptr;
    found = ft.faces.emplace(file, FreeTypeFace(face)).first;
  }
  FreeTypeFace& face = found->second;
  if (!face.Face()) return nullptr;
  return face.SetSize(size) ? &face : nullptr;
}

} // namespace lice_detail
