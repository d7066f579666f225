// The window's demo: orbs of the nine display colours, each wearing one kind's marker, drop
// onto the floor under physics and settle; a title in the thin font; a bar follows the finger.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/sprite_node.h"
#include "engine/touch.h"

/// The demo scene. White, sized for the device class; orbs arrive one every 0.1 s.
class TSDemoScene : public TSScene, public TSPhysicsContactDelegate {
 public:
  /// A demo of the phone (6 columns of 53 points) or the tablet (7 of 110).
  static std::shared_ptr<TSDemoScene> create(bool tablet);
  ~TSDemoScene() override;

  void update(double currentTime) override;
  void didBeginContact(const TSPhysicsContact& contact) override;

  /// The handler to register with the touch dispatcher: a translucent bar marks the row under
  /// the finger while it is down.
  std::shared_ptr<TSTouchDelegate> touchHandler();

  /// How many orbs the demo drops in all: nine plain ones, one of each colour, then every other
  /// kind in turn with the colours cycling.
  static constexpr int kOrbCount = 39;
  /// Seconds between two orbs.
  static constexpr double kDropInterval = 0.1;
  /// The title's text.
  static constexpr const char* kTitle = "Tessilo";

  /// Colour of orb k: k mod 9 for the plain ones, then shifted by one every round of kinds so
  /// each kind shows several colours.
  static int32_t orbColor(int index) { return (index + (index < 9 ? 0 : index / 9)) % 9; }
  /// Kind of orb k: plain for the first nine, then kinds 1 to 9 in turn.
  static int32_t orbKind(int index) { return index < 9 ? 0 : 1 + (index - 9) % 9; }
  /// The orb of index k, at the origin, without a body.
  static std::shared_ptr<TSSpriteNode> makeOrb(int index);
  /// Where orb k comes to rest: orbs go round the columns in turn and stack one slot high.
  TSPoint restingPosition(int index) const;

  float slotSize() const { return slot_; }
  int columns() const { return columns_; }

 private:
  explicit TSDemoScene(bool tablet);
  void build();
  void dropOrb(int index);
  void setBarAt(float y, bool visible);

  class TouchHandler;
  bool tablet_;
  float slot_;
  int columns_;
  int dropped_ = 0;
  double firstFrameTime_ = -1;
  std::shared_ptr<TSSpriteNode> bar_;
  std::shared_ptr<TouchHandler> touchHandler_;
};
