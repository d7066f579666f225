// The board's creation, its slot queries and its changes. Every query is a linear scan of the
// orb list in list order: which orb a slot gives and the order of every list depend on it.
#include "model/board.h"

#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "model/helpers.h"
#include "model/orb_statistics.h"

namespace {
// Holds the board's orbs both in a list and as child nodes; setOrb and removeOrbAt change the two
// together. Some queries read an orb's stored slot and others its actual position, so the stored
// slot has to be refreshed to follow an orb that moved. spawnOrb does that first, then looks for
// room and adds the orb through setOrb. The game is held weakly and supplies the scene size and
// the statistics sink.
constexpr float kOrbZPosition = 0.9f;
}

std::shared_ptr<TSGameBoard> TSGameBoard::boardWithGame(TSContextRef context,
                                                        std::weak_ptr<TSBoardGame> game) {
  std::shared_ptr<TSGameBoard> board(new TSGameBoard(std::move(context), std::move(game)));
  board->makeBoundary();
  board->orbsHighlightTimer_ = board->newOrbsHighlightTime();
  board->makeEffectNodes();
  return board;
}

TSGameBoard::TSGameBoard(TSContextRef context, std::weak_ptr<TSBoardGame> game)
    : TSContextual(std::move(context)), game_(std::move(game)) {
  setupCachedActions();
  // Only whole rows count: a scene 500 high with slots of 48 gives 10.4, so 10 rows. Without a
  // game the height is 0, and so is the row count.
  rowsNumber_ =
      static_cast<uint32_t>(std::max(0.0f, std::floor(sceneSize().height / slotEdge(device()))));
  mutableOrbs_.reserve(static_cast<size_t>(rowsNumber_ * columnsNumber(device())));
}

TSGameBoard::~TSGameBoard() = default;

TSSize TSGameBoard::sceneSize() const {
  auto game = game_.lock();
  return game ? game->boardSceneSize() : TSSize{};
}

double TSGameBoard::newOrbsHighlightTime() const {
  return TSRandomFloatInRange(randomSource(), 2.0f, 8.0f);
}

void TSGameBoard::makeBoundary() {
  TSSize scene = sceneSize();
  // The loop is four scene heights tall, so that orbs above the visible scene are still enclosed.
  auto boundary =
      TSPhysicsBody::bodyWithEdgeLoopFromRect({{0, 0}, {scene.width, scene.height * 4}});
  boundary->setCategoryBitMask(1);
  boundary->setContactTestBitMask(2);
  setPhysicsBody(boundary);
}

void TSGameBoard::removeBoundaries() {
  setPhysicsBody(nullptr);
}

TSOrbRef TSGameBoard::getOrbAt(SlotPosition slot) const {
  for (const TSOrbRef& orb : mutableOrbs_) {
    if (orb->slotPosition() == slot) return orb;
  }
  return nullptr;
}

std::vector<TSOrbRef> TSGameBoard::getRowNum(uint32_t row) const {
  std::vector<TSOrbRef> found;
  for (const TSOrbRef& orb : mutableOrbs_) {
    if (orb->slotPosition().y == row) found.push_back(orb);
  }
  return found;
}

std::vector<TSOrbRef> TSGameBoard::getColumnNum(uint32_t column) const {
  std::vector<TSOrbRef> found;
  for (const TSOrbRef& orb : mutableOrbs_) {
    if (orb->slotPosition().x == column) found.push_back(orb);
  }
  return found;
}

std::vector<TSOrbRef> TSGameBoard::getColumnNum(uint32_t column, uint32_t fromRow) const {
  std::vector<TSOrbRef> found;
  for (const TSOrbRef& orb : mutableOrbs_) {
    if (orb->slotPosition().x == column && orb->slotPosition().y >= fromRow) found.push_back(orb);
  }
  return found;
}

// Only the column is compared, so the caller must pass orbs of a single row; null entries are
// skipped.
TSOrbRef TSGameBoard::orbInRow(const std::vector<TSOrbRef>& row, uint32_t column) const {
  for (const TSOrbRef& orb : row) {
    if (orb && orb->slotPosition().x == column) return orb;
  }
  return nullptr;
}

uint32_t TSGameBoard::maxCurrentRow() const {
  // Row 0 is not tested, so an empty board and one with orbs in row 0 alone both give 0. Orbs
  // above rowsNumber_ are not seen: with 10 rows and orbs in rows 0, 3 and 12 the answer is 3.
  for (uint32_t r = rowsNumber_; r >= 1; --r) {
    for (const TSOrbRef& orb : mutableOrbs_) {
      if (orb->slotPosition().y == r) return r;
    }
  }
  return 0;
}

uint32_t TSGameBoard::maxRowInColumnNum(uint32_t column) const {
  uint32_t top = 0;
  for (const TSOrbRef& orb : mutableOrbs_) {
    if (orb->slotPosition().x == column) top = std::max(top, orb->slotPosition().y);
  }
  return top;
}

uint32_t TSGameBoard::highestRowReachedByOrbs() const {
  uint32_t top = 0;
  for (const TSOrbRef& orb : mutableOrbs_) {
    uint32_t row = slotOfPosition(device(), orb->position()).y;
    // The largest unsigned value is left out, as it would otherwise win over every real row.
    if (row != 0xFFFFFFFFu) top = std::max(top, row);
  }
  return top;
}

uint32_t TSGameBoard::orbsNumOfType(int32_t type) const {
  return static_cast<uint32_t>(std::count_if(mutableOrbs_.begin(), mutableOrbs_.end(),
                                             [&](const TSOrbRef& o) { return o->type() == type; }));
}

uint32_t TSGameBoard::orbsNumOfColor(int32_t color) const {
  return static_cast<uint32_t>(
      std::count_if(mutableOrbs_.begin(), mutableOrbs_.end(),
                    [&](const TSOrbRef& o) { return o->orbColor() == color; }));
}

uint32_t TSGameBoard::bombsNum() const {
  return static_cast<uint32_t>(
      std::count_if(mutableOrbs_.begin(), mutableOrbs_.end(),
                    [](const TSOrbRef& o) { return o->bombType() != TSBombTypeNone; }));
}

// An orb being removed makes the board not calm, even at rest; an empty board is calm.
bool TSGameBoard::orbsCalm() const {
  return std::all_of(mutableOrbs_.begin(), mutableOrbs_.end(),
                     [](const TSOrbRef& o) { return o->isCalm() && !o->isBeingRemoved(); });
}

std::vector<TSOrbRef> TSGameBoard::recentlySpawnedOrbs() const {
  std::vector<TSOrbRef> found;
  for (const TSOrbRef& orb : mutableOrbs_) {
    if (orb->justSpawned()) found.push_back(orb);
  }
  return found;
}

bool TSGameBoard::areOrbsOnBoard() const {
  return std::any_of(mutableOrbs_.begin(), mutableOrbs_.end(),
                     [](const TSOrbRef& o) { return o->position().y > 0; });
}

bool TSGameBoard::allOrbsUnderSpawnArea() const {
  return std::none_of(mutableOrbs_.begin(), mutableOrbs_.end(), [this](const TSOrbRef& o) {
    return slotOfPosition(device(), o->position()).y > rowsNumber_;
  });
}

// Compares each orb's top edge, and touching h already fails: with slots of 48 an orb at y 100
// reaches 124, so 124 gives false and 125 true.
bool TSGameBoard::allOrbsUnderHeight(float h) const {
  float halfSlot = slotEdge(device()) / 2;
  return std::none_of(mutableOrbs_.begin(), mutableOrbs_.end(),
                      [&](const TSOrbRef& o) { return h <= o->position().y + halfSlot; });
}

float TSGameBoard::boardFill() const {
  // Orbs above the top row count too, so the result can pass 1: 77 orbs on 7 columns by 10 rows
  // give 1.1.
  return static_cast<float>(mutableOrbs_.size()) /
         (columnsNumber(device()) * static_cast<float>(rowsNumber_));
}

std::string TSGameBoard::print() const {
  std::string text;
  // Decrementing inside the test lets the unsigned counter stop after row 0: 10 rows run from 9
  // down to 0.
  for (uint32_t r = rowsNumber_; r-- > 0;) {
    for (uint32_t c = 0; static_cast<float>(c) < columnsNumber(device()); ++c) {
      TSOrbRef orb = getOrbAt({c, r});
      text += orb ? TSLetterForOrbColor(orb->orbColor()) : ' ';
    }
    text += '\n';
  }
  return text;
}

void TSGameBoard::spawnOrb(const TSOrbRef& orb, SlotPosition slot) {
  updateOrbsSlotPositions();
  // Climbs from the requested slot to the first free one in its column, without stopping at
  // rowsNumber_: with rows 4 and 5 taken, a request for 4 lands in 6.
  uint32_t row = slot.y;
  while (getOrbAt({slot.x, row})) ++row;
  SlotPosition target{slot.x, row};
  orb->setSlotPosition(target);
  TSPoint centre = positionOfSlot(device(), target);
  orb->setLastPosition(centre);
  orb->setPosition(centre);
  orb->spawn();
  setOrb(orb, target);
}

void TSGameBoard::setOrb(const TSOrbRef& orb, SlotPosition slot) {
  if (!orb) return;
  // Asked before the orb takes the slot, since a listed orb would otherwise find itself there. If
  // the slot is taken, the orb's slot still changes but the orb is not added.
  bool taken = getOrbAt(slot) != nullptr;
  orb->setSlotPosition(slot);
  if (taken) return;
  bool listed = std::find(mutableOrbs_.begin(), mutableOrbs_.end(), orb) != mutableOrbs_.end();
  if (orb->parent().get() == this || listed) return;
  orb->setZPosition(kOrbZPosition);
  mutableOrbs_.push_back(orb);
  addChild(orb);
}

void TSGameBoard::removeOrbAt(SlotPosition slot) {
  TSOrbRef orb = getOrbAt(slot);
  if (!orb) return;
  // Without a game or a sink the orb goes unreported but is still removed.
  if (auto game = game_.lock()) {
    if (TSOrbStatisticsSink* sink = game->boardStatisticsSink())
      sink->destroyedOrbOfColor(orb->orbColor());
  }
  orb->removeFromParent();
  mutableOrbs_.erase(std::find(mutableOrbs_.begin(), mutableOrbs_.end(), orb));
}

void TSGameBoard::updateOrbsSlotPositions() {
  for (const TSOrbRef& orb : mutableOrbs_) orb->updateSlotPos();
}
