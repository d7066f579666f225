// Slot geometry of the board: slot size, column count and the conversions between slots and
// scene points. All of it follows the device class.
#pragma once

#include "engine/device.h"
#include "engine/geometry.h"
#include "model/orb_types.h"

/// Slot edge before scaling: 53 on phones, 55 on tablets.
float slotSize(TSDeviceClass device);

/// Number of columns as a float: 6 on phones, 7 on tablets.
float columnsNumber(TSDeviceClass device);

/// Slot edge in points (slotSize x scale factor): 53 on phones, 110 on tablets.
float slotEdge(TSDeviceClass device);

/// Centre of a slot; kNoSlot gives the centre of slot (0, 0).
TSPoint positionOfSlot(TSDeviceClass device, SlotPosition slot);

/// The slot containing a point; negative coordinates clamp to 0, columns past the last become 0.
SlotPosition slotOfPosition(TSDeviceClass device, TSPoint point);

/// Centre of the slot containing a point.
TSPoint snappedPosition(TSDeviceClass device, TSPoint point);
