// The context a headless scene runs in, made the way the simulator makes its own; and the saved
// boards the benchmarks and tests start their scenes on.
#pragma once

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/device.h"
#include "engine/engine_context.h"
#include "engine/random_source.h"
#include "engine/settings_store.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "model/helpers.h"
#include "platform/assets/asset_image_provider.h"
#include "platform/assets/asset_paths.h"
#include "platform/audio/recording_audio_engine.h"
#include "play/headless_driver.h"
#include "play/saved_game.h"
#include "services/achievements_manager.h"
#include "services/game_context.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

/// A context of its own for a headless scene: an in-memory settings store, a seeded random
/// source, a recording audio engine, the generated images' sizes, its own touches and fresh
/// managers, with every tutorial event already shown.
inline TSGameContext TSHeadlessTestContext(uint64_t seed, bool tablet = false) {
  const TSDeviceClass device = tablet ? TSDeviceClassTablet : TSDeviceClassPhone;
  TSEngineContext engine = TSHeadlessEngineContext(
      device, seed,
      std::make_shared<TSAssetImageProvider>(TSAssetDirectory() / "GameAssets", tablet));
  engine.audio = std::make_shared<TSRecordingAudioEngine>();
  TSGameContext context = TSMakeGameContext(std::move(engine));
  TSMarkTutorialShown(*context.settings);
  return context;
}

/// Orb tokens of a board filled to `topRow` with no two neighbours of one colour; with
/// `bottomMatch` the bottom row's first three orbs are one colour, a match at the first look.
inline std::string filledBoardTokens(int columns, int topRow, bool bottomMatch) {
  const char letters[] = {'G', 'Y', 'Z', 'O', 'R'};
  std::string tokens;
  for (int row = 0; row <= topRow; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!tokens.empty()) tokens += ";";
      const bool matching = bottomMatch && row == 0 && column < 3;
      const char color = matching ? 'B' : letters[(column + 2 * row) % 5];
      tokens += std::string("(N:") + color + ":?:" + std::to_string(column) + ":" +
                std::to_string(row) + ")";
    }
  }
  return tokens;
}

/// Stores a saved game of a phone board filled to row 8 with nothing to match: the next scene
/// starts on a full board at rest.
inline void storeFullBoard(TSSettingsStore& store) {
  store.setObject(kTSSavedGameKey, TSSavedGameLine({0, 1, 0, 1, filledBoardTokens(6, 8, false)}));
}

/// Stores a saved game at level 3 on a board filled a few rows under the top (the phone's to
/// row 8, the tablet's, twice the slot edge and seven columns, to row 5), so that the game goes
/// on, with one group of three about to match in the bottom row.
inline void storeBusyBoard(TSSettingsStore& store, bool tablet) {
  const std::string tokens = filledBoardTokens(tablet ? 7 : 6, tablet ? 5 : 8, true);
  store.setObject(kTSSavedGameKey, TSSavedGameLine({12340, 20, 80, 3, tokens}));
}
