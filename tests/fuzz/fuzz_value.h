// The settings value a fuzz input stands for, shared by the targets that read stored records.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/value.h"
#include "platform/settings/json_conversion.h"

/// The value of the JSON the input holds, as the settings file would load it; an input that is
/// not JSON stands for a text value.
inline TSValue TSFuzzValue(std::string_view input) {
  nlohmann::json json = nlohmann::json::parse(input, nullptr, /*allow_exceptions=*/false);
  if (!json.is_discarded()) {
    if (std::optional<TSValue> value = TSValueFromJson(json)) return *value;
  }
  return TSValue(std::string(input));
}
