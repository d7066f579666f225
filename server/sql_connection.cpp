// Reading the text columns of a result as numbers.
#include "server/sql_connection.h"

#include <cstdlib>

int64_t TSSqlRow::integer(size_t i) const {
  const auto& c = columns.at(i);
  return c ? std::strtoll(c->c_str(), nullptr, 10) : 0;
}

double TSSqlRow::real(size_t i) const {
  const auto& c = columns.at(i);
  return c ? std::strtod(c->c_str(), nullptr) : 0;
}
