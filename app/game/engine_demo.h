// A small headless scene that shows the engine at work: sprites falling onto a floor under
// gravity and a label fading out. The game's window replaces it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/label_node.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/sprite_node.h"

/// The demo scene: it records what happens to its sprites and label as lines of text.
class TSEngineDemoScene : public TSScene, public TSPhysicsContactDelegate {
 public:
  /// A scene of this size with `spriteCount` coloured sprites above an edge-loop floor.
  static std::shared_ptr<TSEngineDemoScene> demoSceneWithSize(TSSize size, int spriteCount);

  void didBeginContact(const TSPhysicsContact& contact) override;
  void didSimulatePhysics() override;

  /// What happened so far, one event per line.
  const std::vector<std::string>& events() const { return events_; }
  /// True once every sprite rests and the label has faded out.
  bool isFinished() const;

 private:
  TSEngineDemoScene(TSSize size, int spriteCount);
  void note(const std::string& text);

  std::vector<std::shared_ptr<TSSpriteNode>> sprites_;
  std::vector<bool> resting_;
  std::shared_ptr<TSLabelNode> label_;
  std::vector<std::string> events_;
  bool labelFaded_ = false;
  int contacts_ = 0;
};
