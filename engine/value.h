// A settings value: the kinds a settings file can hold, with typed readers that fall back
// instead of failing, because a hand-edited file must never crash the game.
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

/// One value of the settings store: none, bool, integer, real, text, list or dictionary.
class TSValue {
 public:
  /// The kinds, in the order of the stored alternatives.
  enum Kind { None, Bool, Integer, Real, Text, List, Dictionary };
  using ListType = std::vector<TSValue>;
  using DictionaryType = std::map<std::string, TSValue>;

  /// No value.
  TSValue() = default;
  TSValue(bool b) : storage_(b) {}
  /// Any integer type is stored as a signed 64-bit integer.
  template <std::integral T>
  requires(!std::same_as<T, bool>) TSValue(T i) : storage_(static_cast<int64_t>(i)) {}
  /// Any floating-point type is stored as a double.
  template <std::floating_point T>
  TSValue(T r) : storage_(static_cast<double>(r)) {}
  TSValue(const char* s) : storage_(std::string(s)) {}
  TSValue(std::string s) : storage_(std::move(s)) {}
  TSValue(std::string_view s) : storage_(std::string(s)) {}
  TSValue(ListType l) : storage_(std::move(l)) {}
  TSValue(DictionaryType d) : storage_(std::move(d)) {}

  /// Which kind this value holds.
  Kind kind() const { return static_cast<Kind>(storage_.index()); }
  bool isNone() const { return kind() == None; }
  bool isBool() const { return kind() == Bool; }
  bool isInteger() const { return kind() == Integer; }
  bool isReal() const { return kind() == Real; }
  /// An integer or a real.
  bool isNumber() const { return isInteger() || isReal(); }
  bool isText() const { return kind() == Text; }
  bool isList() const { return kind() == List; }
  bool isDictionary() const { return kind() == Dictionary; }

  /// A bool as itself, a number as "not zero"; any other kind gives the fallback.
  bool boolValue(bool fallback = false) const {
    if (auto* b = std::get_if<bool>(&storage_)) return *b;
    if (auto* i = std::get_if<int64_t>(&storage_)) return *i != 0;
    if (auto* r = std::get_if<double>(&storage_)) return *r != 0;
    return fallback;
  }

  /// An integer as itself, a bool as 0 or 1, a finite real truncated toward zero (clamped to the
  /// 64-bit range); any other kind, or a real that is not a number, gives the fallback.
  int64_t integerValue(int64_t fallback = 0) const {
    if (auto* i = std::get_if<int64_t>(&storage_)) return *i;
    if (auto* b = std::get_if<bool>(&storage_)) return *b ? 1 : 0;
    if (auto* r = std::get_if<double>(&storage_)) {
      if (!(*r == *r)) return fallback;
      if (*r >= 9223372036854775807.0) return INT64_MAX;
      if (*r <= -9223372036854775808.0) return INT64_MIN;
      return static_cast<int64_t>(*r);
    }
    return fallback;
  }

  /// A real as itself, an integer or a bool converted; any other kind gives the fallback.
  double doubleValue(double fallback = 0) const {
    if (auto* r = std::get_if<double>(&storage_)) return *r;
    if (auto* i = std::get_if<int64_t>(&storage_)) return static_cast<double>(*i);
    if (auto* b = std::get_if<bool>(&storage_)) return *b ? 1 : 0;
    return fallback;
  }

  /// The text, or the fallback for any other kind.
  std::string textValue(std::string fallback = {}) const {
    if (auto* s = std::get_if<std::string>(&storage_)) return *s;
    return fallback;
  }

  /// The list, or an empty list for any other kind.
  const ListType& listValue() const {
    static const ListType empty;
    auto* l = std::get_if<ListType>(&storage_);
    return l ? *l : empty;
  }

  /// The dictionary, or an empty dictionary for any other kind.
  const DictionaryType& dictionaryValue() const {
    static const DictionaryType empty;
    auto* d = std::get_if<DictionaryType>(&storage_);
    return d ? *d : empty;
  }

  /// The entry of a dictionary, or no value when this is not a dictionary or has no such key.
  const TSValue& operator[](const std::string& key) const {
    static const TSValue none;
    const DictionaryType& d = dictionaryValue();
    auto it = d.find(key);
    return it == d.end() ? none : it->second;
  }

  /// Same kind and same contents (an integer 1 and a real 1.0 differ).
  friend bool operator==(const TSValue& a, const TSValue& b) { return a.storage_ == b.storage_; }

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, ListType, DictionaryType>
      storage_;
};
