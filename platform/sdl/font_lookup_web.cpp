// Finding the file of a game font in the browser: the faces the build packs in assets/Fonts.
#include "platform/sdl/font_library.h"

#include <cstdio>

#include "platform/assets/asset_paths.h"

namespace {

// The packed face of a font pattern; the regular Lato when the pattern names another one.
std::string packedFileOf(const std::string& pattern, bool* known) {
  const std::pair<const char*, const char*> faces[] = {
      {"Lato:style=Thin", "Lato-Thin.ttf"},
      {"Lato:style=Medium", "Lato-Medium.ttf"},
      {"Lato:style=Regular", "Lato-Regular.ttf"},
      {"DejaVu Sans Mono:style=Book", "DejaVuSansMono.ttf"}};
  for (const auto& [face, file] : faces) {
    if (pattern == face) {
      *known = true;
      return file;
    }
  }
  *known = false;
  return "Lato-Regular.ttf";
}

}  // namespace

TSFontLibrary::TSFontLibrary() = default;

FcConfig* TSFontLibrary::config() {
  return nullptr;
}

std::filesystem::path TSFontLibrary::fileForFont(const std::string& fontName) {
  if (auto known = files_.find(fontName); known != files_.end()) return known->second;
  bool known = false;
  auto file = TSAssetDirectory() / "Fonts" / packedFileOf(patternForFont(fontName), &known);
  if (!known) {
    std::fprintf(stderr, "tessilo: font \"%s\" is not packed; using Lato\n", fontName.c_str());
  }
  files_[fontName] = file;
  return file;
}

void TSFontLibrary::releaseLookup() {}
