// Engine internals: what a physics body and the world keep, shared by physics_body.cpp and
// physics_world.cpp (and node.cpp for ownership). Public headers never include it, so the game
// never sees the rigid-body library.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/physics.h"

// Box2D keeps touching shapes a skin apart: their radius, less an overlap between 0 and the slop
// (nearer the slop under load). Boxes are made that much smaller, and edges moved that much
// outwards, so bodies rest at their sizes, within half a point per contact.
inline constexpr float kTSBodySkin = b2_polygonRadius - 0.25f * b2_linearSlop;

// Twelve-high stacks of the game's bodies, on phones and tablets, settle within a few per cent
// of a slot and fall asleep in under two seconds with these (see the stack tests); coarser steps
// let heavy stacks sink into each other.
inline constexpr double kTSPhysicsSubStep = 1.0 / 240.0;
inline constexpr int kTSMaxPhysicsSubStepsPerFrame = 16;
inline constexpr int kTSVelocityIterations = 10;
inline constexpr int kTSPositionIterations = 8;

/// A body's settings and, while its node is in a scene, its simulated counterpart.
struct TSPhysicsBody::Impl {
  enum class Shape { rectangle, edgeLoop };
  Shape shape = Shape::rectangle;
  TSSize size;  // rectangle
  TSRect rect;  // edge loop, in the node's space

  uint32_t category = 0xFFFFFFFF;
  uint32_t collision = 0xFFFFFFFF;
  uint32_t contactTest = 0;
  float mass = 0;
  float friction = 0.2f;
  float restitution = 0.2f;
  float linearDamping = 0.1f;
  float angularDamping = 0.1f;
  bool allowsRotation = true;
  bool dynamic = true;
  TSVector velocity;  // kept while the body is not simulated
  bool resting = false;

  TSNode* owner = nullptr;
  b2Body* body = nullptr;
  TSPhysicsWorld::Impl* world = nullptr;
  bool awakeAtLastSync = true;

  void setOwner(TSNode* node) { owner = node; }
  bool inWorld() const { return body != nullptr; }
  /// Area in square metres (0 for an edge loop).
  float area() const;
  /// Half width and half height in metres of the simulated box, skin taken off.
  b2Vec2 boxHalfExtents() const;
  /// Density that gives the simulated box the body's mass.
  float density() const;
  /// True when this body is moved by `other` on contact.
  bool isPushedBy(const Impl& other) const;
  /// Pushes the settings into the simulated body, if there is one.
  void applyFixtureSettings();
};

/// The simulated world and the contact bookkeeping of a step.
struct TSPhysicsWorld::Impl : public b2ContactFilter, public b2ContactListener {
  Impl();
  ~Impl() override;

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

  /// A contact begun in the current sub-step, with the normal impulse gathered so far.
  struct Begun {
    b2Contact* contact;  // null once the contact has ended
    TSPhysicsBody::Impl* a;
    TSPhysicsBody::Impl* b;
    float impulse;
  };

  b2World world;
  std::vector<TSPhysicsBody::Impl*> bodies;
  std::vector<Begun> begun;
  std::vector<TSPhysicsContact> toDeliver;
  std::vector<TSPhysicsContact> delivering;
  double accumulator = 0;
};
