// The two score formatters: decimal digits grouped by three with an apostrophe.
#include "presentation/formatters.h"

namespace {

std::string grouped(uint32_t score, size_t minimumDigits) {
  std::string digits = std::to_string(score);
  if (digits.size() < minimumDigits) digits.insert(0, minimumDigits - digits.size(), '0');
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text.push_back('\'');
    text.push_back(digits[i]);
  }
  return text;
}

}  // namespace

std::string TSFormattedScorePadded(uint32_t score) {
  return grouped(score, 9);
}

std::string TSFormattedScore(uint32_t score) {
  return grouped(score, 0);
}
