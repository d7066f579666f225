// Figures: the small shapes of one to six orbs in which new orbs arrive, laid out in a 4 x 4
// grid (row-major, row 0 at the bottom, a cell holds an orb when it is exactly 1).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/geometry.h"
#include "model/orb_types.h"

class TSRandomSource;

/// Figure shape number, 0 to 10.
using TSFigureType = int32_t;

/// A figure's 4 x 4 grid.
using TSFigureGrid = std::array<uint32_t, 16>;

/// The built-in shapes, indexed by TSFigureType.
extern const std::array<TSFigureGrid, 11> kFigureShapes;

/// One figure, made for one spawn.
class TSOrbsFigure {
 public:
  /// A figure of shape t with its random mirroring; none for a type outside 0 to 10.
  static std::shared_ptr<TSOrbsFigure> figureOfType(TSRandomSource& random, TSFigureType t);
  /// The same; the rotation is not used.
  static std::shared_ptr<TSOrbsFigure> figureOfType(TSRandomSource& random, TSFigureType t,
                                                    int32_t rotation);
  /// A figure with the given grid.
  static std::shared_ptr<TSOrbsFigure> figureFromIntegers(const TSFigureGrid& places);

  /// A figure with the given grid.
  explicit TSOrbsFigure(const TSFigureGrid& places) : places_(places) {}

  /// Width and height from the grid's bottom-left corner to its furthest orb; (0, 0) if empty.
  TSSize size() const;
  /// 5 x height + the number of orbs: the price of a forced spawn.
  uint32_t complexity() const;
  /// Board slots of the orbs with the grid's bottom-left cell on the given slot, row-major.
  std::vector<SlotPosition> orbsPositionsFrom(SlotPosition origin) const;

  const TSFigureGrid& places() const { return places_; }
  void setPlaces(const TSFigureGrid& places) { places_ = places; }

 private:
  TSFigureGrid places_{};
};
