// An audio engine that plays nothing and lists every effect it was asked to play.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"

/// One request to play an effect, with its parameters.
struct TSPlayedEffect {
  std::string file;
  float volume = 1;
  float pitch = 1;
  float pan = 0;
  bool loop = false;
  friend bool operator==(const TSPlayedEffect&, const TSPlayedEffect&) = default;
};

/// Records requests in order, for tests and the simulator's log.
class TSRecordingAudioEngine : public TSAudioEngine {
 public:
  void playEffect(const std::string& file, float volume, float pitch, float pan,
                  bool loop) override {
    played_.push_back({file, volume, pitch, pan, loop});
  }

  /// Everything asked for so far, oldest first.
  const std::vector<TSPlayedEffect>& played() const { return played_; }
  /// Forgets the list.
  void clear() { played_.clear(); }

 private:
  std::vector<TSPlayedEffect> played_;
};
