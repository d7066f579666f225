// The device class from the command line or the settings, for the programs' start-up.
#include "platform/device_class.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Settles whether the program runs as phone or tablet. TSConfigureDeviceClass takes a name from
// the command line, then from the settings, and passes each through deviceClassNamed, which
// reports names that this exact, case-sensitive match rejects.
std::optional<TSDeviceClass> parseDeviceClass(std::string_view name) {
  if (name == "phone") return TSDeviceClassPhone;
  if (name == "tablet") return TSDeviceClassTablet;
  return std::nullopt;
}

std::optional<TSDeviceClass> deviceClassNamed(std::string_view name, const char* source) {
  auto deviceClass = parseDeviceClass(name);
  if (!deviceClass) {
    // A string_view need not end in a zero byte, so the length is passed along with the pointer.
    std::fprintf(stderr, "tessilo: unknown device class \"%.*s\" in %s, expected phone or tablet\n",
                 static_cast<int>(name.size()), name.data(), source);
  }
  return deviceClass;
}

// The value of the last "--device NAME" or "--device=NAME", if any.
std::optional<std::string_view> deviceArgument(int argc, const char* const* argv) {
  std::optional<std::string_view> found;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--device" && i + 1 < argc) {
      // Steps over the value so it is not read as an option itself. A "--device" in last place has
      // no value and is ignored.
      found = argv[++i];
    } else if (argument.starts_with("--device=")) {
      found = argument.substr(std::string_view("--device=").size());
    }
  }
  return found;
}

}  // namespace

TSDeviceClass TSConfigureDeviceClass(int argc, const char* const* argv,
                                     const TSSettingsStore& store) {
  std::optional<TSDeviceClass> chosen;
  if (auto argument = deviceArgument(argc, argv)) {
    chosen = deviceClassNamed(*argument, "--device");
  }
  // Also reached when the command line named an unknown class: "--device watch" with the setting
  // "tablet" reports watch and gives tablet.
  if (!chosen) {
    if (auto setting = store.stringForKey(kTSDeviceClassKey)) {
      chosen = deviceClassNamed(*setting, "the DeviceClass setting");
    }
  }
  TSDeviceClass deviceClass = chosen.value_or(TSDeviceClassPhone);
  TSSetDeviceClass(deviceClass);
  return deviceClass;
}
