// The glyph source on FreeType and fontconfig. Face names go through a
// private fontconfig configuration (the system's and the user's rules, then
// the engine's Windows face-name rules) and are matched for Japanese text.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/glyph_source.h"

namespace shiori::platform {

// The rules of platform/fonts/windows-faces.conf, compiled in (generated file).
extern const char kWindowsFacesConf[];

namespace {

// The face a name that answers no Japanese font falls back to.
constexpr char kDefaultFamily[] = "ＭＳ ゴシック";
// Characters a Japanese face must have.
constexpr char32_t kHiraganaA = 0x3042;
// Resolve accepts a match only if its character set has both this and kHiraganaA, so a face with
// kana but no kanji, or the reverse, counts as not found.
constexpr char32_t kKanjiSun = 0x65E5;

// Opens each file and face index once and gives it a FaceId equal to its position in files_ and
// byId_, in the order faces were first opened. FindFace and JapaneseFaces both open faces through
// Open, so a face one of them opened is shared with the other. Sized and Loaded then resize and
// load glyphs on demand.
class SystemGlyphSource final : public IGlyphSource {
 public:
  SystemGlyphSource() : config_(SharedConfig()) {
    // With no library, Open returns kNoFace for every file, so every lookup ends with no face.
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }

  ~SystemGlyphSource() override {
    // faces_ owns each opened face once; byId_ holds the same handles, so only this loop closes
    // them. The shared fontconfig configuration is never destroyed here.
    for (auto& [key, face] : faces_) FT_Done_Face(face.face);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }

  // Tries the name, then kDefaultFamily, then any Japanese face (empty name). The result is cached
  // even when it is kNoFace, so a failed name is not matched again. Two names that resolve to the
  // same file and index get the same id.
  FaceId FindFace(std::string_view family) override {
    const std::string name(family);
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    FaceId id = kNoFace;
    auto found = Resolve(name);
    if (!found && name != kDefaultFamily) found = Resolve(kDefaultFamily);
    if (!found) found = Resolve("");
    if (found) id = Open(found->first, found->second);
    byName_.emplace(name, id);
    return id;
  }

  std::string FaceFile(FaceId face) const override {
    // An empty path for kNoFace or an unknown id.
    return face >= 0 && face < static_cast<int>(files_.size()) ? files_[face] : std::string();
  }

  FaceMetrics Metrics(FaceId face, int pixels) override {
    FT_Face f = Sized(face, pixels);
    if (f == nullptr) return {};
    // FreeType metrics are 26.6 fixed point, and adding 63 before the shift rounds up. An ascender
    // of 1000 (15.6 px) gives 16. The descender is negative, so it is negated to give a depth
    // below the baseline.
    return {static_cast<int>((f->size->metrics.ascender + 63) >> 6),
            static_cast<int>((-f->size->metrics.descender + 63) >> 6)};
  }

  int InkAdvance(FaceId face, int pixels, char32_t ch) override {
    FT_Face f = Loaded(face, pixels, ch, FT_LOAD_DEFAULT);
    if (f == nullptr) return 0;
    const FT_Glyph_Metrics& m = f->glyph->metrics;
    // Advance minus left bearing, each cut to whole pixels. An advance of 1024 (16 px) and a
    // bearing of 128 (2 px) give 14. A missing glyph gives 0.
    return static_cast<int>((f->glyph->advance.x >> 6) - (m.horiBearingX >> 6));
  }

  int InkBoxBytes(FaceId face, int pixels, char32_t ch) override {
    FT_Face f = Loaded(face, pixels, ch, FT_LOAD_DEFAULT);
    if (f == nullptr) return 0;
    const FT_Glyph_Metrics& m = f->glyph->metrics;
    const long width = (m.width + 63) >> 6;
    const long height = (m.height + 63) >> 6;
    // Ink width and height are rounded up to whole pixels, and the width is rounded up to a
    // multiple of 4. A 13×15 box gives 16 × 15 = 240.
    return static_cast<int>(((width + 3) & ~3L) * height);
  }

  bool RenderMono(FaceId face, int pixels, char32_t ch, MonoGlyph& out) override {
    // Reset first, so every false return leaves an empty glyph.
    out = MonoGlyph{};
    FT_Face f = Loaded(face, pixels, ch, FT_LOAD_TARGET_MONO);
    if (f == nullptr) return false;
    FT_GlyphSlot slot = f->glyph;
    // Embedded bitmaps are already in bitmap format; an outline is rendered to one bit per pixel
    // here.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
      return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    // Output rows pack one bit per pixel, first pixel in the high bit, rounded up to whole bytes.
    // Width 13 gives a pitch of 2, whatever FreeType's own pitch was.
    out.pitch = (out.width + 7) / 8;
    out.bits.assign(static_cast<size_t>(out.pitch) * out.rows, 0);
    for (int y = 0; y < out.rows; ++y) {
      const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < out.width; ++x) {
        bool set = false;
        // Bitmaps may come as mono or grey. Grey counts as set from 128; any other pixel mode
        // leaves the glyph blank.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
          set = (row[x >> 3] & (0x80 >> (x & 7))) != 0;
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
          set = row[x] >= 128;
        if (set) out.bits[static_cast<size_t>(y) * out.pitch + (x >> 3)] |= 0x80 >> (x & 7);
      }
    }
    return true;
  }

  // Lists scalable fonts fontconfig declares for Japanese and opens each one. It keeps those whose
  // 'A' is half as wide as 'あ', plus whatever file "メイリオ" resolves to.
  std::vector<FontListEntry> JapaneseFaces() override {
    std::vector<FontListEntry> list;
    if (config_ == nullptr) return list;
    // If that name falls back to another face, that fallback file is let through the pitch test
    // instead.
    const std::string meiryoFile = FaceFile(FindFace("メイリオ"));
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, nullptr);
    FcFontSet* set = FcFontList(config_, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (set == nullptr) return list;
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      const std::string family = JapaneseFamilyName(font);
      // Fonts with no family name, or one beginning with '@', are left out.
      if (family.empty() || family[0] == '@') continue;
      const std::string path = reinterpret_cast<const char*>(file);
      const FaceId id = Open(path, index);
      if (id == kNoFace) continue;
      if (!IsFixedPitch(id) && path != meiryoFile) continue;
      list.push_back({family, path});
    }
    FcFontSetDestroy(set);
    // Sorting by family and then file lets unique keep, for each family, the entry with the
    // smallest file path.
    std::sort(list.begin(), list.end(), [](const FontListEntry& a, const FontListEntry& b) {
      return std::tie(a.family, a.file) < std::tie(b.family, b.file);
    });
    list.erase(std::unique(list.begin(), list.end(),
                           [](const FontListEntry& a, const FontListEntry& b) {
                             return a.family == b.family;
                           }),
               list.end());
    return list;
  }

 private:
  // The entry in faces_ that ties the FreeType handle to its FaceId.
  struct OpenFace {
    FT_Face face = nullptr;
    FaceId id = kNoFace;
    int pixels = 0;
  };

  // The file and face index that answer `family` with Japanese characters;
  // an empty name asks for any Japanese face.
  std::optional<std::pair<std::string, int>> Resolve(const std::string& family) {
    if (config_ == nullptr) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty())
      FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    // Applies the configuration's rules, which include the Windows face-name rules loaded last,
    // and then the defaults. FcFontMatch returns the closest font even for an unknown name, so the
    // character-set test below is what turns a poor match into no match.
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return std::nullopt;
    std::optional<std::pair<std::string, int>> found;
    FcChar8* file = nullptr;
    FcCharSet* charset = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
        FcCharSetHasChar(charset, kHiraganaA) && FcCharSetHasChar(charset, kKanjiSun)) {
      // The face index stays 0 when the match has none.
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      found.emplace(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
    return found;
  }

  FaceId Open(const std::string& file, int index) {
    // The key joins path and index with a newline, so two faces of one collection file stay apart.
    const std::string key = file + '\n' + std::to_string(index);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.id;
    if (library_ == nullptr) return kNoFace;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) return kNoFace;
    // Bitmap-only faces are closed and refused, so every FaceId can be sized freely.
    if (!FT_IS_SCALABLE(face)) {
      FT_Done_Face(face);
      return kNoFace;
    }
    const FaceId id = static_cast<FaceId>(files_.size());
    files_.push_back(file);
    byId_.push_back(face);
    faces_.emplace(key, OpenFace{face, id, 0});
    return id;
  }

  // The face at an em size of `pixels` (sizes are set only when they change).
  FT_Face Sized(FaceId id, int pixels) {
    // Unknown ids and sizes of zero or less give null.
    if (id < 0 || id >= static_cast<int>(byId_.size()) || pixels <= 0) return nullptr;
    FT_Face face = byId_[id];
    // The size is set only when it differs from the current one, so repeated calls at one size
    // keep it.
    if (face->size->metrics.y_ppem != pixels || face->size->metrics.x_ppem != pixels) {
      if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(pixels), static_cast<FT_UInt>(pixels)) != 0)
        return nullptr;
    }
    return face;
  }

  FT_Face Loaded(FaceId id, int pixels, char32_t ch, FT_Int32 flags) {
    FT_Face face = Sized(id, pixels);
    if (face == nullptr) return nullptr;
    const FT_UInt glyph = FT_Get_Char_Index(face, ch);
    // Glyph index 0 means the character is absent. Returning null makes callers report 0 or false
    // rather than draw the missing-glyph box.
    if (glyph == 0 || FT_Load_Glyph(face, glyph, flags) != 0) return nullptr;
    return face;
  }

  // Half-width 'A' advances half as far as full-width 'あ', in design units
  // (fontconfig's spacing says nothing useful for these faces).
  bool IsFixedPitch(FaceId id) {
    // Called only with an id Open has just returned, so the index is valid.
    FT_Face face = byId_[id];
    const FT_UInt half = FT_Get_Char_Index(face, 'A');
    const FT_UInt full = FT_Get_Char_Index(face, kHiraganaA);
    FT_Fixed halfAdvance = 0, fullAdvance = 0;
    if (half == 0 || full == 0 || FT_Get_Advance(face, half, FT_LOAD_NO_SCALE, &halfAdvance) != 0 ||
        FT_Get_Advance(face, full, FT_LOAD_NO_SCALE, &fullAdvance) != 0 || fullAdvance <= 0)
      return false;
    // Allows a difference of 1/64 of the full width. With 'あ' at 2048 units, 'A' may be 992 to
    // 1056: at 1040, |2080−2048| = 32 ≤ 32 passes; at 1041, 34 fails.
    return std::labs(2 * halfAdvance - fullAdvance) <= fullAdvance / 64;
  }

  // The family name in Japanese where the font has one, else its first.
  static std::string JapaneseFamilyName(FcPattern* font) {
    FcChar8* first = nullptr;
    for (int n = 0;; ++n) {
      FcChar8* family = nullptr;
      // Family names and their languages are parallel lists with the same index, and the loop
      // stops at the first missing family.
      if (FcPatternGetString(font, FC_FAMILY, n, &family) != FcResultMatch) break;
      if (first == nullptr) first = family;
      FcChar8* lang = nullptr;
      if (FcPatternGetString(font, FC_FAMILYLANG, n, &lang) == FcResultMatch &&
          std::string_view(reinterpret_cast<const char*>(lang)) == "ja")
        return reinterpret_cast<const char*>(family);
    }
    return first != nullptr ? reinterpret_cast<const char*>(first) : "";
  }

  // Reading the system's configuration and font cache takes a while and
  // fontconfig keeps parts of it for the whole process anyway: one
  // configuration (with the engine's rules) serves every glyph source.
  static FcConfig* SharedConfig() {
    // Built once, on first use, by the first glyph source. If loading fails, config stays null and
    // Resolve and JapaneseFaces return nothing.
    static FcConfig* const config = [] {
      FcConfig* c = FcInitLoadConfigAndFonts();
      if (c != nullptr)
        FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kWindowsFacesConf),
                                       FcTrue);
      return c;
    }();
    return config;
  }

  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  std::map<std::string, OpenFace> faces_;  // by file and index
  // Requested names, including those that found nothing, mapped to their FaceId.
  std::map<std::string, FaceId> byName_;
  // files_ and byId_ run in parallel, both indexed by FaceId.
  std::vector<std::string> files_;
  std::vector<FT_Face> byId_;
};

}  // namespace

std::unique_ptr<IGlyphSource> CreateSystemGlyphSource() {
  // Each source owns its FreeType library and faces but shares the one fontconfig configuration.
  return std::make_unique<SystemGlyphSource>();
}

}  // namespace shiori::platform
