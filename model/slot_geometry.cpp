// Slot geometry: the device's slot size and column count and the slot/point conversions.
#include "model/slot_geometry.h"

#include <cmath>

#include "model/board.h"
#include "model/helpers.h"

float slotSize() {
  return TSIsTablet() ? 55.0f : 53.0f;
}

float columnsNumber() {
  return TSIsTablet() ? 7.0f : 6.0f;
}

float slotEdge() {
  return slotSize() * TSScaleFactor();
}

float TSGameBoard::boardWidth() {
  return TSIsTablet() ? 768.0f : 320.0f;
}

namespace {

// Centre of slot (0, 0) on both axes: the margin plus half a slot.
float centreOffset(float slot) {
  return (TSGameBoard::boardWidth() - columnsNumber() * slot) * 0.5f + slot * 0.5f;
}

// floor(v / slot) as unsigned, negative values becoming 0.
uint32_t cellIndex(float v, float slot) {
  float cell = std::floor(v / slot);
  if (!(cell > 0.0f)) return 0;
  if (cell >= 4294967296.0f) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(cell);
}

}  // namespace

TSPoint positionOfSlot(SlotPosition slot) {
  float edge = slotEdge();
  float c = centreOffset(edge);
  if ((slot.x & slot.y) == 0xFFFFFFFFu) return {c, c};
  return {c + static_cast<float>(slot.x) * edge, c + static_cast<float>(slot.y) * edge};
}

SlotPosition slotOfPosition(TSPoint point) {
  float edge = slotEdge();
  uint32_t column = cellIndex(point.x, edge);
  if (!(static_cast<float>(column) < columnsNumber())) column = 0;
  return {column, cellIndex(point.y, edge)};
}

TSPoint snappedPosition(TSPoint point) {
  return positionOfSlot(slotOfPosition(point));
}
