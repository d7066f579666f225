// Fonts by the names the game uses, found through fontconfig and opened with SDL2_ttf.
#pragma once

#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;
typedef struct _FcConfig FcConfig;

/// Maps the game's font names to installed faces and keeps the opened fonts. Main thread only;
/// fontconfig's configuration loads on a thread of its own from the start, so that the work done
/// before the first text (window, images, audio) does not wait for it.
class TSFontLibrary {
 public:
  TSFontLibrary();
  ~TSFontLibrary();
  TSFontLibrary(const TSFontLibrary&) = delete;
  TSFontLibrary& operator=(const TSFontLibrary&) = delete;

  /// The fontconfig pattern a game font name stands for ("HelveticaNeue-UltraLight" is a thin
  /// Lato, "Courier New" DejaVu Sans Mono, ...); an unknown name is looked up as it is.
  static std::string patternForFont(const std::string& fontName);
  /// The font file of a name; when the face is missing, any installed sans, reported once on
  /// standard error. Empty when fontconfig finds no font at all.
  std::filesystem::path fileForFont(const std::string& fontName);
  /// The opened font at a pixel size (cached), or null when there is none.
  TTF_Font* font(const std::string& fontName, int pixelSize);

 private:
  FcConfig* config();

  std::future<FcConfig*> loading_;
  FcConfig* config_ = nullptr;
  std::map<std::string, std::filesystem::path> files_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
};
