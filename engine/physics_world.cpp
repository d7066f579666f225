// The physics world: bodies joining and leaving, the fixed sub-steps of a frame, the contact
// filter and the contact reports. One frame of physics, top to bottom, is `simulate`.
#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/physics_internal.h"
#include "engine/scene.h"

namespace {

constexpr double kStepEpsilon = 1e-9;

b2Vec2 toMetres(TSPoint p) {
  return {p.x / kTSPointsPerMetre, p.y / kTSPointsPerMetre};
}
TSPoint toPoints(b2Vec2 v) {
  return {v.x * kTSPointsPerMetre, v.y * kTSPointsPerMetre};
}

TSPhysicsBody::Impl* bodyOf(b2Fixture* fixture) {
  // Box2D keeps a body's user data as an integer; it holds the pointer given at creation.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<TSPhysicsBody::Impl*>(fixture->GetBody()->GetUserData().pointer);
}

bool collides(const TSPhysicsBody::Impl& a, const TSPhysicsBody::Impl& b) {
  return a.isPushedBy(b) || b.isPushedBy(a);
}

bool reportsContact(const TSPhysicsBody::Impl& a, const TSPhysicsBody::Impl& b) {
  return (a.contactTest & b.category) != 0 || (b.contactTest & a.category) != 0;
}

// Box2D's one-sided edges push along their right-hand normal, so a loop that keeps bodies
// inside runs clockwise.
std::vector<b2Vec2> inwardLoop(TSRect r) {
  b2Vec2 low = toMetres(r.origin);
  b2Vec2 high = toMetres({r.origin.x + r.size.width, r.origin.y + r.size.height});
  low -= b2Vec2(kTSBodySkin, kTSBodySkin);
  high += b2Vec2(kTSBodySkin, kTSBodySkin);
  return {low, {low.x, high.y}, high, {high.x, low.y}};
}

TSPoint scenePositionOf(const TSNode& node, TSScene& scene) {
  TSNode* parent = node.parentNode();
  if (!parent || parent == &scene) return node.position();
  return parent->convertPointToNode(node.position(), scene);
}

// Box2D aborts on non-finite positions and angles.
bool isFinite(b2Vec2 v, float angle) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(angle);
}

// A loop needs finite corners, apart by more than Box2D's slop.
bool isLoopTooSmall(TSRect r) {
  return !(std::isfinite(r.origin.x) && std::isfinite(r.origin.y) &&
           std::fabs(r.size.width) / kTSPointsPerMetre > 2 * b2_linearSlop &&
           std::fabs(r.size.height) / kTSPointsPerMetre > 2 * b2_linearSlop);
}

}  // namespace

// Contact filtering and bookkeeping.

TSPhysicsWorld::Impl::Impl() : world(b2Vec2(0, -9.8f)) {
  world.SetContactFilter(this);
  world.SetContactListener(this);
}

TSPhysicsWorld::Impl::~Impl() {
  // Bodies whose nodes outlive the scene keep what the simulation gave them.
  for (auto* body : bodies) {
    b2Vec2 v = body->body->GetLinearVelocity();
    body->velocity = {v.x * kTSPointsPerMetre, v.y * kTSPointsPerMetre};
    if (body->dynamic) body->resting = !body->body->IsAwake();
    body->body = nullptr;
    body->world = nullptr;
  }
}

bool TSPhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const auto& a = *bodyOf(fa);
  const auto& b = *bodyOf(fb);
  return collides(a, b) || reportsContact(a, b);
}

void TSPhysicsWorld::Impl::BeginContact(b2Contact* contact) {
  auto* a = bodyOf(contact->GetFixtureA());
  auto* b = bodyOf(contact->GetFixtureB());
  if (reportsContact(*a, *b)) begun.push_back({contact, a, b, 0});
}

void TSPhysicsWorld::Impl::EndContact(b2Contact* contact) {
  for (auto& entry : begun) {
    if (entry.contact == contact) entry.contact = nullptr;
  }
}

void TSPhysicsWorld::Impl::PreSolve(b2Contact* contact, const b2Manifold*) {
  // Touching bodies that only report their contact pass through each other.
  if (!collides(*bodyOf(contact->GetFixtureA()), *bodyOf(contact->GetFixtureB()))) {
    contact->SetEnabled(false);
  }
}

void TSPhysicsWorld::Impl::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  for (auto& entry : begun) {
    if (entry.contact != contact) continue;
    for (int i = 0; i < impulse->count; ++i) entry.impulse += impulse->normalImpulses[i];
  }
}

// The world.

TSPhysicsWorld::TSPhysicsWorld() : impl_(std::make_unique<Impl>()) {}

TSPhysicsWorld::~TSPhysicsWorld() = default;

TSVector TSPhysicsWorld::gravity() const {
  b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void TSPhysicsWorld::setGravity(TSVector gravity) {
  if (!std::isfinite(gravity.dx) || !std::isfinite(gravity.dy)) return;
  impl_->world.SetGravity({gravity.dx, gravity.dy});
}

void TSPhysicsWorld::addBody(TSPhysicsBody& handle, TSScene& scene) {
  auto& body = handle.impl();
  if (body.world == impl_.get() || !body.owner) return;
  if (body.world) body.world->world.DestroyBody(body.body), std::erase(body.world->bodies, &body);

  b2BodyDef def;
  def.type = body.dynamic ? b2_dynamicBody : b2_staticBody;
  def.position = toMetres(scenePositionOf(*body.owner, scene));
  def.angle = body.owner->zRotation();
  if (!isFinite(def.position, def.angle)) def.position.SetZero(), def.angle = 0;
  def.linearVelocity = {body.velocity.dx / kTSPointsPerMetre, body.velocity.dy / kTSPointsPerMetre};
  def.awake = !body.resting;
  def.fixedRotation = !body.allowsRotation;
  def.linearDamping = body.linearDamping;
  def.angularDamping = body.angularDamping;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&body);
  b2Body* simulated = impl_->world.CreateBody(&def);

  b2FixtureDef fixture;
  fixture.friction = body.friction;
  fixture.restitution = body.restitution;
  fixture.density = body.density();
  b2PolygonShape box;
  b2ChainShape loop;
  if (body.shape == TSPhysicsBody::Impl::Shape::rectangle) {
    b2Vec2 half = body.boxHalfExtents();
    box.SetAsBox(half.x, half.y);
    fixture.shape = &box;
  } else if (!isLoopTooSmall(body.rect)) {
    auto vertices = inwardLoop(body.rect);
    loop.CreateLoop(vertices.data(), static_cast<int32>(vertices.size()));
    fixture.shape = &loop;
  }
  if (fixture.shape) simulated->CreateFixture(&fixture);

  body.body = simulated;
  body.world = impl_.get();
  body.awakeAtLastSync = true;
  impl_->bodies.push_back(&body);
}

void TSPhysicsWorld::removeBody(TSPhysicsBody& handle) {
  auto& body = handle.impl();
  if (body.world != impl_.get()) return;
  body.velocity = handle.velocity();
  body.resting = handle.isResting();
  std::erase_if(impl_->begun, [&](const Impl::Begun& e) { return e.a == &body || e.b == &body; });
  impl_->world.DestroyBody(body.body);
  std::erase(impl_->bodies, &body);
  body.body = nullptr;
  body.world = nullptr;
}

void TSPhysicsWorld::moveBodyToNode(TSPhysicsBody& handle, TSScene& scene) {
  auto& body = handle.impl();
  if (body.world != impl_.get() || !body.owner) return;
  b2Vec2 target = toMetres(scenePositionOf(*body.owner, scene));
  float angle = body.owner->zRotation();
  if (!isFinite(target, angle)) return;
  // Setting a node where it already is must not wake its body: a sleeping stack stays asleep.
  if ((target - body.body->GetPosition()).LengthSquared() < 1e-12f &&
      angle == body.body->GetAngle()) {
    return;
  }
  body.body->SetTransform(target, angle);
  if (body.dynamic) body.body->SetAwake(true);
}

void TSPhysicsWorld::simulate(double dt, TSScene& scene) {
  // Speed 0 does not step at all: even a zero step would run the contact callbacks.
  if (speed_ <= 0 || dt <= 0) return;
  impl_->accumulator += dt * speed_;
  int steps = 0;
  while (impl_->accumulator >= kTSPhysicsSubStep - kStepEpsilon &&
         steps < kTSMaxPhysicsSubStepsPerFrame) {
    impl_->world.Step(static_cast<float>(kTSPhysicsSubStep), kTSVelocityIterations,
                      kTSPositionIterations);
    impl_->accumulator -= kTSPhysicsSubStep;
    ++steps;
    for (const auto& entry : impl_->begun) {
      auto a = entry.a->owner ? entry.a->owner->physicsBody() : nullptr;
      auto b = entry.b->owner ? entry.b->owner->physicsBody() : nullptr;
      if (a && b) impl_->toDeliver.push_back({a, b, entry.impulse * kTSPointsPerMetre});
    }
    impl_->begun.clear();
  }
  // A long stall is dropped rather than caught up: the world slows down instead of freezing.
  impl_->accumulator = std::clamp(impl_->accumulator, 0.0, kTSPhysicsSubStep);
  if (steps == 0) return;

  // Nodes follow their bodies; a body that fell asleep in this frame moves its node once more.
  for (auto* body : impl_->bodies) {
    if (!body->dynamic || !body->owner) continue;
    bool awake = body->body->IsAwake();
    if (!awake && !body->awakeAtLastSync) continue;
    body->awakeAtLastSync = awake;
    TSNode& node = *body->owner;
    TSPoint at = toPoints(body->body->GetPosition());
    TSNode* parent = node.parentNode();
    if (parent && parent != &scene) at = parent->convertPointFromNode(at, scene);
    node.setPositionFromPhysics(at);
    if (body->allowsRotation) node.setZRotation(body->body->GetAngle());
  }

  // Delivered from a second buffer (both keep their room between frames): the delegate may
  // change the world, but not this list.
  std::swap(impl_->toDeliver, impl_->delivering);
  if (contactDelegate_) {
    for (const auto& contact : impl_->delivering) contactDelegate_->didBeginContact(contact);
  }
  impl_->delivering.clear();
}

// Box2D's step timers. The library reads the clock a dozen times a step to fill a profile that
// the game never reads; in autoplayed games those reads were a sixth of all the time spent. Its
// calls into b2Timer go through the dynamic linker, so these definitions take the place of the
// library's and the profile simply stays at zero. Simulation results do not depend on it.

b2Timer::b2Timer() = default;

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
  return 0;
}
