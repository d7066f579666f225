// The physics world and bodies the game sees. The rigid-body engine behind them stays in
// physics.cpp; positions are in scene points, velocities in points per second, gravity in m/s²
// (150 points to the metre).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/geometry.h"

class TSNode;
class TSScene;

/// Points per metre between the scene and the simulation.
inline constexpr float kTSPointsPerMetre = 150.0f;

/// A body of the physics world, attached to one node.
class TSPhysicsBody {
 public:
  /// A dynamic rectangle of this size centred on its node.
  static std::shared_ptr<TSPhysicsBody> bodyWithRectangleOfSize(TSSize size);
  /// A static loop of edges around a rectangle of the node's space; keeps bodies inside.
  static std::shared_ptr<TSPhysicsBody> bodyWithEdgeLoopFromRect(TSRect rect);
  ~TSPhysicsBody();
  TSPhysicsBody(const TSPhysicsBody&) = delete;
  TSPhysicsBody& operator=(const TSPhysicsBody&) = delete;

  /// A body of the same shape and properties, belonging to no node yet.
  std::shared_ptr<TSPhysicsBody> copy() const;

  /// What kinds the body belongs to.
  uint32_t categoryBitMask() const;
  void setCategoryBitMask(uint32_t mask);
  /// The kinds that push this body (one-directional against edges and static bodies; between
  /// two dynamic bodies a contact that either mask allows pushes both).
  uint32_t collisionBitMask() const;
  void setCollisionBitMask(uint32_t mask);
  /// The kinds whose touch with this body is reported to the contact delegate.
  uint32_t contactTestBitMask() const;
  void setContactTestBitMask(uint32_t mask);

  /// Mass in kilograms (an edge loop has none).
  float mass() const;
  void setMass(float mass);
  float friction() const;
  void setFriction(float friction);
  /// Bounciness from 0 to 1.
  float restitution() const;
  void setRestitution(float restitution);
  float linearDamping() const;
  void setLinearDamping(float damping);
  float angularDamping() const;
  void setAngularDamping(float damping);
  bool allowsRotation() const;
  void setAllowsRotation(bool allows);
  /// A dynamic body moves under forces; a static one never moves.
  bool isDynamic() const;
  void setIsDynamic(bool dynamic);
  /// Velocity in points per second.
  TSVector velocity() const;
  void setVelocity(TSVector velocity);
  /// True while the simulation has put the body to sleep.
  bool isResting() const;
  void setResting(bool resting);
  /// True while the body is simulated and touches nothing that holds it up: no static body
  /// (a wall or floor) and no body whose centre lies half this body's height or more below.
  bool isInFlight() const;

  /// The node that holds this body, or null.
  std::shared_ptr<TSNode> node() const;

  struct Impl;
  /// Engine internals.
  Impl& impl() const { return *impl_; }

 private:
  TSPhysicsBody();
  std::unique_ptr<Impl> impl_;
};

/// Two bodies that began to touch in the last physics step.
struct TSPhysicsContact {
  std::shared_ptr<TSPhysicsBody> bodyA;
  std::shared_ptr<TSPhysicsBody> bodyB;
  /// The normal impulse of the first step of the contact, in kg x points per second.
  float collisionImpulse = 0;
};

/// Told about new contacts after each physics step, on the main thread.
class TSPhysicsContactDelegate {
 public:
  virtual ~TSPhysicsContactDelegate() = default;
  virtual void didBeginContact(const TSPhysicsContact& contact) = 0;
};

/// The world of a scene: gravity, speed and the contact delegate; it steps its bodies.
class TSPhysicsWorld {
 public:
  TSPhysicsWorld();
  ~TSPhysicsWorld();
  TSPhysicsWorld(const TSPhysicsWorld&) = delete;
  TSPhysicsWorld& operator=(const TSPhysicsWorld&) = delete;

  /// Gravity in m/s²; (0, -9.8) by default.
  TSVector gravity() const;
  void setGravity(TSVector gravity);
  /// Rate of simulated time: 1 normal, 0 frozen (bodies keep their velocities).
  float speed() const { return speed_; }
  void setSpeed(float speed) { speed_ = speed; }
  /// The delegate (not owned; the scene that owns the world usually is it), or null.
  TSPhysicsContactDelegate* contactDelegate() const { return contactDelegate_; }
  void setContactDelegate(TSPhysicsContactDelegate* delegate) { contactDelegate_ = delegate; }

  /// Engine internals: advances the world by a frame of dt seconds (of which at most 1/15 s is
  /// simulated: a longer stall is dropped, not caught up), moves the nodes after their bodies and
  /// reports the contacts that began.
  void simulate(double dt, TSScene& scene);
  /// Engine internals: a body joins the world (its node is in the scene).
  void addBody(TSPhysicsBody& body, TSScene& scene);
  /// Engine internals: a body leaves the world.
  void removeBody(TSPhysicsBody& body);
  /// Engine internals: the body's node moved; teleports the body there.
  void moveBodyToNode(TSPhysicsBody& body, TSScene& scene);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  float speed_ = 1;
  TSPhysicsContactDelegate* contactDelegate_ = nullptr;
};
