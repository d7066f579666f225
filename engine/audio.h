// The audio engine the game plays its short effects through, one per process.
#pragma once

#include <memory>
#include <string>

/// Plays short effect files beside other audio. Failures (no device, a missing file) are the
/// engine's affair: nothing plays and the caller is not told.
class TSAudioEngine {
 public:
  virtual ~TSAudioEngine() = default;

  /// Plays an effect file, a path inside the asset folder such as "SFX/Bomb.caf". Volume 0 to
  /// 1, pitch a playback-rate factor (1 unchanged), pan -1 left to 1 right (0 centre).
  virtual void playEffect(const std::string& file, float volume, float pitch, float pan,
                          bool loop) = 0;

  /// The process-wide engine; a silent one until the program sets one.
  static TSAudioEngine& shared();
  /// The process-wide engine itself (the application's default context holds it).
  static std::shared_ptr<TSAudioEngine> installed() { return slot(); }
  /// Replaces the process-wide engine (the program at start-up, tests); null restores silence.
  static void setShared(std::shared_ptr<TSAudioEngine> engine);

 private:
  static std::shared_ptr<TSAudioEngine>& slot();
};

/// An engine that plays nothing.
class TSNullAudioEngine : public TSAudioEngine {
 public:
  void playEffect(const std::string&, float, float, float, bool) override {}
};

inline std::shared_ptr<TSAudioEngine>& TSAudioEngine::slot() {
  static std::shared_ptr<TSAudioEngine> slot = std::make_shared<TSNullAudioEngine>();
  return slot;
}

inline TSAudioEngine& TSAudioEngine::shared() {
  return *slot();
}

inline void TSAudioEngine::setShared(std::shared_ptr<TSAudioEngine> engine) {
  slot() = engine ? std::move(engine) : std::make_shared<TSNullAudioEngine>();
}
