// Finds the font file of a logical font through fontconfig.
//
// fontconfig always answers with some font, so its answer is taken only when
// the family it found is the one asked for. That keeps the choice the same on
// every machine that has the DejaVu fonts, whatever else is installed: a
// machine with Liberation Sans still draws "Arial" in DejaVu Sans unless a
// real Arial is there.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "platform/base/text_compare.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_face.h"

namespace sf::gdi {

namespace {

constexpr std::string_view kSans = "DejaVu Sans";
constexpr std::string_view kSerif = "DejaVu Serif";
constexpr std::string_view kMono = "DejaVu Sans Mono";

struct FaceAlias {
  std::string_view windowsName;
  std::string_view family;
};

// The faces Windows programs name most, and the installed family of the same
// kind that stands in for each.
constexpr FaceAlias kAliases[] = {
    {"MS Sans Serif", kSans},    {"Microsoft Sans Serif", kSans},
    {"MS Shell Dlg", kSans},     {"MS Shell Dlg 2", kSans},
    {"System", kSans},           {"Arial", kSans},
    {"Helvetica", kSans},        {"Tahoma", kSans},
    {"Verdana", kSans},          {"Segoe UI", kSans},
    {"Times New Roman", kSerif}, {"Times", kSerif},
    {"MS Serif", kSerif},        {"Georgia", kSerif},
    {"Courier New", kMono},      {"Courier", kMono},
    {"Lucida Console", kMono},   {"Consolas", kMono},
    {"Fixedsys", kMono},         {"Terminal", kMono},
};

// Where Debian's fonts-dejavu-core puts DejaVu Sans, for a system whose
// fontconfig cannot be loaded at all. Indexed [bold][italic].
constexpr std::string_view kFallbackDirectory = "/usr/share/fonts/truetype/dejavu/";
constexpr std::string_view kFallbackFiles[2][2] = {
    {"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf"},
    {"DejaVuSans-Bold.ttf", "DejaVuSans-BoldOblique.ttf"},
};

std::string_view Trimmed(std::string_view s) {
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

bool HasFamily(FcPattern* font, std::string_view family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
    if (SameNoCase(reinterpret_cast<const char*>(name), family)) return true;
  return false;
}

int IntegerOf(FcPattern* font, const char* object, int otherwise) {
  int value = otherwise;
  return FcPatternGetInteger(font, object, 0, &value) == FcResultMatch ? value : otherwise;
}

// Owns the fontconfig configuration that every look-up uses, and the answers
// already given.
class FontMatcher {
 public:
  FontMatcher() : config_(FcInitLoadConfigAndFonts()) {}
  ~FontMatcher() {
    if (config_) FcConfigDestroy(config_);
  }
  FontMatcher(const FontMatcher&) = delete;
  FontMatcher& operator=(const FontMatcher&) = delete;

  // The same steps as Find, told by which of them the name is drawn.
  FaceChoice Choose(std::string_view faceName) {
    const std::string_view name = Trimmed(faceName);
    const std::string key = LowerCased(name);
    if (auto it = chosen_.find(key); it != chosen_.end()) return it->second;
    return chosen_.emplace(key, FindChoice(name)).first->second;
  }

  FontFile Resolve(std::string_view faceName, int32_t weight, bool italic) {
    const std::string_view name = Trimmed(faceName);
    const auto key = std::make_tuple(LowerCased(name), weight, italic);
    if (auto it = known_.find(key); it != known_.end()) return it->second;
    FontFile file = Find(name, weight, italic);
    known_.emplace(key, file);
    return file;
  }

 private:
  FaceChoice FindChoice(std::string_view name) {
    if (!name.empty() && Match(name, FW_NORMAL, false)) return {std::string(name), FaceSource::Installed};
    for (const FaceAlias& alias : kAliases)
      if (SameNoCase(alias.windowsName, name) && Match(alias.family, FW_NORMAL, false))
        return {std::string(alias.family), FaceSource::StandIn};
    if (Match(kSans, FW_NORMAL, false) || !FallbackFile(FW_NORMAL, false).path.empty())
      return {std::string(kSans), FaceSource::Fallback};
    return {{}, FaceSource::Missing};
  }

  FontFile Find(std::string_view name, int32_t weight, bool italic) {
    if (!name.empty())
      if (auto file = Match(name, weight, italic)) return *file;
    for (const FaceAlias& alias : kAliases)
      if (SameNoCase(alias.windowsName, name))
        if (auto file = Match(alias.family, weight, italic)) return *file;
    if (auto file = Match(kSans, weight, italic)) return *file;
    return FallbackFile(weight, italic);
  }

  // The installed font of exactly this family that fits the weight and slant
  // best, or nothing.
  std::optional<FontFile> Match(std::string_view family, int32_t weight, bool italic) {
    if (!config_) return std::nullopt;
    PatternPtr pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    const std::string familyName(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(familyName.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config_, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // The best font as installed: sorting, unlike matching, leaves out the
    // configuration's own synthesis, which would claim a bold weight for a
    // regular face; synthesis is decided here instead.
    FcResult result = FcResultNoMatch;
    FontSetPtr sorted(FcFontSort(config_, pattern.get(), FcTrue, nullptr, &result));
    if (!sorted || sorted->nfont < 1) return std::nullopt;
    FcPattern* font = sorted->fonts[0];
    if (!HasFamily(font, family)) return std::nullopt;
    FcChar8* path = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &path) != FcResultMatch) return std::nullopt;
    FontFile file;
    file.path = reinterpret_cast<const char*>(path);
    file.index = IntegerOf(font, FC_INDEX, 0);
    file.embolden = IsBoldWeight(weight) && IntegerOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR) < FC_WEIGHT_DEMIBOLD;
    file.oblique = italic && IntegerOf(font, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN;
    return file;
  }

  static FontFile FallbackFile(int32_t weight, bool italic) {
    FontFile file;
    std::string path(kFallbackDirectory);
    path += kFallbackFiles[IsBoldWeight(weight) ? 1 : 0][italic ? 1 : 0];
    std::error_code error;
    if (std::filesystem::exists(path, error)) file.path = std::move(path);
    return file;
  }

  FcConfig* config_;
  std::map<std::tuple<std::string, int32_t, bool>, FontFile> known_;
  std::map<std::string, FaceChoice> chosen_;
};

FontMatcher& Matcher() {
  static FontMatcher matcher;
  return matcher;
}

}  // namespace

bool IsBoldWeight(int32_t weight) { return weight >= FW_SEMIBOLD; }

FontFile ResolveFontFile(std::string_view faceName, int32_t weight, bool italic) {
  // FW_DONTCARE, and nonsense below it, mean the normal weight.
  return Matcher().Resolve(faceName, weight <= 0 ? FW_NORMAL : weight, italic);
}

}  // namespace sf::gdi

namespace sf {

FaceChoice ChooseFace(std::string_view faceName) { return gdi::Matcher().Choose(faceName); }

}  // namespace sf
