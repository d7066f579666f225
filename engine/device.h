// The device class the game runs as (phone or tablet), chosen once by the program at start-up.
#pragma once

#include <cstdint>
#include <optional>

/// The two device classes; a tablet has a 7-column board and doubles its lengths.
enum TSDeviceClass : int32_t { TSDeviceClassPhone = 0, TSDeviceClassTablet = 1 };

inline std::optional<TSDeviceClass>& TSDeviceClassSlot() {
  static std::optional<TSDeviceClass> deviceClass;
  return deviceClass;
}

/// Sets the device class; the program calls it before the game starts.
inline void TSSetDeviceClass(TSDeviceClass deviceClass) {
  TSDeviceClassSlot() = deviceClass;
}

/// The device class the program set, or nothing when it set none.
inline std::optional<TSDeviceClass> TSCurrentDeviceClass() {
  return TSDeviceClassSlot();
}

/// Forgets the device class (tests that check both classes in one binary).
inline void TSResetDeviceClass() {
  TSDeviceClassSlot().reset();
}
