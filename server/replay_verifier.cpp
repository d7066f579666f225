// The verifier of this build: the game's own replay, headless, of the submitted recording. The
// score is accepted only when the replay ends the game with exactly the claimed score.
#include <string>

#include "replay/verify.h"
#include "server/score_verifier.h"

namespace {

class TSReplayScoreVerifier : public TSScoreVerifier {
 public:
  TSVerdict verify(const std::string& recording, int64_t claimed,
                   const std::atomic<bool>& cancel) override {
    TSReplayVerifyOptions options;
    options.cancel = &cancel;
    TSReplayVerdict replay = TSVerifyRecording(recording, options);
    TSVerdict verdict;
    verdict.gameSeconds = replay.gameSeconds;
    verdict.cpuSeconds = replay.cpuSeconds;
    if (!replay.ok) {
      verdict.reason = replay.reason.empty() ? "the replay differs" : replay.reason;
    } else if (!replay.gameOver) {
      verdict.reason = "the recorded game does not end";
    } else if (static_cast<int64_t>(replay.finalScore) != claimed) {
      verdict.reason = "the replayed game scores " + std::to_string(replay.finalScore) + ", not " +
                       std::to_string(claimed);
    } else {
      verdict.accepted = true;
    }
    return verdict;
  }
};

}  // namespace

std::unique_ptr<TSScoreVerifier> TSMakeScoreVerifier() {
  return std::make_unique<TSReplayScoreVerifier>();
}
