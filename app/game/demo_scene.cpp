// The window's demo scene.
#include "app/game/demo_scene.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/label_node.h"
#include "model/orb_types.h"

namespace {

constexpr TSColor kWhite{1, 1, 1, 1};
constexpr TSColor kTitleGrey{118 / 255.0f, 118 / 255.0f, 118 / 255.0f, 1};
constexpr TSColor kBarGrey{123 / 255.0f, 123 / 255.0f, 123 / 255.0f, 40 / 255.0f};
// The categories are single bits, so masks can combine them with |.
constexpr uint32_t kBoardCategory = 1;
constexpr uint32_t kOrbCategory = 2;

// A colour number without an RGB value is shown white.
TSColor displayColor(int32_t color) {
  return TSOrbColorRGB(color).value_or(kWhite);
}

// A marker sprite on top of an orb, tinted fully like the game's markers.
std::shared_ptr<TSSpriteNode> marker(const std::string& image, TSColor color) {
  auto sprite = TSSpriteNode::spriteNodeWithImageNamed(image);
  sprite->setColor(color);
  sprite->setColorBlendFactor(1);
  return sprite;
}

// The colour-cycling of a multicolour orb: every display colour for 0.2 s in turn.
std::shared_ptr<TSAction> cycleColors() {
  // Nine steps of 0.2 s make a round of 1.8 s, which then starts again from colour 0.
  std::vector<std::shared_ptr<TSAction>> steps;
  for (int32_t c = 0; c <= 8; ++c)
    steps.push_back(TSAction::colorizeWithColor(displayColor(c), 1, 0.2));
  return TSAction::repeatActionForever(TSAction::sequence(std::move(steps)));
}

}  // namespace

// Turns touches into calls of setBarAt(), using just the height of the touch. It refers to the
// scene without owning it, so it has to leave the dispatcher before the scene is destroyed.
class TSDemoScene::TouchHandler : public TSTouchDelegate {
 public:
  explicit TouchHandler(TSDemoScene& scene) : scene_(scene) {}
  bool touchBegan(const TSTouch& touch) override {
    scene_.setBarAt(touch.location().y, true);
    return true;
  }
  void touchMoved(const TSTouch& touch) override { scene_.setBarAt(touch.location().y, true); }
  void touchEnded(const TSTouch& touch) override { scene_.setBarAt(touch.location().y, false); }
  // A cancelled touch hides the bar as a lifted finger does; otherwise the bar would stay on
  // screen.
  void touchCancelled(const TSTouch& touch) override { touchEnded(touch); }

 private:
  TSDemoScene& scene_;
};

std::shared_ptr<TSDemoScene> TSDemoScene::create(bool tablet) {
  // The constructor is private, which rules out std::make_shared; build() follows once the shared
  // pointer exists.
  std::shared_ptr<TSDemoScene> scene(new TSDemoScene(tablet));
  scene->build();
  return scene;
}

// The columns nearly fill the width: 6 of 53 give 318 of 320 points on the phone, and 7 of 110
// give 770 for 768 on the tablet. The side walls use this product, so the right wall stands 2
// points inside or outside the scene's edge.
TSDemoScene::TSDemoScene(bool tablet)
    : TSScene(tablet ? TSSizeMake(768, 1024) : TSSizeMake(320, 568)),
      tablet_(tablet),
      slot_(tablet ? 110.0f : 53.0f),
      columns_(tablet ? 7 : 6) {}

// Children can only be added once the scene is owned by a shared pointer.
void TSDemoScene::build() {
  setBackgroundColor(kWhite);
  physicsWorld().setContactDelegate(this);

  // The floor and walls: an edge loop reaching far above the top, where orbs arrive.
  auto walls = TSNode::create();
  // The height must exceed every starting point in dropOrb(). On the phone the loop reaches 2272
  // points, while the highest orb starts at 568 + 3 * 53 = 727.
  auto loop = TSPhysicsBody::bodyWithEdgeLoopFromRect(
      TSRectMake(0, 0, slot_ * columns_, size().height * 4));
  loop->setCategoryBitMask(kBoardCategory);
  loop->setContactTestBitMask(kOrbCategory);
  walls->setPhysicsBody(loop);
  addChild(walls);

  auto title = TSLabelNode::labelNodeWithFontNamed("HelveticaNeue-UltraLight");
  title->setText(kTitle);
  title->setFontSize(tablet_ ? 108 : 54);
  title->setFontColor(kTitleGrey);
  title->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeCenter);
  title->setPosition({size().width / 2, size().height - (tablet_ ? 90.0f : 45.0f)});
  title->setZPosition(2);
  addChild(title);

  bar_ = TSSpriteNode::spriteNodeWithColor(kBarGrey, {size().width, slot_});
  // With the anchor at the middle of the left edge, setBarAt() can place the bar at x = 0 and have
  // it span the scene, centred on the finger's height. Its z of 0.4 puts it below the orbs at 0.9
  // and the title at 2.
  bar_->setAnchorPoint({0, 0.5f});
  bar_->setZPosition(0.4f);
  bar_->setHidden(true);
  addChild(bar_);
}

TSDemoScene::~TSDemoScene() {
  // Detaches the scene from its physics world before its members go, so that no contact is
  // reported to a partly destroyed object.
  physicsWorld().setContactDelegate(nullptr);
}

std::shared_ptr<TSTouchDelegate> TSDemoScene::touchHandler() {
  if (!touchHandler_) touchHandler_ = std::make_shared<TouchHandler>(*this);
  return touchHandler_;
}

void TSDemoScene::setBarAt(float y, bool visible) {
  bar_->setPosition({0, y});
  bar_->setHidden(!visible);
}

std::shared_ptr<TSSpriteNode> TSDemoScene::makeOrb(int index) {
  const int32_t color = orbColor(index);
  const int32_t kind = orbKind(index);
  auto orb = TSSpriteNode::spriteNodeWithImageNamed("Orb");
  orb->setColor(displayColor(color));
  orb->setColorBlendFactor(1);
  switch (kind) {
    case TSOrbTypeCounter:
      // The remainder picks one of the images 2 to 5; an index of 10, for example, gives
      // LockCounter-4.
      orb->addChild(marker("LockCounter-" + std::to_string(2 + index % 4), kWhite));
      break;
    case TSOrbTypeDualColor:
      // The second colour differs from the first for all nine colours: 0 gives 4, 7 gives 3 and 8
      // gives 4.
      orb->addChild(marker("SecondOrb", displayColor((color + 4) % 8)));
      break;
    case TSOrbTypeMulticolor:
      // The action runs on the orb itself, so it replaces the tint set above and needs no marker.
      orb->runAction(cycleColors());
      break;
    case TSOrbTypeChameleon:
      orb->addChild(marker("ChameleonOrb", kWhite));
      break;
    case TSOrbTypePlusBomb:
      orb->addChild(marker("PlusBomb", kWhite));
      break;
    // Shares its image with the horizontal bomb and turns it by a quarter. The braces confine the
    // local variable, since the later case labels may not jump over its initialisation.
    case TSOrbTypeVerticalBomb: {
      auto turned = marker("MinusBomb", kWhite);
      turned->setZRotation(std::numbers::pi_v<float> / 2);
      orb->addChild(turned);
      break;
    }
    case TSOrbTypeHorizontalBomb:
      orb->addChild(marker("MinusBomb", kWhite));
      break;
    case TSOrbTypeRectBomb:
      orb->addChild(marker("RectBomb", kWhite));
      break;
    case TSOrbTypeRemoveColorBomb:
      orb->addChild(marker("RemoveColorBomb", kWhite));
      break;
    default:
      break;
  }
  // The flash sprite every orb carries, transparent at rest.
  auto highlight = marker("Orb", kWhite);
  highlight->setAlpha(0);
  orb->addChild(highlight);
  return orb;
}

void TSDemoScene::dropOrb(int index) {
  auto orb = makeOrb(index);
  const float scale = tablet_ ? 2.0f : 1.0f;
  // The box is a full slot high, so settled orbs stack at the spacing that restingPosition()
  // gives, but it takes three quarters of the orb's width.
  auto body = TSPhysicsBody::bodyWithRectangleOfSize({orb->size().width * 0.75f, slot_});
  body->setCategoryBitMask(kOrbCategory);
  body->setCollisionBitMask(kBoardCategory | kOrbCategory);
  body->setContactTestBitMask(kBoardCategory | kOrbCategory);
  body->setMass(2.0f * scale);
  body->setFriction(0);
  // Five degrees of bounce in turn, from 0.08 at remainder 0 through 0.165 at 2 to 0.25 at 4.
  body->setRestitution(0.08f + 0.17f * static_cast<float>(index % 5) / 4);
  body->setAllowsRotation(false);
  orb->setPhysicsBody(body);
  const TSPoint rest = restingPosition(index);
  // Starts the orb above the visible top in its own column, one to three slots up: 621, 674 or 727
  // points on the phone.
  orb->setPosition({rest.x, size().height + slot_ * (1 + index % 3)});
  orb->setZPosition(0.9f);
  addChild(orb);
}

TSPoint TSDemoScene::restingPosition(int index) const {
  // Rows fill from the left, counted from the floor. On the phone index 8 is column 2 of row 1, so
  // its centre is (132.5, 79.5).
  const int column = index % columns_;
  const int row = index / columns_;
  return {slot_ * (static_cast<float>(column) + 0.5f), slot_ * (static_cast<float>(row) + 0.5f)};
}

void TSDemoScene::update(double currentTime) {
  // A negative value marks that no frame has come yet. Counting from the first frame drops orb 0
  // at once, and the loop below catches up after a slow frame: at 0.35 s with one orb dropped, it
  // drops orbs 1, 2 and 3.
  if (firstFrameTime_ < 0) firstFrameTime_ = currentTime;
  const double elapsed = currentTime - firstFrameTime_;
  while (dropped_ < kOrbCount && elapsed >= dropped_ * kDropInterval) dropOrb(dropped_++);
}

void TSDemoScene::didBeginContact(const TSPhysicsContact& contact) {
  // Hard hits knock, louder the harder they are, as the game's orbs do.
  const float threshold = tablet_ ? 950.0f : 600.0f;
  const float impulse = contact.collisionImpulse;
  if (impulse <= threshold) return;
  // Volume grows with the impulse and is capped at 1. On the phone an impulse of 900 gives 0.3 *
  // 1.5 = 0.45, and 2000 or more plays at full volume.
  const float volume = 0.3f * std::clamp(impulse / threshold, 1.0f, 4.6666665f);
  TSAudioEngine::shared().playEffect("SFX/OrbCollision.caf", std::min(volume, 1.0f), 1, 0, false);
}
