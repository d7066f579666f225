// Shortest round-trip decimals through printf's correctly rounded %e and strtod.
#include "app/sim/decimal_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Digits {
  std::string digits;  // significant digits, no leading zero
  int exponent = 0;    // of the first digit
};

template <typename Real>
Real readBack(const std::string& text) {
  if constexpr (sizeof(Real) == sizeof(float)) {
    return std::strtof(text.c_str(), nullptr);
  } else {
    return std::strtod(text.c_str(), nullptr);
  }
}

// d.ddd e E as text, for reading back.
std::string scientific(const Digits& d) {
  return d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
}

// The last digit one up or down (carrying), for the candidates beside the rounded one.
Digits nudged(Digits d, int step) {
  int at = static_cast<int>(d.digits.size()) - 1;
  while (at >= 0) {
    int digit = d.digits[at] - '0' + step;
    if (digit >= 0 && digit <= 9) {
      d.digits[at] = static_cast<char>('0' + digit);
      break;
    }
    d.digits[at] = step > 0 ? '0' : '9';
    --at;
  }
  if (at < 0) {  // 99 -> 100, or 10 -> 09
    if (step > 0) {
      d.digits = "1" + d.digits.substr(0, d.digits.size() - 1);
      ++d.exponent;
    } else {
      return {};
    }
  } else if (d.digits[0] == '0') {
    if (d.digits.size() == 1) return {};
    d.digits = d.digits.substr(1) + "9";
    --d.exponent;
  }
  return d;
}

// The shortest digits of a positive finite number: at each length the correctly rounded
// digits, or (where the number sits at a power of two and its neighbours are unevenly far)
// the digit string beside them.
template <typename Real>
Digits shortestDigits(Real number, int maxDigits) {
  for (int count = 1;; ++count) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", count - 1, static_cast<double>(number));
    const std::string text = buffer;
    const auto e = text.find('e');
    Digits d;
    for (char c : text.substr(0, e)) {
      if (c != '.') d.digits += c;
    }
    d.exponent = std::atoi(text.c_str() + e + 1);
    if (readBack<Real>(scientific(d)) == number || count >= maxDigits) return d;
    for (int step : {-1, 1}) {
      Digits beside = nudged(d, step);
      if (!beside.digits.empty() && readBack<Real>(scientific(beside)) == number) return beside;
    }
  }
}

// A whole number in fixed notation is written exactly: as long as the shortest digits padded
// with zeros, and nearer to the number (no difference at all).
std::string fixedText(const Digits& d, double magnitude) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
  if (count <= d.exponent + 1) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
    return buffer;
  }
  return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

std::string scientificText(const Digits& d) {
  std::string text = d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  return text + exponent;
}

template <typename Real>
std::string shortest(Real number, int maxDigits) {
  if (std::isnan(number)) return "nan";
  const std::string sign = std::signbit(number) ? "-" : "";
  if (std::isinf(number)) return sign + "inf";
  if (number == 0) return sign + "0";
  const Digits d = shortestDigits<Real>(std::fabs(number), maxDigits);
  const std::string fixed = fixedText(d, std::fabs(static_cast<double>(number)));
  const std::string sci = scientificText(d);
  return sign + (sci.size() < fixed.size() ? sci : fixed);
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string TSShortestDecimal(double number) {
  return shortest(number, 17);
}

std::string TSShortestDecimal(float number) {
  return shortest(number, 9);
}

std::optional<double> TSParseDecimal(std::string_view text) {
  // sign? digits [. digits] [e sign? digits], with a digit before or after the point.
  size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t e = at + 1;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    size_t exponentDigits = 0;
    while (e < text.size() && isDigit(text[e])) ++e, ++exponentDigits;
    if (exponentDigits > 0) at = e;
  }
  if (at != text.size()) return std::nullopt;
  const std::string copy(text);
  errno = 0;
  const double value = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE) return std::nullopt;  // beyond a double, or below its smallest
  return value;
}
