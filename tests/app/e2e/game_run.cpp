// Running the game binary for the end-to-end tests.
#include "tests/app/e2e/game_run.h"

#include <SDL_image.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/settings/json_settings_store.h"

namespace fs = std::filesystem;

// Converting to one fixed 32-bit layout lets `at` pick the channels by shifts, whatever format the
// image file has. If loading fails, `surface_` stays null, so check `loaded()` before calling the
// size or pixel methods, which dereference it.
TSFrame::TSFrame(const fs::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return;
  surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
}

TSFrame::~TSFrame() {
  SDL_FreeSurface(surface_);
}

TSRgb TSFrame::at(float x, float y) const {
  // A point outside the frame reads the nearest edge pixel; fractions are cut off, so y = 261.28
  // reads row 261.
  const int px = std::clamp(static_cast<int>(x), 0, surface_->w - 1);
  const int py = std::clamp(static_cast<int>(y), 0, surface_->h - 1);
  // The pitch is in bytes and may include padding, hence the division by 4: with a pitch of 1280,
  // point (2, 2) is index 2 * 1280 / 4 + 2 = 642.
  const Uint32 p = static_cast<const Uint32*>(surface_->pixels)[py * surface_->pitch / 4 + px];
  return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
          static_cast<int>(p & 0xff)};
}

int TSFrame::colourfulPixels(float x, float y, float w, float h) const {
  int count = 0;
  for (int py = static_cast<int>(y); py < static_cast<int>(y + h); ++py) {
    for (int px = static_cast<int>(x); px < static_cast<int>(x + w); ++px) {
      const TSRgb c = at(static_cast<float>(px), static_cast<float>(py));
      const int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
      // Greys, white and black have nearly equal channels; (200, 120, 120) spreads by exactly 80
      // and is not counted.
      if (hi - lo > 80) ++count;
    }
  }
  return count;
}

bool TSGameRun::run() const {
  fs::create_directories(folder / "data");
  const fs::path scriptFile = folder / "script.txt";
  {
    // The inner block closes the stream, so the whole script is on disk before the game starts.
    std::ofstream out(scriptFile);
    out << script;
  }
  // Results of an earlier run in this folder must go: tests take a missing description to mean
  // that the window closed before its last frame.
  fs::remove(screenshot());
  fs::remove(description());
  const fs::path bin = folder / "bin";
  fs::create_directories(bin);
  // `linksOpen` may change between runs in one folder, so the earlier stub is removed first.
  fs::remove(bin / "xdg-open");
  if (linksOpen) {
    // The stub appends, so links from several runs gather in one file until the folder is emptied.
    std::ofstream(bin / "xdg-open")
        << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << openedLinks().string() << "'\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  }
  std::string more;
  for (const auto& option : options) more += " '" + option + "'";
  // PATH is replaced, not extended, which leaves the stub as the only `xdg-open` to be found
  // there. The dummy drivers let the game run without a display or sound device.
  const std::string command = "PATH='" + bin.string() +
                              "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
                              "TESSILO_DATA_DIR='" +
                              (folder / "data").string() + "' '" + TESSILO_GAME_BINARY +
                              "' --device " + device + " --scale " + std::to_string(scale) +
                              " --software --frames " + std::to_string(frames) + " --screenshot '" +
                              screenshot().string() + "' --describe '" + description().string() +
                              "' --input '" + scriptFile.string() + "'" + more;
  return std::system(command.c_str()) == 0;
}

std::vector<std::string> TSGameRun::lines() const {
  std::vector<std::string> out;
  // A missing description gives an empty list, so `shows` is then false for every text.
  std::ifstream in(description());
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

bool TSGameRun::shows(const std::string& start) const {
  for (const auto& l : lines())
    if (l.rfind(start, 0) == 0) return true;
  return false;
}

void TSMakeReturningPlayer(const TSGameRun& run, bool tutorialSeen) {
  fs::create_directories(run.folder / "data");
  std::ofstream(run.folder / "data" / "gameservice.json") << R"({"localPlayer": "L:1",
  "players": {"L:1": {"alias": "Ann", "friends": ["L:2", "L:3"]},
              "L:2": {"alias": "Bea", "friends": ["L:1"]},
              "L:3": {"alias": "Cyrus", "friends": ["L:1"]}},
  "leaderboards": {"TS_HIGHSCORE": {"L:1": 33780, "L:2": 51200, "L:3": 12000}},
  "achievements": {"L:1": {"PLAY_N1_GAMES": 2.0, "N_ORBS_AT_ONCE": 100.0}},
  "challenges": []})";
  std::string tutorial;
  // Writes keys TUT_00 to TUT_12; with `tutorialSeen` false the loop never runs and the object
  // stays empty.
  for (int i = 0; i <= 12 && tutorialSeen; ++i)
    tutorial += std::string(i ? ", " : "") + (i < 10 ? "\"TUT_0" : "\"TUT_") + std::to_string(i) +
                "\": true";
  // This replaces the whole settings file, so store a saved game after this call, not before.
  std::ofstream(run.settingsFile())
      << R"({"Stats": {"AverageLevel": 3.5, "LastPoints": 23883, "MaxComboSize": 6, "MaxLevel": 4,
  "NumberOfGames": 3, "NumberOfTurns": 88, "OrbsDestroyed": [71, 64, 63, 58, 71, 28, 6, 0, 0],
  "TotalPoints": 87262}, "TutorialState": {)"
      << tutorial << "}}\n";
}

bool TSStoreGameToContinue(const TSGameRun& run, const TSSavedGameRecord& game, bool colorMarks) {
  fs::create_directories(run.settingsFile().parent_path());
  TSJsonSettingsStore store(run.settingsFile());
  TSValue::DictionaryType seen;
  for (int i = 0; i <= 12; ++i) {
    char id[8];
    // The padded number gives the same keys as `TSMakeReturningPlayer` writes.
    std::snprintf(id, sizeof id, "TUT_%02d", i);
    seen[id] = TSValue(true);
  }
  store.setObject("TutorialState", TSValue(std::move(seen)));
  if (colorMarks) store.setObject("ColorMarks", true);
  store.setObject("SavedGame", TSSavedGameLine(game));
  return store.synchronize();
}

fs::path TSFreshTestFolder(const std::string& name) {
  const fs::path folder = fs::path(TESSILO_E2E_WORK_DIR) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::string TSTapLine(double time, TSPoint p, float windowHeight) {
  // Scripts are in scene points: origin bottom-left, y up.
  char buf[128];
  // The height must be that of the run's device, since it flips y: a tap at y = 306.72 in a
  // 568-point window is written as 261.3.
  std::snprintf(buf, sizeof buf, "%.3f down %.1f %.1f\n%.3f up %.1f %.1f\n", time, p.x,
                windowHeight - p.y, time + 0.05, p.x, windowHeight - p.y);
  return buf;
}
