// Physics bodies: their shapes and settings, kept in step with the simulated body.
#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/physics_internal.h"

namespace {
// Keeps each body's settings in its Impl, so they can be set before a simulated Box2D body exists
// and outlive it. Setters store the value first and then push it to the simulated body if there is
// one; the bit masks are just stored. Velocity and sleep go the other way: while a dynamic body is
// simulated, the getters read Box2D, and the stored values may be stale. Points become metres at
// this boundary, 150 to one.
constexpr float kDefaultDensity = 1.0f;  // kilograms per square metre

// Box2D aborts on negative or non-finite settings; such values become 0.
float nonNegative(float value) {
  return std::isfinite(value) && value > 0 ? value : 0;
}
float finiteOrZero(float value) {
  return std::isfinite(value) ? value : 0;
}
}  // namespace

float TSPhysicsBody::Impl::area() const {
  if (shape != Shape::rectangle) return 0;
  return (size.width / kTSPointsPerMetre) * (size.height / kTSPointsPerMetre);
}

// A 60-point side gives 0.2 m less the skin, 0.19125 m with Box2D's default slop of 0.005 m. The
// floor of one slop keeps a tiny or zero-sized body from becoming a degenerate or inverted box.
b2Vec2 TSPhysicsBody::Impl::boxHalfExtents() const {
  return {std::max(size.width / 2 / kTSPointsPerMetre - kTSBodySkin, b2_linearSlop),
          std::max(size.height / 2 / kTSPointsPerMetre - kTSBodySkin, b2_linearSlop)};
}

float TSPhysicsBody::Impl::density() const {
  // The simulated box is smaller than the body's size by its skin; its density makes up for that
  // so the simulation moves the body with the mass the game gave it.
  if (shape != Shape::rectangle || area() <= 0) return 0;
  b2Vec2 half = boxHalfExtents();
  // Four times the product of the half extents is the full box area. A 60 by 60 point body of 0.16
  // kg gets 0.16 / 0.1463, about 1.094 kg per square metre.
  return mass / (4 * half.x * half.y);
}

// Looks at this body's collision mask alone, so the answer can differ when the two bodies swap
// roles.
bool TSPhysicsBody::Impl::isPushedBy(const Impl& other) const {
  return dynamic && shape == Shape::rectangle && (collision & other.category) != 0;
}

void TSPhysicsBody::Impl::applyFixtureSettings() {
  if (!body) return;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    f->SetFriction(friction);
    f->SetRestitution(restitution);
    if (shape == Shape::rectangle) f->SetDensity(density());
  }
  body->SetLinearDamping(linearDamping);
  body->SetAngularDamping(angularDamping);
  body->SetFixedRotation(!allowsRotation);
  // SetDensity leaves the body's mass unchanged until the mass data is recomputed, so this follows
  // the fixture loop.
  body->ResetMassData();
}

TSPhysicsBody::TSPhysicsBody() : impl_(std::make_unique<Impl>()) {}

TSPhysicsBody::~TSPhysicsBody() {
  if (impl_->world) {
    // Only reached if the node went away without leaving the world first.
    impl_->world->world.DestroyBody(impl_->body);
    // The world's list holds raw pointers; an entry left behind would dangle once impl_ is freed.
    std::erase(impl_->world->bodies, impl_.get());
  }
}

std::shared_ptr<TSPhysicsBody> TSPhysicsBody::bodyWithRectangleOfSize(TSSize size) {
  auto body = std::shared_ptr<TSPhysicsBody>(new TSPhysicsBody());
  body->impl_->shape = Impl::Shape::rectangle;
  body->impl_->size = {nonNegative(size.width), nonNegative(size.height)};
  // Needs shape and size set first, since area() reads both: 150 by 75 points is 1 by 0.5 m, hence
  // 0.5 kg.
  body->impl_->mass = kDefaultDensity * body->impl_->area();
  return body;
}

std::shared_ptr<TSPhysicsBody> TSPhysicsBody::bodyWithEdgeLoopFromRect(TSRect rect) {
  auto body = std::shared_ptr<TSPhysicsBody>(new TSPhysicsBody());
  body->impl_->shape = Impl::Shape::edgeLoop;
  body->impl_->rect = rect;
  // An edge loop stays static with zero mass, because setIsDynamic and setMass both ignore it.
  body->impl_->dynamic = false;
  return body;
}

std::shared_ptr<TSPhysicsBody> TSPhysicsBody::copy() const {
  auto body = std::shared_ptr<TSPhysicsBody>(new TSPhysicsBody());
  Impl& to = *body->impl_;
  to = *impl_;
  // The struct copy brought over the stored velocity and rest flag; these take the live values
  // instead.
  to.velocity = velocity();
  to.resting = isResting();
  to.owner = nullptr;
  // Without clearing these links, destroying the copy would destroy the original's simulated body.
  to.body = nullptr;
  to.world = nullptr;
  return body;
}

uint32_t TSPhysicsBody::categoryBitMask() const {
  return impl_->category;
}
void TSPhysicsBody::setCategoryBitMask(uint32_t mask) {
  impl_->category = mask;
}
uint32_t TSPhysicsBody::collisionBitMask() const {
  return impl_->collision;
}
void TSPhysicsBody::setCollisionBitMask(uint32_t mask) {
  impl_->collision = mask;
}
uint32_t TSPhysicsBody::contactTestBitMask() const {
  return impl_->contactTest;
}
void TSPhysicsBody::setContactTestBitMask(uint32_t mask) {
  impl_->contactTest = mask;
}

float TSPhysicsBody::mass() const {
  return impl_->mass;
}
void TSPhysicsBody::setMass(float mass) {
  // Invalid masses are ignored and the old one kept, unlike friction or damping, where they become
  // 0.
  if (impl_->shape != Impl::Shape::rectangle || !std::isfinite(mass) || mass < 0) return;
  impl_->mass = mass;
  impl_->applyFixtureSettings();
}

float TSPhysicsBody::friction() const {
  return impl_->friction;
}
void TSPhysicsBody::setFriction(float friction) {
  impl_->friction = nonNegative(friction);
  impl_->applyFixtureSettings();
}

float TSPhysicsBody::restitution() const {
  return impl_->restitution;
}
void TSPhysicsBody::setRestitution(float restitution) {
  impl_->restitution = nonNegative(restitution);
  impl_->applyFixtureSettings();
}

float TSPhysicsBody::linearDamping() const {
  return impl_->linearDamping;
}
void TSPhysicsBody::setLinearDamping(float damping) {
  impl_->linearDamping = nonNegative(damping);
  if (impl_->body) impl_->body->SetLinearDamping(impl_->linearDamping);
}

float TSPhysicsBody::angularDamping() const {
  return impl_->angularDamping;
}
void TSPhysicsBody::setAngularDamping(float damping) {
  impl_->angularDamping = nonNegative(damping);
  if (impl_->body) impl_->body->SetAngularDamping(impl_->angularDamping);
}

bool TSPhysicsBody::allowsRotation() const {
  return impl_->allowsRotation;
}
void TSPhysicsBody::setAllowsRotation(bool allows) {
  impl_->allowsRotation = allows;
  if (impl_->body) impl_->body->SetFixedRotation(!allows);
}

bool TSPhysicsBody::isDynamic() const {
  return impl_->dynamic;
}
void TSPhysicsBody::setIsDynamic(bool dynamic) {
  if (impl_->shape == Impl::Shape::edgeLoop) return;  // edges never move
  if (impl_->dynamic == dynamic) return;
  impl_->dynamic = dynamic;
  if (!impl_->body) return;
  // Box2D zeroes the velocity of a body turned static, so velocity() then reads zero while it is
  // simulated.
  impl_->body->SetType(dynamic ? b2_dynamicBody : b2_staticBody);
  impl_->applyFixtureSettings();
  if (dynamic) impl_->body->SetAwake(true);
}

TSVector TSPhysicsBody::velocity() const {
  if (!impl_->body) return impl_->velocity;
  b2Vec2 v = impl_->body->GetLinearVelocity();
  return {v.x * kTSPointsPerMetre, v.y * kTSPointsPerMetre};
}

void TSPhysicsBody::setVelocity(TSVector velocity) {
  velocity = {finiteOrZero(velocity.dx), finiteOrZero(velocity.dy)};
  impl_->velocity = velocity;
  if (!impl_->body) return;
  impl_->body->SetLinearVelocity(
      {velocity.dx / kTSPointsPerMetre, velocity.dy / kTSPointsPerMetre});
  if (velocity.dx != 0 || velocity.dy != 0) impl_->body->SetAwake(true);
}

bool TSPhysicsBody::isResting() const {
  // Static and unsimulated bodies report the flag last stored, as their Box2D sleep state is not
  // consulted.
  if (!impl_->body || !impl_->dynamic) return impl_->resting;
  return !impl_->body->IsAwake();
}

void TSPhysicsBody::setResting(bool resting) {
  impl_->resting = resting;
  // Putting a Box2D body to sleep also clears its velocity.
  if (impl_->body && impl_->dynamic) impl_->body->SetAwake(!resting);
}

bool TSPhysicsBody::isInFlight() const {
  const b2Body* body = impl_->body;
  if (!body || !impl_->dynamic) return false;
  // Height of the body's unrotated bottom edge, from the full size without the skin. At y = 2 m
  // and 60 points high it is 1.8 m, so a touching dynamic body centred at 1.8 m or lower counts as
  // support, and one beside it at 1.9 m does not.
  const float lowest = body->GetPosition().y - 0.5f * impl_->size.height / kTSPointsPerMetre;
  for (const b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
    // Box2D also lists contacts whose bounding boxes merely overlap.
    if (!edge->contact->IsTouching()) continue;
    const b2Body* other = edge->other;
    if (other->GetType() != b2_dynamicBody || other->GetPosition().y <= lowest) return false;
  }
  return true;
}

std::shared_ptr<TSNode> TSPhysicsBody::node() const {
  return TSNode::sharedPointerTo(impl_->owner);
}
