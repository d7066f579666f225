// The scene graph's node: a tree of drawable things with a transform, actions and an optional
// physics body. Every other node kind (sprites, labels, scenes, the game's own) derives from it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"

class TSAction;
class TSActionRun;
class TSPhysicsBody;
class TSScene;

/// A node of the scene tree. Nodes are shared: make them with `create()` (or a subclass's factory).
class TSNode : public std::enable_shared_from_this<TSNode> {
 public:
  /// A new, empty node at the origin.
  static std::shared_ptr<TSNode> create();
  virtual ~TSNode();
  TSNode& operator=(const TSNode&) = delete;

  // Transform and look.

  /// Position in the parent's space, in points.
  TSPoint position() const { return position_; }
  /// Moves the node (and its physics body, when it has one in a world).
  virtual void setPosition(TSPoint position);
  /// Drawing order relative to the siblings: higher is drawn later; equal values keep the order of
  /// addition.
  float zPosition() const { return zPosition_; }
  void setZPosition(float z) { zPosition_ = z; }
  /// Opacity from 0 to 1; multiplies into the children's.
  float alpha() const { return alpha_; }
  void setAlpha(float alpha) { alpha_ = alpha; }
  /// A hidden node and its children are not drawn (their actions still run).
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  float xScale() const { return xScale_; }
  float yScale() const { return yScale_; }
  void setXScale(float s) { xScale_ = s; }
  void setYScale(float s) { yScale_ = s; }
  /// Sets both scales.
  void setScale(float s) { xScale_ = yScale_ = s; }
  /// Rotation in radians, counter-clockwise.
  float zRotation() const { return zRotation_; }
  void setZRotation(float radians) { zRotation_ = radians; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Tree.

  /// The children in order of addition.
  const std::vector<std::shared_ptr<TSNode>>& children() const { return children_; }
  /// The children in drawing order: ascending z, then order of addition.
  std::vector<std::shared_ptr<TSNode>> childrenInDrawOrder() const;
  /// The parent, or null. Trees may be built inside constructors: a node still being made is
  /// handed out as a pointer that does not own it.
  std::shared_ptr<TSNode> parent() const { return sharedPointerTo(parent_); }
  /// The parent as a plain pointer, or null (cheaper than `parent()` in hot loops).
  TSNode* parentNode() const { return parent_; }
  /// Appends a child (taking it from its old parent first, if it has one).
  void addChild(std::shared_ptr<TSNode> child);
  /// Detaches this node from its parent; does nothing without a parent.
  void removeFromParent();
  void removeAllChildren();
  /// The first direct child with this name, or null.
  std::shared_ptr<TSNode> childNodeWithName(const std::string& name) const;
  /// The scene at the root of this node's tree, or null when the root is not a scene.
  std::shared_ptr<TSScene> scene() const;
  /// True when `ancestor` is this node or one of its ancestors.
  bool inParentHierarchy(const TSNode& ancestor) const;

  /// A deep copy: properties, physics body and children (running actions are not copied).
  virtual std::shared_ptr<TSNode> copy() const;

  // Coordinate spaces.

  /// Converts a point of this node's space into `node`'s space (both in the same tree).
  TSPoint convertPointToNode(TSPoint point, const TSNode& node) const;
  /// Converts a point of `node`'s space into this node's space.
  TSPoint convertPointFromNode(TSPoint point, const TSNode& node) const;
  /// This node's position expressed in its root's space.
  TSPoint positionInRoot() const;

  // Actions.

  /// Runs an action. Its time counts from the scene's next action pass, or, when it is started
  /// from inside a pass (a callback, a completion, a timer), from that pass.
  void runAction(std::shared_ptr<TSAction> action);
  /// Runs an action under a key, replacing (without completion) the one running under that key.
  void runAction(std::shared_ptr<TSAction> action, const std::string& key);
  /// Runs an action and calls `completion` after its last step.
  void runAction(std::shared_ptr<TSAction> action, std::function<void()> completion);
  /// The complete form: key (may be empty for none) and completion.
  void runAction(std::shared_ptr<TSAction> action, const std::string& key,
                 std::function<void()> completion);
  /// Stops the action of this key without its completion.
  void removeActionForKey(const std::string& key);
  /// Stops every action of this node without completions.
  void removeAllActions();
  /// True while this node (not counting its children) runs an action.
  bool hasActions() const;
  /// True while this node or a node below it runs an action.
  bool hasActionsInSubtree() const { return subtreeActions_ != 0; }
  /// True while a node below this one (not counting this node) runs an action.
  bool hasActionsBelow() const { return subtreeActions_ != actions_.size(); }
  /// The action running under a key, or null.
  std::shared_ptr<TSAction> actionForKey(const std::string& key) const;

  // Physics.

  /// The node's body, or null.
  const std::shared_ptr<TSPhysicsBody>& physicsBody() const { return physicsBody_; }
  /// Gives the node a body (null removes it); it joins the world while the node is in a scene.
  void setPhysicsBody(std::shared_ptr<TSPhysicsBody> body);

  /// Engine internals: advances this node's actions by `dt` seconds in the scene's action pass
  /// number `pass` (actions run during that pass start counting from it).
  void advanceActions(double dt, uint64_t pass);
  /// Engine internals: sets the position from the physics step, without moving the body back.
  void setPositionFromPhysics(TSPoint position) { position_ = position; }
  /// Engine internals: a shared pointer to a node, owning when the node is already owned by one,
  /// borrowing (owning nothing) while it is still being constructed.
  template <typename T>
  static std::shared_ptr<T> sharedPointerTo(T* node) {
    if (!node) return nullptr;
    if (auto owned = node->weak_from_this().lock()) {
      return std::static_pointer_cast<T>(std::const_pointer_cast<TSNode>(owned));
    }
    return std::shared_ptr<T>(std::shared_ptr<T>(), node);
  }

 protected:
  TSNode();
  /// Copies the properties and the physics body; not the parent, children or actions.
  TSNode(const TSNode& other);
  /// Adds deep copies of `source`'s children to this node (the second half of `copy()`).
  void copyChildrenFrom(const TSNode& source);

 private:
  struct ActionEntry;
  void attachSubtreeToScene(TSScene& scene);
  void detachSubtreeFromScene(TSScene& scene);
  void removeChild(TSNode& child);
  /// Adds `delta` to the action count of this node and of every node above it.
  void countSubtreeActions(int64_t delta);

  TSPoint position_;
  float zPosition_ = 0;
  float alpha_ = 1;
  bool hidden_ = false;
  float xScale_ = 1;
  float yScale_ = 1;
  float zRotation_ = 0;
  std::string name_;
  std::vector<std::shared_ptr<TSNode>> children_;
  TSNode* parent_ = nullptr;  // the parent owns this node and clears the link when it goes
  std::vector<std::shared_ptr<ActionEntry>> actions_;
  size_t subtreeActions_ = 0;  // actions run by this node and every node below it
  std::shared_ptr<TSPhysicsBody> physicsBody_;
};
