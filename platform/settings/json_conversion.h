// Conversions between settings values and JSON, keeping integers and reals apart.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/value.h"

/// The JSON form of a value (a real that is not finite becomes null, as JSON has no such number).
nlohmann::json TSJsonFromValue(const TSValue& value);

/// The value of a JSON element (an unsigned number beyond the 64-bit signed range becomes a real).
TSValue TSValueFromJson(const nlohmann::json& json);
