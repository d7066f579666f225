// The figure shapes, their random mirroring and the figure's size, price and slots.
#include "model/figure.h"

#include "model/helpers.h"

namespace {

// Rows bottom first; 4 cells per row.
constexpr TSFigureGrid grid(std::array<uint32_t, 4> r0, std::array<uint32_t, 4> r1 = {},
                            std::array<uint32_t, 4> r2 = {}, std::array<uint32_t, 4> r3 = {}) {
  TSFigureGrid g{};
  // Row r starts at index 4 * r, the layout every reader of the grid relies on; rows left out of
  // the call stay zero.
  for (int c = 0; c < 4; ++c) {
    g[c] = r0[c];
    g[4 + c] = r1[c];
    g[8 + c] = r2[c];
    g[12 + c] = r3[c];
  }
  return g;
}

TSFigureGrid mirroredLeftRight(const TSFigureGrid& g) {
  TSFigureGrid m{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r * 4 + c] = g[r * 4 + (3 - c)];
  }
  return m;
}

// Row r takes row 3 - r, so shape 7 ends with its bar in row 3, its stem in rows 2 and 1, and row
// 0 empty.
TSFigureGrid mirroredTopBottom(const TSFigureGrid& g) {
  TSFigureGrid m{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[r * 4 + c] = g[(3 - r) * 4 + c];
  }
  return m;
}

}  // namespace

// The position is the type number: reordering the shapes would break the mirror tests and the 0 to
// 10 bound in figureOfType.
const std::array<TSFigureGrid, 11> kFigureShapes{{
    grid({1, 0, 0, 0}),                              // 0: single
    grid({1, 1, 0, 0}),                              // 1: pair, lying
    grid({1, 0, 0, 0}, {1, 0, 0, 0}),                // 2: pair, standing
    grid({1, 1, 1, 0}),                              // 3: three in a row
    grid({1, 1, 1, 1}),                              // 4: four in a row
    grid({1, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}),  // 5: L
    grid({0, 1, 0, 0}, {1, 1, 1, 0}, {0, 1, 0, 0}),  // 6: plus
    grid({1, 1, 1, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}),  // 7: T upside down
    grid({1, 1, 0, 0}, {0, 1, 0, 0}),                // 8: corner
    grid({1, 1, 0, 0}, {1, 1, 0, 0}),                // 9: square
    grid({1, 1, 1, 0}, {1, 1, 1, 0}),                // 10: block of six
}};

std::shared_ptr<TSOrbsFigure> TSOrbsFigure::figureOfType(TSRandomSource& random, TSFigureType t) {
  return figureOfType(random, t, 0);
}

std::shared_ptr<TSOrbsFigure> TSOrbsFigure::figureOfType(TSRandomSource& random, TSFigureType t,
                                                         int32_t /*rotation*/) {
  // Must come before the cast, which would turn a negative type into a huge index.
  if (t < 0 || t > 10) return nullptr;
  TSFigureGrid places = kFigureShapes[static_cast<size_t>(t)];
  // The mirrors flip the whole grid, so a mirrored shape lands on the far side of it.
  if ((t == 5 || t == 8) && TSRandomChance(random, 0.5f)) places = mirroredLeftRight(places);
  // A second, independent draw, so shapes 5 and 8 have four equally likely forms and shape 7 has
  // two; the other shapes use no random draw.
  if ((t == 5 || t == 7 || t == 8) && TSRandomChance(random, 0.5f))
    places = mirroredTopBottom(places);
  return figureFromIntegers(places);
}

std::shared_ptr<TSOrbsFigure> TSOrbsFigure::figureFromIntegers(const TSFigureGrid& places) {
  return std::make_shared<TSOrbsFigure>(places);
}

// Empty columns and rows before the shape count too: the corner is 2 x 2, but 4 wide once mirrored
// left to right.
TSSize TSOrbsFigure::size() const {
  int width = 0;
  int height = 0;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      if (places_[r * 4 + c] != 1) continue;
      if (c + 1 > width) width = c + 1;
      if (r + 1 > height) height = r + 1;
    }
  }
  return {static_cast<float>(width), static_cast<float>(height)};
}

// Mirroring changes the price through the height: the corner costs 5 * 2 + 3 = 13 upright and 5 *
// 4 + 3 = 23 when flipped top to bottom.
uint32_t TSOrbsFigure::complexity() const {
  uint32_t cells = 0;
  for (uint32_t v : places_) cells += v == 1 ? 1 : 0;
  return 5 * static_cast<uint32_t>(size().height) + cells;
}

// Slots are not checked against the board's edges or its orbs, so the caller must do that. The
// unmirrored corner at {2, 5} gives {2, 5}, {3, 5}, {3, 6}.
std::vector<SlotPosition> TSOrbsFigure::orbsPositionsFrom(SlotPosition origin) const {
  std::vector<SlotPosition> slots;
  for (uint32_t r = 0; r < 4; ++r) {
    for (uint32_t c = 0; c < 4; ++c) {
      if (places_[r * 4 + c] == 1) slots.push_back({origin.x + c, origin.y + r});
    }
  }
  return slots;
}
