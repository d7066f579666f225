// Conversions between settings values and JSON.
#include "platform/settings/json_conversion.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Converts settings values to JSON and back, each direction by calling itself on the elements of
// lists and dictionaries. The kind survives the trip because it follows the JSON number type: 3
// comes back as an integer and 3.0 as a real. Only reading is bounded in depth, and there one
// element that fails makes the whole conversion fail.
nlohmann::json TSJsonFromValue(const TSValue& value) {
  switch (value.kind()) {
    case TSValue::None:
      return nullptr;
    case TSValue::Bool:
      return value.boolValue();
    case TSValue::Integer:
      return value.integerValue();
    case TSValue::Real: {
      double real = value.doubleValue();
      return std::isfinite(real) ? nlohmann::json(real) : nlohmann::json(nullptr);
    }
    case TSValue::Text:
      return value.textValue();
    case TSValue::List: {
      nlohmann::json array = nlohmann::json::array();
      for (const TSValue& element : value.listValue()) array.push_back(TSJsonFromValue(element));
      return array;
    }
    case TSValue::Dictionary: {
      nlohmann::json object = nlohmann::json::object();
      for (const auto& [key, element] : value.dictionaryValue()) {
        object[key] = TSJsonFromValue(element);
      }
      return object;
    }
  }
  return nullptr;
}

// The outermost container is checked at depth 0, so the 64th nested one (depth 63) still loads and
// a 65th (depth 64) gives nothing. Numbers, texts and nulls are exempt from the check.
std::optional<TSValue> TSValueFromJson(const nlohmann::json& json, int depth) {
  // `depth` lists and dictionaries hold this element: a list or dictionary here is one more.
  if (json.is_structured() && depth >= kTSMaxSettingsNesting) return std::nullopt;
  switch (json.type()) {
    case nlohmann::json::value_t::boolean:
      return json.get<bool>();
    case nlohmann::json::value_t::number_integer:
      return json.get<int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      // The parser gives plain non-negative integers this type, so an ordinary 5 passes here too.
      // 9223372036854775807 stays an integer; one more becomes a real, which may round.
      auto number = json.get<uint64_t>();
      if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return static_cast<int64_t>(number);
      }
      return static_cast<double>(number);
    }
    case nlohmann::json::value_t::number_float:
      return json.get<double>();
    case nlohmann::json::value_t::string:
      return json.get<std::string>();
    case nlohmann::json::value_t::array: {
      TSValue::ListType list;
      for (const auto& element : json) {
        auto value = TSValueFromJson(element, depth + 1);
        // No partial list is returned: the failure passes up through every level.
        if (!value) return std::nullopt;
        list.push_back(std::move(*value));
      }
      return list;
    }
    case nlohmann::json::value_t::object: {
      TSValue::DictionaryType dictionary;
      for (const auto& [key, element] : json.items()) {
        auto value = TSValueFromJson(element, depth + 1);
        if (!value) return std::nullopt;
        dictionary[key] = std::move(*value);
      }
      return dictionary;
    }
    // A JSON null lands here and becomes the empty value, which is a success, unlike nullopt.
    default:
      return TSValue();
  }
}
