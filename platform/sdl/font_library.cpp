// Fonts by the names the game uses, found through fontconfig and opened with SDL2_ttf.
#include "platform/sdl/font_library.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace {

// Resolves a game font name in stages: the name becomes a fontconfig pattern, the pattern a file,
// and the file with a pixel size an open SDL2_ttf font. The file and font stages each keep a cache
// that also holds failures, so a failed attempt is not repeated for the same key. The constructor
// starts loading the fontconfig configuration in the background, and the first lookup that needs
// it waits for the result.
struct Match {
  std::filesystem::path file;
  std::string family;
  std::string style;
};

// The best installed face for a pattern (fontconfig always answers with something when any
// font is installed).
Match matchPattern(FcConfig* config, const std::string& pattern) {
  Match match;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!wanted) return match;
  // Both substitutions must precede the match: FcFontMatch expects a pattern with the
  // configuration's rules and the default values already filled in.
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, wanted, &result);
  if (found) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    // The strings handed out here belong to the pattern, so they are copied into the match before
    // the pattern is destroyed.
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
      match.file = reinterpret_cast<const char*>(file);
    }
    if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch) {
      match.family = reinterpret_cast<const char*>(family);
    }
    FcChar8* style = nullptr;
    if (FcPatternGetString(found, FC_STYLE, 0, &style) == FcResultMatch) {
      match.style = reinterpret_cast<const char*>(style);
    }
    FcPatternDestroy(found);
  }
  FcPatternDestroy(wanted);
  return match;
}

std::string familyOf(const std::string& pattern) {
  // Without a colon, find() gives npos and the whole pattern is the family, as with "sans-serif".
  return pattern.substr(0, pattern.find(':'));
}

// The style a pattern asks for ("Thin" of "Lato:style=Thin"), empty when it names none.
std::string styleOf(const std::string& pattern) {
  const std::string key = ":style=";
  const auto at = pattern.find(key);
  if (at == std::string::npos) return {};
  const auto from = at + key.size();
  // In "Lato:style=Thin" the key is at 4 and the value starts at 11. With no further colon the
  // length is npos - 11, which substr() cuts to the rest, "Thin".
  return pattern.substr(from, pattern.find(':', from) - from);
}

// fontconfig answers every pattern with something; only the family and weight asked for count.
bool isTheFaceAskedFor(const Match& match, const std::string& pattern) {
  const std::string style = styleOf(pattern);
  return !match.file.empty() && match.family == familyOf(pattern) &&
         (style.empty() || match.style == style);
}

}  // namespace

// A configuration of our own, released with the library, rather than fontconfig's global one.
TSFontLibrary::TSFontLibrary()
    : loading_(std::async(std::launch::async, [] { return FcInitLoadConfigAndFonts(); })) {}

TSFontLibrary::~TSFontLibrary() {
  // If SDL2_ttf was already shut down, its fonts must not be closed any more. Null entries are
  // remembered failures.
  if (TTF_WasInit()) {
    for (auto& [key, font] : fonts_) {
      if (font) TTF_CloseFont(font);
    }
  }
  // Goes through config() so that a load nobody has collected yet is waited for and its
  // configuration released too.
  if (FcConfig* loaded = config()) FcConfigDestroy(loaded);
}

FcConfig* TSFontLibrary::config() {
  // get() empties the future, so this happens once; later calls return the stored pointer, which
  // is null if loading failed.
  if (loading_.valid()) config_ = loading_.get();
  return config_;
}

std::string TSFontLibrary::patternForFont(const std::string& fontName) {
  if (fontName == "HelveticaNeue-UltraLight") return "Lato:style=Thin";
  if (fontName == "HelveticaNeue-Medium") return "Lato:style=Medium";
  if (fontName == "HelveticaNeue") return "Lato:style=Regular";
  if (fontName == "Courier New") return "DejaVu Sans Mono:style=Book";
  return fontName;
}

std::filesystem::path TSFontLibrary::fileForFont(const std::string& fontName) {
  if (auto known = files_.find(fontName); known != files_.end()) return known->second;
  const std::string pattern = patternForFont(fontName);
  Match match = matchPattern(config(), pattern);
  if (!isTheFaceAskedFor(match, pattern)) {
    const Match fallback = matchPattern(config(), "sans-serif");
    std::fprintf(stderr, "tessilo: font \"%s\" is not installed; using %s\n", fontName.c_str(),
                 fallback.family.empty() ? "no font" : fallback.family.c_str());
    match = fallback;
  }
  // The fallback is stored under the name asked for, so its message is not printed again for that
  // name.
  files_[fontName] = match.file;
  return match.file;
}

TTF_Font* TSFontLibrary::font(const std::string& fontName, int pixelSize) {
  if (pixelSize <= 0) return nullptr;
  const auto key = std::make_pair(fontName, pixelSize);
  if (auto open = fonts_.find(key); open != fonts_.end()) return open->second;
  const auto file = fileForFont(fontName);
  TTF_Font* font = nullptr;
  // SDL2_ttf is started at the first font that needs it, and only if nothing else has started it.
  if (!file.empty() && (TTF_WasInit() || TTF_Init() == 0)) {
    font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font) std::fprintf(stderr, "tessilo: cannot open %s: %s\n", file.c_str(), TTF_GetError());
  }
  // A null is stored as well: a file that cannot be opened is not tried again at this size.
  fonts_[key] = font;
  return font;
}
