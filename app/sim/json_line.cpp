// Writing the simulator's JSON lines.
#include "app/sim/json_line.h"

#include "app/sim/decimal_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// Builds a JSON object as growing text. The typed add overloads turn their value into JSON and
// pass it to addRaw, which writes the separator, the quoted key and the value. Fields keep the
// order of the calls, and a key added twice appears twice.
std::string TSJsonQuoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

namespace {

// Keeping the type picks the matching overload, so 0.1f prints as 0.1 and not as the longer digits
// of its double value.
template <typename Real>
std::string shortestNumber(Real number) {
  // JSON has no literal for infinity or not-a-number.
  if (!std::isfinite(number)) return "null";
  return TSShortestDecimal(number);
}

}  // namespace

std::string TSJsonNumber(double number) {
  return shortestNumber(number);
}
std::string TSJsonNumber(float number) {
  return shortestNumber(number);
}

void TSJsonLine::addKey(std::string_view key) {
  // The text starts as a single "{", so a longer text means a field is already there and needs a
  // comma after it.
  if (text_.size() > 1) text_ += ",";
  text_ += TSJsonQuoted(key);
  text_ += ":";
}

TSJsonLine& TSJsonLine::add(std::string_view key, std::string_view text) {
  return addRaw(key, TSJsonQuoted(text));
}

TSJsonLine& TSJsonLine::add(std::string_view key, int64_t number) {
  return addRaw(key, std::to_string(number));
}

TSJsonLine& TSJsonLine::add(std::string_view key, uint64_t number) {
  return addRaw(key, std::to_string(number));
}

TSJsonLine& TSJsonLine::add(std::string_view key, double number) {
  return addRaw(key, TSJsonNumber(number));
}

TSJsonLine& TSJsonLine::add(std::string_view key, float number) {
  return addRaw(key, TSJsonNumber(number));
}

TSJsonLine& TSJsonLine::add(std::string_view key, bool flag) {
  return addRaw(key, flag ? "true" : "false");
}

TSJsonLine& TSJsonLine::add(std::string_view key, const std::vector<std::string>& texts) {
  std::string list = "[";
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) list += ",";
    list += TSJsonQuoted(texts[i]);
  }
  return addRaw(key, list + "]");
}

TSJsonLine& TSJsonLine::add(std::string_view key, const std::vector<uint32_t>& numbers) {
  std::string list = "[";
  for (size_t i = 0; i < numbers.size(); ++i) {
    if (i) list += ",";
    list += std::to_string(numbers[i]);
  }
  return addRaw(key, list + "]");
}

// The value goes in unchecked, so it must be one complete JSON value or the whole line is broken.
TSJsonLine& TSJsonLine::addRaw(std::string_view key, std::string_view json) {
  addKey(key);
  text_ += json;
  return *this;
}
