// Instruction counts of measured work, beside the times. scripts/perf.sh runs a benchmark under
// callgrind with collection off (--collect-atstart=no); only the work inside a TSCountedWork
// scope is collected, and at exit the program writes how many units of work (frames, scene
// seconds) those scopes did, so the script can give instructions per unit. Outside valgrind the
// scopes cost nothing but a branch.
#pragma once

#include <valgrind/callgrind.h>

#include <cstdio>

/// The units of work counted so far; written to standard error at exit under valgrind.
inline double& TSCountedUnits() {
  struct Units {
    double value = 0;
    ~Units() {
      if (RUNNING_ON_VALGRIND) std::fprintf(stderr, "counted units: %.6f\n", value);
    }
  };
  static Units units;
  return units.value;
}

/// Collects the instructions of its scope under callgrind, as `units` units of work.
class TSCountedWork {
 public:
  explicit TSCountedWork(double units = 1) : units_(units) { CALLGRIND_TOGGLE_COLLECT; }
  ~TSCountedWork() {
    CALLGRIND_TOGGLE_COLLECT;
    TSCountedUnits() += units_;
  }
  TSCountedWork(const TSCountedWork&) = delete;
  TSCountedWork& operator=(const TSCountedWork&) = delete;
  /// Sets the units once they are known (scene seconds of a game just played).
  void setUnits(double units) { units_ = units; }

 private:
  double units_;
};
