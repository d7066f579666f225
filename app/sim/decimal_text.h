// Numbers as text in the simulator's output and scripts: the shortest decimal that reads back
// as the same number, written as std::to_chars writes it, and a strict decimal reader. Both
// are plain C library code, so the browser build's C++ library (which has no floating-point
// to_chars or from_chars) prints the same bytes; the tests hold them to std::to_chars.
#pragma once

#include <optional>
#include <string>
#include <string_view>

/// The fewest significant digits that read back as `number` (the nearest such when several
/// do), in fixed or scientific notation, whichever is shorter (fixed on a tie): 0.1, 1e-05,
/// 123456, 1.5e+300. Not-a-number and infinities are "nan", "inf" and "-inf".
std::string TSShortestDecimal(double number);
std::string TSShortestDecimal(float number);

/// A decimal number in plain or scientific notation, optionally negative ("-1.5", "2e3"), and
/// nothing else: no sign "+", no spaces, no hexadecimal, no "inf" or "nan".
std::optional<double> TSParseDecimal(std::string_view text);
