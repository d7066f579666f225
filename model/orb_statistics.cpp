// The registration of the statistics that count removed orbs.
#include "model/orb_statistics.h"

namespace {
TSOrbStatisticsSink*& sinkSlot() {
  static TSOrbStatisticsSink* sink = nullptr;
  return sink;
}
}  // namespace

TSOrbStatisticsSink* TSOrbStatisticsSink::shared() {
  return sinkSlot();
}

void TSOrbStatisticsSink::setShared(TSOrbStatisticsSink* sink) {
  sinkSlot() = sink;
}
