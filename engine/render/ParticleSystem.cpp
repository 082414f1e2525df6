/*
 * Simulates one particle emitter: a playing state, a clock running through cycles of main.duration
 * and a list of live particles. LateUpdate passes the frame's time to Step, which moves and
 * expires particles first and emits afterwards, so a newborn isn't aged in the step that made it.
 * The control methods change the state, for child systems too when asked, and Finish carries out
 * the stop action once the particles are gone. Emission and motion draw their random numbers from
 * one stream per system, so with a fixed seed, adding or reordering NextRandom calls changes the
 * whole effect.
 */
#include "engine/render/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// A cycle shorter than this would make one long frame loop many times over.
constexpr float kMinDuration = 0.05f;
// Without a floor, an endlessly repeating burst with interval 0 would stay at the same time and
// never leave its loop.
constexpr float kMinBurstInterval = 0.001f;
constexpr float kSimulateStep = 1.0f / 50.0f;

// Lets callers skip the draw for settings that ignore it, so those don't advance the stream.
bool NeedsRandom(const MinMaxCurve& c) {
  return c.mode == MinMaxCurveMode::TwoConstants || c.mode == MinMaxCurveMode::TwoCurves;
}

}  // namespace

// ---------------------------------------------------------------- random stream

void ParticleSystem::SeedStream(uint32_t seed) { stream_ = 0x2545F4914F6CDD1Dull ^ (uint64_t(seed) << 1); }

float ParticleSystem::NextRandom() {
  // splitmix64: small state, good spread, integer-only so it repeats on every platform.
  uint64_t z = (stream_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
  // rounds up to 1.
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);  // [0, 1)
}

// ---------------------------------------------------------------- lifecycle

ParticleSystemRenderer* ParticleSystem::renderer() {
  if (auto* r = GetComponent<ParticleSystemRenderer>()) return r;
  return gameObject().AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Awake() {
  renderer();
  SeedStream(useAutoRandomSeed ? static_cast<uint32_t>(Random::Range(0, 0x7FFFFFFF)) : randomSeed);
}

// startedOnce_ may already be set by a control call made before the first frame; that call then
// wins over playOnAwake.
void ParticleSystem::Start() {
  if (startedOnce_) return;
  startedOnce_ = true;
  if (main.playOnAwake && isStopped() && particles_.empty()) PlaySelf();
}

void ParticleSystem::OnEnable() {
  // Until startedOnce_ is set, playing is left to Start; later enables start the system here.
  if (startedOnce_ && main.playOnAwake) PlaySelf();
}

void ParticleSystem::LateUpdate() {
  const TimeState& t = world().time();
  // A negative speed becomes 0, which Step ignores, so time never runs backwards.
  Step((main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * std::max(0.0f, main.simulationSpeed));
}

std::vector<ParticleSystem*> ParticleSystem::Children() {
  auto all = gameObject().GetComponentsInChildren<ParticleSystem>(true);
  // Callers handle this system themselves, so leaving it in would treat it twice.
  std::erase(all, this);
  return all;
}

// ---------------------------------------------------------------- control

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  if (withChildren)
    for (auto* c : Children()) c->PlaySelf();
}

void ParticleSystem::PlaySelf() {
  // Anything done to the system before its first frame replaces play-on-awake.
  startedOnce_ = startedOnce_ || !started();
  // Resuming keeps the clock, the random stream and the particles; only a stopped system goes
  // through Restart.
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  if (state_ == State::Playing) return;
  Restart();
}

// Resets the clock and emission but leaves living particles alone, so those from an earlier run
// age on beside the new ones. Clearing finishPending_ drops a stop action still waiting for them.
// Seeding comes first because the start delay may already draw from the stream.
void ParticleSystem::Restart() {
  if (!useAutoRandomSeed) SeedStream(randomSeed);
  state_ = State::Playing;
  emitting_ = true;
  finishPending_ = false;
  systemTime_ = 0;
  rateAccumulator_ = 0;
  burstCycles_.assign(emission.bursts.size(), 0);
  delayLeft_ = std::max(0.0f, main.startDelay.Evaluate(0, NeedsRandom(main.startDelay) ? NextRandom() : 1));
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  StopSelf(behavior);
  if (withChildren)
    for (auto* c : Children()) c->StopSelf(behavior);
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
  startedOnce_ = startedOnce_ || !started();
  bool wasRunning = state_ != State::Stopped;
  state_ = State::Stopped;
  emitting_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
  // A second stop doesn't finish again, but a finish still pending from the first stays set, and
  // Step carries it out once the list is empty.
  if (!wasRunning) return;
  if (particles_.empty())
    Finish();
  else
    finishPending_ = true;
}

void ParticleSystem::Pause(bool withChildren) {
  auto pause = [](ParticleSystem* s) {
    s->startedOnce_ = s->startedOnce_ || !s->started();
    // A stopped system with living particles is paused too, which freezes them. Play then resumes
    // it with emitting_ still false, so they die out without successors.
    if (s->state_ == State::Playing || !s->particles_.empty()) s->state_ = State::Paused;
  };
  pause(this);
  if (withChildren)
    for (auto* c : Children()) pause(c);
}

void ParticleSystem::Clear(bool withChildren) {
  particles_.clear();
  if (withChildren)
    for (auto* c : Children()) c->particles_.clear();
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  std::vector<ParticleSystem*> systems{this};
  if (withChildren)
    for (auto* c : Children()) systems.push_back(c);
  for (ParticleSystem* s : systems) {
    s->startedOnce_ = true;
    if (restart) {
      s->particles_.clear();
      s->state_ = State::Stopped;
      s->Restart();
    } else if (s->state_ == State::Paused) {
      // Step ignores a paused system, so it has to be playing for the time to count.
      s->state_ = State::Playing;
    }
    // An infinite time would never run out in the loop below, so it counts as 0, as does NaN.
    float left = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    while (left > 0) {
      // A time of 0.05 runs as steps of 0.02, 0.02 and about 0.01, so the result doesn't hang on
      // one coarse step.
      float dt = std::min(left, kSimulateStep);
      s->Step(dt);
      left -= dt;
    }
    // Left paused so that LateUpdate doesn't move it on from the simulated moment; Play continues
    // from there.
    if (s->state_ == State::Playing || !s->particles_.empty()) s->state_ = State::Paused;
  }
}

void ParticleSystem::Finish() {
  // Cleared before the action, so a later Step doesn't run it a second time.
  finishPending_ = false;
  switch (main.stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: gameObject().SetActive(false); break;
    case ParticleSystemStopAction::Destroy: world().Destroy(&gameObject()); break;
    case ParticleSystemStopAction::Callback: gameObject().SendMessage("OnParticleSystemStopped"); break;
  }
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::Step(float dt) {
  if (state_ == State::Paused || !(dt > 0)) return;
  if (!particles_.empty()) UpdateParticles(dt);
  if (state_ == State::Playing) {
    UpdateEmission(dt);
    // After its last cycle a system that doesn't loop stays playing until its final particle dies,
    // and only then finishes.
    if (!emitting_ && particles_.empty()) {
      state_ = State::Stopped;
      Finish();
      return;
    }
  }
  // Serves systems stopped by StopSelf while particles were still alive.
  if (finishPending_ && particles_.empty()) Finish();
}

// Turns a direction between world and object axes by rotation alone; position and scale are left
// out, so this doesn't suit points.
Vector2 ParticleSystem::ToSimulationSpace(Vector2 v, ParticleSystemSimulationSpace space) const {
  if (space == main.simulationSpace) return v;
  float rot = transform().rotation();
  return space == ParticleSystemSimulationSpace::World ? math::Rotate(v, -rot) : math::Rotate(v, rot);
}

void ParticleSystem::UpdateParticles(float dt) {
  Vector2 gravity = ToSimulationSpace({0, -kGravity * main.gravityModifier}, ParticleSystemSimulationSpace::World);
  // Survivors are moved down over the expired in one pass. out never passes i, so no unread
  // particle is overwritten, and their order is kept.
  size_t out = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    float t = p.NormalizedAge();
    Vector2 accel = gravity;
    if (forceOverLifetime.enabled) {
      // Randomized force draws anew each step and jitters; otherwise the particle keeps the pick
      // it got at birth. Either way, both axes share one number.
      float r = forceOverLifetime.randomized ? NextRandom() : p.random[2];
      accel += ToSimulationSpace({forceOverLifetime.x.Evaluate(t, r), forceOverLifetime.y.Evaluate(t, r)},
                                 forceOverLifetime.space);
    }
    p.velocity += accel * dt;
    // Forces build up in p.velocity, while velocity over lifetime goes into this copy and so acts
    // for this step only instead of piling up.
    Vector2 v = p.velocity;
    if (velocityOverLifetime.enabled) {
      v += ToSimulationSpace({velocityOverLifetime.x.Evaluate(t, p.random[0]),
                              velocityOverLifetime.y.Evaluate(t, p.random[1])},
                             velocityOverLifetime.space);
      // Scales the whole motion, start speed and gathered forces included.
      v *= velocityOverLifetime.speedModifier;
    }
    p.position.x += v.x * dt;
    p.position.y += v.y * dt;
    if (rotationOverLifetime.enabled) p.rotation += rotationOverLifetime.z.Evaluate(t, p.random[3]) * dt;
    particles_[out++] = p;
  }
  particles_.resize(out);
}

void ParticleSystem::UpdateEmission(float dt) {
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Time left after the delay still counts: with 0.01 left and a step of 0.03, emission runs for
    // 0.02.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  const float duration = std::max(main.duration, kMinDuration);
  // Bursts can be added or removed while playing; new ones start with no cycles done.
  if (burstCycles_.size() != emission.bursts.size()) burstCycles_.resize(emission.bursts.size(), 0);
  float remaining = dt;
  while (remaining > 0 && emitting_) {
    // Steps are cut at the cycle's end: with duration 1, clock 0.9 and 0.3 to go, 0.1 finishes
    // this cycle and 0.2 opens the next.
    float step = std::min(remaining, duration - systemTime_);
    float t1 = systemTime_ + step;
    float norm = systemTime_ / duration;
    if (emission.enabled) {
      float r = NeedsRandom(emission.rateOverTime) ? NextRandom() : 1;
      float rate = std::max(0.0f, emission.rateOverTime.Evaluate(norm, r) * emission.rateOverTimeMultiplier);
      rateAccumulator_ += rate * step;
      int n = static_cast<int>(rateAccumulator_);
      // The fraction carries over: a rate of 10 with steps of 0.02 adds 0.2 each time, about one
      // particle every fifth step.
      rateAccumulator_ -= n;
      for (int k = 0; k < n; ++k) EmitOne(norm);
      for (size_t b = 0; b < emission.bursts.size(); ++b) {
        const Burst& burst = emission.bursts[b];
        float interval = std::max(burst.repeatInterval, kMinBurstInterval);
        while (true) {
          int done = burstCycles_[b];
          if (burst.cycleCount > 0 && done >= burst.cycleCount) break;
          // A burst at 0.1 with interval 0.25 and 3 cycles fires at 0.1, 0.35 and 0.6. A
          // cycleCount of 0 or less repeats until the duration ends.
          float at = burst.time + done * interval;
          if (at > t1 || at >= duration) break;
          // Counted before the chance is tried, or a failed burst would roll again at once until
          // it succeeded.
          burstCycles_[b] = done + 1;
          if (burst.probability < 1 && NextRandom() >= burst.probability) continue;
          float c = burst.count.Evaluate(norm, NeedsRandom(burst.count) ? NextRandom() : 1);
          int count = static_cast<int>(std::lround(std::max(0.0f, c)));
          for (int k = 0; k < count; ++k) EmitOne(norm);
        }
      }
    }
    systemTime_ = t1;
    remaining -= step;
    if (systemTime_ >= duration) {
      if (main.loop) {
        systemTime_ = 0;
        // Every new cycle may fire its bursts again.
        std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
      } else {
        systemTime_ = duration;
        emitting_ = false;
      }
    }
  }
}

// Works in any state and with emission disabled; maxParticles still limits it.
void ParticleSystem::Emit(int count) {
  float duration = std::max(main.duration, kMinDuration);
  for (int i = 0; i < count; ++i) EmitOne(systemTime_ / duration);
}

void ParticleSystem::EmitOne(float norm) {
  // At the limit the new particle is dropped and no old one makes way for it.
  if (static_cast<int>(particles_.size()) >= std::max(0, main.maxParticles)) return;
  auto pick = [&](const MinMaxCurve& c) { return c.Evaluate(norm, NeedsRandom(c) ? NextRandom() : 1); };
  Particle p;
  p.lifetime = pick(main.startLifetime);
  if (!(p.lifetime > 0)) return;
  float speed = pick(main.startSpeed);
  p.startSize = std::max(0.0f, pick(main.startSize));
  p.rotation = pick(main.startRotation);
  bool colorRandom =
      main.startColor.mode == MinMaxGradientMode::TwoColors || main.startColor.mode == MinMaxGradientMode::TwoGradients;
  p.startColor = main.startColor.Evaluate(norm, colorRandom ? NextRandom() : 1);

  Vector2 pos{}, dir{0, 1};
  if (shape.enabled) {
    float thickness = math::Clamp01(shape.radiusThickness);
    switch (shape.shapeType) {
      case ParticleSystemShapeType::Circle: {
        float theta = shape.arc * NextRandom() * kDeg2Rad;
        float inner = (1 - thickness) * (1 - thickness);
        // The square root spreads particles evenly over the area: radius 2 with full thickness and
        // a draw of 0.25 gives r = 1, as a quarter of the disc lies within half its radius.
        // Thickness 0 makes inner 1 and puts them all on the rim.
        float r = shape.radius * std::sqrt(inner + (1 - inner) * NextRandom());
        dir = {std::cos(theta), std::sin(theta)};
        pos = dir * r;
        break;
      }
      case ParticleSystemShapeType::Cone: {
        float u = NextRandom() * 2 - 1;
        float reach = shape.radius * ((1 - thickness) + thickness * NextRandom());
        pos = {u * reach, 0};
        // The same u sets place and lean, so particles from the middle go straight and outer ones
        // fan out. With radius 0 all start at one spot, so the lean gets its own draw.
        float lean = shape.radius > 0 ? u : NextRandom() * 2 - 1;
        dir = math::Rotate({0, 1}, -shape.angle * lean);
        break;
      }
      case ParticleSystemShapeType::Box:
        pos = {(NextRandom() - 0.5f) * shape.scale.x, (NextRandom() - 0.5f) * shape.scale.y};
        break;
      case ParticleSystemShapeType::Point: {
        float theta = NextRandom() * 2 * kPi;
        dir = {std::cos(theta), std::sin(theta)};
        break;
      }
    }
    // Rotated before the offset is added, so shape.position itself isn't turned.
    pos = math::Rotate(pos, shape.rotation) + shape.position;
    dir = math::Rotate(dir, shape.rotation);
  }
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    // The object's transform is applied once, at birth, so moving the object later leaves the
    // particle where it is. The direction is rotated but not scaled, which keeps the speed as set.
    p.position = transform().TransformPoint({pos.x, pos.y, 0});
    p.velocity = math::Rotate(dir, transform().rotation()) * speed;
  } else {
    p.position = {pos.x, pos.y, 0};
    p.velocity = dir * speed;
  }
  // These stay with the particle for life, so its picks between two curves don't flicker from step
  // to step.
  for (float& r : p.random) r = NextRandom();
  particles_.push_back(p);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  float size = p.startSize;
  // Slot 3 also serves rotation and colour, so a particle's picks for the three go together. A
  // negative factor counts as 0.
  if (sizeOverLifetime.enabled) size *= std::max(0.0f, sizeOverLifetime.size.Evaluate(p.NormalizedAge(), p.random[3]));
  return size;
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  Color c = p.startColor;
  // Multiplies the start colour rather than replacing it, so a white gradient leaves it as it was.
  if (colorOverLifetime.enabled) c = c * colorOverLifetime.color.Evaluate(p.NormalizedAge(), p.random[3]);
  return c;
}

}  // namespace engine
