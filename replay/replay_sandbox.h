// The process-wide services a replayed scene talks to, kept apart from the live program's: a
// scratch settings store holding the recording's saved line and tutorial state, the recorded
// seed's random source, a clock, fresh statistics, high score and achievement managers and no
// rating prompt. Entering swaps them in; leaving puts the program's own back, so watching or
// verifying a game changes nothing the player keeps.
#pragma once

#include <memory>

#include "replay/recording.h"

class TSSettingsStore;
class TSRandomSource;
class TSManualClock;
class TSClock;
class TSStatsManager;
class TSScoresManager;
class TSAchievementsManager;
class TSRatingPrompt;

/// The replay's own services.
class TSReplaySandbox {
 public:
  TSReplaySandbox();
  ~TSReplaySandbox();
  TSReplaySandbox(const TSReplaySandbox&) = delete;
  TSReplaySandbox& operator=(const TSReplaySandbox&) = delete;

  /// Prepares a segment: its seed, saved line and tutorial state. Call while entered.
  void beginSegment(const TSRecordingHeader& header);

  /// While a scope lives, the sandbox's services are the process-wide ones.
  class Scope {
   public:
    explicit Scope(TSReplaySandbox& sandbox);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    TSReplaySandbox& sandbox_;
    std::shared_ptr<TSSettingsStore> store_;
    std::shared_ptr<TSRandomSource> random_;
    std::shared_ptr<TSClock> clock_;
    std::shared_ptr<TSStatsManager> stats_;
    std::shared_ptr<TSScoresManager> scores_;
    std::shared_ptr<TSAchievementsManager> achievements_;
    std::shared_ptr<TSRatingPrompt> prompt_;
  };

 private:
  std::shared_ptr<TSSettingsStore> store_;
  std::shared_ptr<TSRandomSource> random_;
  std::shared_ptr<TSClock> clock_;
  std::shared_ptr<TSStatsManager> stats_;
  std::shared_ptr<TSScoresManager> scores_;
  std::shared_ptr<TSAchievementsManager> achievements_;
  bool entered_ = false;
};
