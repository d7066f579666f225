// Cost of the board's slot queries on a full tablet board (7 x 9 plus a figure above): each is
// a linear scan of the orb list, and maxCurrentRow scans once per row.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/device.h"
#include "engine/random_source.h"
#include "model/board.h"
#include "model/board_game.h"
#include "model/helpers.h"

namespace {

// Times single board calls on a board filled by hand, with no scene running. TabletGame gives the
// board its scene size and level, fullTabletBoard fills it, and the benchmarks build their own
// copy before the timed loop. The game is declared ahead of the board, so it is destroyed after
// it. DoNotOptimize keeps the compiler from dropping a query whose result is unused.
class TabletGame : public TSBoardGame {
 public:
  TSSize boardSceneSize() const override { return {768, 1024}; }
  LevelSpec boardCurrentLevel() const override { return kLevelTable[10]; }
};

// Returns 67 orbs: 63 in the grid and four above it. The tablet device class here has to agree
// with the 768 x 1024 scene of TabletGame.
std::shared_ptr<TSGameBoard> fullTabletBoard(const std::shared_ptr<TabletGame>& game) {
  const TSContextRef context = std::make_shared<const TSEngineContext>(
      TSHeadlessEngineContext(TSDeviceClassTablet, 0, nullptr));
  auto board = TSGameBoard::boardWithGame(context, game);
  for (uint32_t y = 0; y < 9; ++y) {
    for (uint32_t x = 0; x < 7; ++x) {
      board->setOrb(
          TSOrbNode::orbWithType(context, 0, static_cast<int32_t>((x + y) % 8), -1, {x, y}),
          {x, y});
    }
  }
  // Slot {3, 10} is filled last; BM_GetOrbAtLastSlot depends on this order.
  for (SlotPosition slot : {SlotPosition{2, 9}, {3, 9}, {4, 9}, {3, 10}}) {
    board->setOrb(TSOrbNode::orbWithType(context, 0, 4, -1, slot), slot);
  }
  return board;
}

void BM_GetOrbAtLastSlot(benchmark::State& state) {
  auto game = std::make_shared<TabletGame>();
  auto board = fullTabletBoard(game);
  for (auto _ : state) benchmark::DoNotOptimize(board->getOrbAt({3, 10}));
}
BENCHMARK(BM_GetOrbAtLastSlot);

// No orb sits at {6, 10}, so no match can end the scan early.
void BM_GetOrbAtEmptySlot(benchmark::State& state) {
  auto game = std::make_shared<TabletGame>();
  auto board = fullTabletBoard(game);
  for (auto _ : state) benchmark::DoNotOptimize(board->getOrbAt({6, 10}));
}
BENCHMARK(BM_GetOrbAtEmptySlot);

void BM_GetRowNum(benchmark::State& state) {
  auto game = std::make_shared<TabletGame>();
  auto board = fullTabletBoard(game);
  for (auto _ : state) benchmark::DoNotOptimize(board->getRowNum(4));
}
BENCHMARK(BM_GetRowNum);

// Row 9 still holds three orbs of the figure here, unlike in the next benchmark.
void BM_MaxCurrentRowFullTablet(benchmark::State& state) {
  auto game = std::make_shared<TabletGame>();
  auto board = fullTabletBoard(game);
  for (auto _ : state) benchmark::DoNotOptimize(board->maxCurrentRow());
}
BENCHMARK(BM_MaxCurrentRowFullTablet);

// The worst case: rows 9 and 8 empty, so two whole scans before row 7 is found.
void BM_MaxCurrentRowTwoEmptyRows(benchmark::State& state) {
  auto game = std::make_shared<TabletGame>();
  auto board = fullTabletBoard(game);
  // Removing the figure and the seven orbs of row 8 leaves 56 orbs, in rows 0 to 7.
  for (SlotPosition slot : {SlotPosition{2, 9}, {3, 9}, {4, 9}, {3, 10}}) board->removeOrbAt(slot);
  for (uint32_t x = 0; x < 7; ++x) board->removeOrbAt({x, 8});
  for (auto _ : state) benchmark::DoNotOptimize(board->maxCurrentRow());
}
BENCHMARK(BM_MaxCurrentRowTwoEmptyRows);

void BM_SpawnOrbOnFullColumn(benchmark::State& state) {
  auto game = std::make_shared<TabletGame>();
  auto board = fullTabletBoard(game);
  for (auto _ : state) {
    state.PauseTiming();
    auto orb = TSOrbNode::orbWithType(board->sharedContext(), 0, 1, -1);
    state.ResumeTiming();
    board->spawnOrb(orb, {0, 0});
    state.PauseTiming();
    // The orb is removed by its own slot, since column 0 is already filled from row 0 to 8 and the
    // spawn may not leave it at {0, 0}. Without the removal the board would gain an orb per
    // iteration and later spawns would meet a fuller column.
    board->removeOrbAt(orb->slotPosition());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SpawnOrbOnFullColumn);

// Nothing moves the orbs between calls, so the iterations query the same unchanged board.
void BM_OrbsCalm(benchmark::State& state) {
  auto game = std::make_shared<TabletGame>();
  auto board = fullTabletBoard(game);
  for (auto _ : state) benchmark::DoNotOptimize(board->orbsCalm());
}
BENCHMARK(BM_OrbsCalm);

}  // namespace

BENCHMARK_MAIN();
