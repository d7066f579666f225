// One JSON object on one line, built field by field: the simulator's output format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Builds `{"key":value,...}` in the order fields are added.
class TSJsonLine {
 public:
  TSJsonLine& add(std::string_view key, std::string_view text);
  TSJsonLine& add(std::string_view key, const char* text) {
    return add(key, std::string_view(text));
  }
  TSJsonLine& add(std::string_view key, int64_t number);
  TSJsonLine& add(std::string_view key, uint32_t number) { return add(key, int64_t{number}); }
  TSJsonLine& add(std::string_view key, int32_t number) { return add(key, int64_t{number}); }
  TSJsonLine& add(std::string_view key, uint64_t number);
  TSJsonLine& add(std::string_view key, double number);
  TSJsonLine& add(std::string_view key, float number);
  TSJsonLine& add(std::string_view key, bool flag);
  TSJsonLine& add(std::string_view key, const std::vector<std::string>& texts);
  TSJsonLine& add(std::string_view key, const std::vector<uint32_t>& numbers);
  /// Adds a value already written as JSON.
  TSJsonLine& addRaw(std::string_view key, std::string_view json);

  /// The finished object.
  std::string str() const { return text_ + "}"; }

 private:
  void addKey(std::string_view key);
  std::string text_ = "{";
};

/// A text as a JSON string literal, quotes included.
std::string TSJsonQuoted(std::string_view text);
/// A number in the shortest form that reads back to the same value.
std::string TSJsonNumber(double number);
std::string TSJsonNumber(float number);
