// Running the game binary for the end-to-end tests: a data folder per test, a replay script,
// and the results read back (the frame as pixels, the description lines, the settings file).
#pragma once

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "play/saved_game.h"

struct TSRgb {
  int r, g, b;
};

/// A written frame.
class TSFrame {
 public:
  explicit TSFrame(const std::filesystem::path& file);
  ~TSFrame();
  bool loaded() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  /// The colour at a window point (y down) of a frame drawn at one pixel per point.
  TSRgb at(float x, float y) const;
  /// How many pixels of a rectangle are clearly coloured (not white, grey or black).
  int colourfulPixels(float x, float y, float w, float h) const;

 private:
  SDL_Surface* surface_ = nullptr;
};

/// One run of the game in a test's own folder.
struct TSGameRun {
  std::string device = "phone";
  int frames = 60;
  int scale = 1;                     ///< pixels per point of the screenshot
  std::string script;                ///< replay lines: "TIME down X Y", "TIME focus-lost", ...
  std::vector<std::string> options;  ///< more of the game's options ("--service", URL)
  /// Whether the machine can open links: an `xdg-open` that only writes its arguments to
  /// `openedLinks()` is on the PATH; without it the PATH has no `xdg-open` at all. No run opens
  /// a real browser.
  bool linksOpen = true;

  /// The test's folder; its "data" folder survives between runs of the same test.
  std::filesystem::path folder;
  std::filesystem::path screenshot() const { return folder / (device + ".png"); }
  std::filesystem::path description() const { return folder / (device + ".txt"); }
  std::filesystem::path settingsFile() const { return folder / "data" / "settings.json"; }
  /// The links the game asked to open, one a line.
  std::filesystem::path openedLinks() const { return folder / "opened-links.txt"; }

  /// Runs the binary; true when it exits with 0.
  bool run() const;
  /// The description lines of the last frame.
  std::vector<std::string> lines() const;
  /// True when a description line starts with the text.
  bool shows(const std::string& start) const;
};

/// Makes a run's data folder a returning player's: signed in to the local service as "Ann" with
/// two friends and their scores, three past games in the statistics, and every tutorial card
/// seen unless `tutorialSeen` is false.
void TSMakeReturningPlayer(const TSGameRun& run, bool tutorialSeen = true);

/// Writes a run's settings for a player who has seen every tutorial card and has `game` to
/// continue, with colour marks on when asked; false when the file could not be written.
bool TSStoreGameToContinue(const TSGameRun& run, const TSSavedGameRecord& game,
                           bool colorMarks = false);

/// A fresh folder for a test (emptied if it exists).
std::filesystem::path TSFreshTestFolder(const std::string& name);

/// A script line that taps a window point (y down) at a time, for a window of a height.
std::string TSTapLine(double time, TSPoint windowPoint, float windowHeight);
