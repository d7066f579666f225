// Cost of match detection and of a plus bomb's range on a full tablet board: 7 x 9 visible
// orbs plus a four-orb figure above the top row. Every slot lookup is a linear scan.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/device.h"
#include "engine/random_source.h"
#include "model/board.h"
#include "model/board_game.h"
#include "model/helpers.h"

namespace {

class TabletGame : public TSBoardGame {
 public:
  TSSize boardSceneSize() const override { return {768, 1024}; }
  LevelSpec boardCurrentLevel() const override { return kLevelTable[10]; }
};

struct FullTabletBoard {
  FullTabletBoard() {
    board = TSGameBoard::boardWithGame(context, game);
    // Colours in a repeating pattern that leaves a few small matches, as a settled board has.
    for (uint32_t y = 0; y < 9; ++y) {
      for (uint32_t x = 0; x < 7; ++x) {
        int32_t color = static_cast<int32_t>((x + 2 * y + (x * y) % 3) % 8);
        board->setOrb(TSOrbNode::orbWithType(context, TSOrbTypeNormal, color, -1, {x, y}), {x, y});
      }
    }
    for (SlotPosition slot : {SlotPosition{3, 9}, {4, 9}, {3, 10}, {4, 10}}) {
      board->setOrb(TSOrbNode::orbWithType(context, TSOrbTypeNormal, TSOrbColorRed, -1, slot),
                    slot);
    }
  }
  TSContextRef context = std::make_shared<const TSEngineContext>(
      TSHeadlessEngineContext(TSDeviceClassTablet, 2024, nullptr));
  std::shared_ptr<TabletGame> game = std::make_shared<TabletGame>();
  std::shared_ptr<TSGameBoard> board;
};

void BM_CurrentMatchesFullTablet(benchmark::State& state) {
  FullTabletBoard fixture;
  size_t found = 0;
  for (auto _ : state) {
    auto matches = fixture.board->currentMatches();
    found = matches.size();
    benchmark::DoNotOptimize(matches);
  }
  state.counters["orbs"] = static_cast<double>(fixture.board->orbs().size());
  state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_CurrentMatchesFullTablet);

void BM_PlusBombRangeFullTablet(benchmark::State& state) {
  FullTabletBoard fixture;
  TSMatch match = fixture.board->getRowNum(4);
  match.resize(3);
  for (auto _ : state) {
    auto range = fixture.board->orbsInRangeOfBomb(TSBombTypePlus, match, {1, 4});
    benchmark::DoNotOptimize(range);
  }
}
BENCHMARK(BM_PlusBombRangeFullTablet);

}  // namespace

BENCHMARK_MAIN();
