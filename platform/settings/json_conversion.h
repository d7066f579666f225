// Conversions between settings values and JSON, keeping integers and reals apart.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/value.h"

/// The JSON form of a value (a real that is not finite becomes null, as JSON has no such number).
nlohmann::json TSJsonFromValue(const TSValue& value);

/// How deeply lists and dictionaries may nest in a settings file; the game's own values stay far
/// below, and a bound keeps a hostile file from exhausting the stack.
inline constexpr int kTSMaxSettingsNesting = 64;

/// The value of a JSON element (an unsigned number beyond the 64-bit signed range becomes a
/// real); nothing when more than `kTSMaxSettingsNesting` lists and dictionaries nest, the
/// outermost counted. `depth` is how many hold `json`.
std::optional<TSValue> TSValueFromJson(const nlohmann::json& json, int depth = 0);
