// The spawner's rules as plain functions: the phase cap by stack height, the placement that
// keeps a figure off the one dropped before it, and the forced spawn's bonus.
#pragma once

#include <cstdint>

class TSRandomSource;

/// Most figures in a phase for the stack's highest row: 1, 3, 2 or 1.
uint32_t TSSpawnCapForMaxRow(uint32_t maxRow);

/// The start column of a figure of `width` drawn at x, moved off the last figure of the phase
/// (start column lastColumn, width lastWidth) when the two would overlap.
uint32_t TSAvoidLastFigure(TSRandomSource& random, uint32_t x, float width, int32_t lastColumn,
                           float lastWidth, float columns);

/// ((maxRow ÷ rows) + 1) × 12 × complexity × multiplier in single precision, truncated.
uint32_t TSForcedSpawnBonus(uint32_t maxRow, uint32_t rows, uint32_t complexity, float multiplier);
