// The heads-up display: score, high score, level bar and level announcement along the top.
#pragma once

#include <functional>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/engine_context.h"
#include "engine/geometry.h"
#include "engine/label_node.h"
#include "engine/node.h"
#include "engine/sprite_node.h"

/// Which big label is in view.
enum TSHudMode : int32_t { TSHudModeScore = 1, TSHudModeLevel = 2 };

/// The strip of information at the top of the game scene.
class TSHudNode : public TSNode, public TSContextual {
 public:
  /// A new display laid out for a scene of `size`; `hiScore` tells the high score as it stands
  /// (a score above it is a new high score).
  static std::shared_ptr<TSHudNode> hudWithSize(TSContextRef context, TSSize size,
                                                std::function<uint32_t()> hiScore);

  /// Shows the score; the first high score of the game makes the high-score line blink.
  void displayScore(uint32_t score);
  /// Sets the level label to "LEVEL n".
  void displayLevel(uint32_t level);
  /// Puts the level bar's right edge at `fraction` of the width at once.
  void setFillBarTo(float fraction);
  /// Moves the level bar's right edge to `fraction` of the width over 0.4 s.
  void moveFillBarTo(float fraction);
  /// Slides the level in for two seconds, unless it is already in view.
  void showLevelForAMoment();
  /// Slides the two big labels one screen to the left, carousel style.
  void switchHudMode();
  /// Flashes the big labels brighter for a quarter second.
  void highlightTopDisplay();
  /// Lifts the level bar up out of view.
  void hideLevelBar();
  /// Touches above this height are on the top display.
  float minHeightForSwitchHud() const;
  /// Accepts a diagnostic line and shows nothing.
  void printDebugLabel(const std::string& text);

  /// True from the first score of this game that beat the high score.
  bool hiScoreBeaten() const { return hiScoreBeaten_; }
  /// Which big label is in view.
  int32_t hudMode() const { return hudMode_; }
  /// The size given at creation.
  TSSize screenSize() const { return screenSize_; }
  /// The level bar; its right edge marks the progress.
  const std::shared_ptr<TSSpriteNode>& fillBar() const { return fillBar_; }
  /// The full-width strip under the level bar.
  const std::shared_ptr<TSSpriteNode>& fillBarBkg() const { return fillBarBkg_; }
  /// The big score, the high-score line, the level and the (empty) diagnostic line.
  const std::shared_ptr<TSLabelNode>& scoreLabel() const { return scoreLabel_; }
  const std::shared_ptr<TSLabelNode>& hiScoreLabel() const { return hiScoreLabel_; }
  const std::shared_ptr<TSLabelNode>& levelLabel() const { return levelLabel_; }
  const std::shared_ptr<TSLabelNode>& debugLabel() const { return debugLabel_; }

 protected:
  TSHudNode(TSContextRef context, TSSize size, std::function<uint32_t()> hiScore);
  void buildLayout();

 private:
  float barY() const;

  bool hiScoreBeaten_ = false;
  std::shared_ptr<TSSpriteNode> fillBar_;
  std::shared_ptr<TSSpriteNode> fillBarBkg_;
  std::shared_ptr<TSLabelNode> scoreLabel_;
  std::shared_ptr<TSLabelNode> hiScoreLabel_;
  std::shared_ptr<TSLabelNode> levelLabel_;
  std::shared_ptr<TSLabelNode> debugLabel_;
  int32_t hudMode_ = TSHudModeScore;
  TSSize screenSize_;
  std::function<uint32_t()> hiScore_;
};
