// Slot geometry: the device's slot size and column count and the slot/point conversions.
#include "model/slot_geometry.h"

#include <cmath>

#include "model/board.h"
#include "model/helpers.h"

float slotSize(TSDeviceClass device) {
  return TSIsTablet(device) ? 55.0f : 53.0f;
}

float columnsNumber(TSDeviceClass device) {
  return TSIsTablet(device) ? 7.0f : 6.0f;
}

float slotEdge(TSDeviceClass device) {
  return slotSize(device) * TSScaleFactor(device);
}

float TSGameBoard::boardWidth(TSDeviceClass device) {
  return TSIsTablet(device) ? 768.0f : 320.0f;
}

namespace {

// Centre of slot (0, 0) on both axes: the margin plus half a slot.
float centreOffset(TSDeviceClass device, float slot) {
  return (TSGameBoard::boardWidth(device) - columnsNumber(device) * slot) * 0.5f + slot * 0.5f;
}

// floor(v / slot) as unsigned, negative values becoming 0.
uint32_t cellIndex(float v, float slot) {
  float cell = std::floor(v / slot);
  if (!(cell > 0.0f)) return 0;
  if (cell >= 4294967296.0f) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(cell);
}

}  // namespace

TSPoint positionOfSlot(TSDeviceClass device, SlotPosition slot) {
  float edge = slotEdge(device);
  float c = centreOffset(device, edge);
  if ((slot.x & slot.y) == 0xFFFFFFFFu) return {c, c};
  return {c + static_cast<float>(slot.x) * edge, c + static_cast<float>(slot.y) * edge};
}

SlotPosition slotOfPosition(TSDeviceClass device, TSPoint point) {
  float edge = slotEdge(device);
  uint32_t column = cellIndex(point.x, edge);
  if (!(static_cast<float>(column) < columnsNumber(device))) column = 0;
  return {column, cellIndex(point.y, edge)};
}

TSPoint snappedPosition(TSDeviceClass device, TSPoint point) {
  return positionOfSlot(device, slotOfPosition(device, point));
}
