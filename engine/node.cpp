// The node tree: transform, children, scene membership, copies and point conversion.
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/physics_internal.h"
#include "engine/scene.h"

// Keeps a tree in which parents own their children and children point back with plain pointers.
// Attaching or detaching a subtree also moves its physics bodies into or out of the scene's world
// and adjusts the action counts of the nodes above. The scene is found by climbing the parent
// links, so a detach must look it up before cutting the link. Point conversion climbs from one
// node to the root, then descends to the other through inverse transforms.
std::shared_ptr<TSNode> TSNode::create() {
  return std::shared_ptr<TSNode>(new TSNode());
}

TSNode::TSNode() = default;

TSNode::TSNode(const TSNode& other)
    : std::enable_shared_from_this<TSNode>(),
      position_(other.position_),
      zPosition_(other.zPosition_),
      alpha_(other.alpha_),
      hidden_(other.hidden_),
      xScale_(other.xScale_),
      yScale_(other.yScale_),
      zRotation_(other.zRotation_),
      name_(other.name_) {
  // The copy gets a body of its own, owned by the new node; attachSubtreeToScene adds it to a
  // world once the copy joins a scene.
  if (other.physicsBody_) {
    physicsBody_ = other.physicsBody_->copy();
    physicsBody_->impl().setOwner(this);
  }
}

TSNode::~TSNode() {
  // Children held elsewhere outlive this node, and their plain parent pointers would dangle.
  for (auto& child : children_) child->parent_ = nullptr;
  if (physicsBody_) physicsBody_->impl().setOwner(nullptr);
}

void TSNode::setPosition(TSPoint position) {
  position_ = position;
  if (!physicsBody_ || !physicsBody_->impl().inWorld()) return;
  if (auto root = scene()) root->physicsWorld().moveBodyToNode(*physicsBody_, *root);
}

std::vector<std::shared_ptr<TSNode>> TSNode::childrenInDrawOrder() const {
  auto ordered = children_;
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& a, const auto& b) { return a->zPosition_ < b->zPosition_; });
  return ordered;
}

void TSNode::addChild(std::shared_ptr<TSNode> child) {
  // Adding an ancestor would close a cycle, and upward walks such as scene() would not end.
  if (!child || child.get() == this || inParentHierarchy(*child)) return;
  // Comes first so that the old ancestors' counts and the old world give up the subtree before the
  // new ones take it. Adding a current child again moves it to the end.
  child->removeFromParent();
  child->parent_ = this;
  children_.push_back(child);
  countSubtreeActions(static_cast<int64_t>(child->subtreeActions_));
  if (auto root = scene()) child->attachSubtreeToScene(*root);
}

void TSNode::removeFromParent() {
  TSNode* parent = parent_;
  if (!parent) return;
  // The parent's list may hold the last owning pointer; without this one, removeChild could
  // destroy the node while it is still used below.
  auto keepAlive = weak_from_this().lock();
  if (auto root = parent->scene()) detachSubtreeFromScene(*root);
  parent->removeChild(*this);
  parent->countSubtreeActions(-static_cast<int64_t>(subtreeActions_));
  parent_ = nullptr;
}

void TSNode::removeChild(TSNode& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it != children_.end()) children_.erase(it);
}

void TSNode::removeAllChildren() {
  auto root = scene();
  // The local list keeps the children alive until their bodies and links have been dealt with.
  auto removed = std::move(children_);
  children_.clear();
  for (auto& child : removed) {
    if (root) child->detachSubtreeFromScene(*root);
    countSubtreeActions(-static_cast<int64_t>(child->subtreeActions_));
    child->parent_ = nullptr;
  }
}

void TSNode::countSubtreeActions(int64_t delta) {
  if (delta == 0) return;
  for (TSNode* node = this; node; node = node->parent_) {
    // Signed arithmetic lets a negative delta lower the unsigned count: 5 with -2 gives 3.
    node->subtreeActions_ =
        static_cast<size_t>(static_cast<int64_t>(node->subtreeActions_) + delta);
  }
}

std::shared_ptr<TSNode> TSNode::childNodeWithName(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

std::shared_ptr<TSScene> TSNode::scene() const {
  const TSNode* node = this;
  while (node->parent_) node = node->parent_;
  // The cast gives null when the root is not a scene, and sharedPointerTo passes the null on.
  auto* scene = dynamic_cast<const TSScene*>(node);
  return sharedPointerTo(const_cast<TSScene*>(scene));
}

bool TSNode::inParentHierarchy(const TSNode& ancestor) const {
  for (const TSNode* node = this; node; node = node->parent_) {
    if (node == &ancestor) return true;
  }
  return false;
}

void TSNode::attachSubtreeToScene(TSScene& scene) {
  if (physicsBody_) scene.physicsWorld().addBody(*physicsBody_, scene);
  for (auto& child : children_) child->attachSubtreeToScene(scene);
}

void TSNode::detachSubtreeFromScene(TSScene& scene) {
  if (physicsBody_) scene.physicsWorld().removeBody(*physicsBody_);
  for (auto& child : children_) child->detachSubtreeFromScene(scene);
}

void TSNode::setPhysicsBody(std::shared_ptr<TSPhysicsBody> body) {
  // Setting the same body again would otherwise make it leave and rejoin the world.
  if (body == physicsBody_) return;
  auto root = scene();
  if (physicsBody_) {
    if (root) root->physicsWorld().removeBody(*physicsBody_);
    physicsBody_->impl().setOwner(nullptr);
  }
  physicsBody_ = std::move(body);
  if (!physicsBody_) return;
  // The previous node must let go before the new owner is set, because its setPhysicsBody(nullptr)
  // removes the body from its world and clears the owner.
  if (auto old = physicsBody_->node(); old && old.get() != this) old->setPhysicsBody(nullptr);
  physicsBody_->impl().setOwner(this);
  if (root) root->physicsWorld().addBody(*physicsBody_, *root);
}

std::shared_ptr<TSNode> TSNode::copy() const {
  auto node = std::shared_ptr<TSNode>(new TSNode(*this));
  node->copyChildrenFrom(*this);
  return node;
}

void TSNode::copyChildrenFrom(const TSNode& source) {
  // The virtual copy() lets each child be cloned as its own node kind, and addChild sets the
  // parent link.
  for (const auto& child : source.children_) addChild(child->copy());
}

// Point conversion: a node maps its own space into its parent's by scale, then rotation, then
// translation by its position.

namespace {

// With position (10, 0), scale 2 and a quarter turn, (1, 0) scales to (2, 0), turns to (0, 2) and
// lands on (10, 2).
TSPoint toParent(const TSNode& node, TSPoint p) {
  float x = p.x * node.xScale();
  float y = p.y * node.yScale();
  if (node.zRotation() == 0) return {node.position().x + x, node.position().y + y};
  float c = std::cos(node.zRotation());
  float s = std::sin(node.zRotation());
  return {node.position().x + x * c - y * s, node.position().y + x * s + y * c};
}

// Undoes toParent in reverse order: (10, 2) in that example goes to (0, 2), turns back to (2, 0)
// and unscales to (1, 0).
TSPoint fromParent(const TSNode& node, TSPoint p) {
  float rx = p.x - node.position().x;
  float ry = p.y - node.position().y;
  if (node.zRotation() != 0) {
    float c = std::cos(node.zRotation());
    float s = std::sin(node.zRotation());
    float x = rx, y = ry;
    rx = x * c + y * s;
    ry = -x * s + y * c;
  }
  // A scale of 0 has no inverse, so that coordinate becomes 0 instead of a division by zero.
  return {node.xScale() != 0 ? rx / node.xScale() : 0, node.yScale() != 0 ? ry / node.yScale() : 0};
}

// From the root's space down to the node's, outermost step first (the root itself is not a step).
TSPoint rootToNode(const TSNode& node, TSPoint p) {
  const TSNode* parent = node.parentNode();
  return parent ? fromParent(node, rootToNode(*parent, p)) : p;
}

TSPoint nodeToRoot(const TSNode& node, TSPoint p) {
  // Stops at the node without a parent, so the root's own transform is left out, as in rootToNode.
  for (const TSNode* step = &node; step->parentNode(); step = step->parentNode()) {
    p = toParent(*step, p);
  }
  return p;
}

}  // namespace

TSPoint TSNode::convertPointToNode(TSPoint point, const TSNode& node) const {
  return rootToNode(node, nodeToRoot(*this, point));
}

TSPoint TSNode::convertPointFromNode(TSPoint point, const TSNode& node) const {
  return rootToNode(*this, nodeToRoot(node, point));
}

TSPoint TSNode::positionInRoot() const {
  // The position is already in the parent's space, so the climb starts at the parent; a root
  // returns its position unchanged.
  return parent_ ? nodeToRoot(*parent_, position_) : position_;
}
