// The verifier of this build. The game's replay library is not part of it yet, so submissions
// are refused unless the operator runs the server with --accept-unverified.
#include "server/score_verifier.h"

std::unique_ptr<TSScoreVerifier> TSMakeScoreVerifier() {
  return std::make_unique<TSUnavailableVerifier>();
}
