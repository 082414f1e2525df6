#pragma once
// Particle emitters built in code: the settings below are grouped as modules (main, emission,
// shape, velocity/force/colour/size/rotation over lifetime) and read like
// `ps->main.startLifetime = 0.5f; ps->shape.radius = 0.2f;`. The system simulates in its late
// frame step on scaled time; its ParticleSystemRenderer (added with it) draws the particles as
// tinted quads sorted with the sprites.
//
// Conventions: angles are degrees, counter-clockwise; cone and box shapes emit along the shape's
// up (+y); circle and point shapes emit outward. Random draws come from the system's own stream,
// seeded from engine::Random when the system is created (or from `randomSeed`), so a seeded run
// repeats exactly and particles never shift the gameplay sequence frame by frame.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/MinMaxCurve.hpp"
#include "engine/render/MinMaxGradient.hpp"

namespace engine {

class ParticleSystemRenderer;

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };
enum class ParticleSystemShapeType { Circle, Cone, Box, Point };

struct Particle {
  Vector3 position;  // in the simulation space
  Vector2 velocity;  // start direction times start speed, plus gravity and forces so far
  float age = 0;
  float lifetime = 1;
  float startSize = 1;
  float rotation = 0;  // degrees
  Color startColor;
  float random[4] = {0, 0, 0, 0};  // per-particle picks for the over-lifetime modules

  float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1.0f; }
};

class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5;
    bool loop = true;
    MinMaxCurve startDelay = 0.0f;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    MinMaxCurve startSize = 1.0f;
    MinMaxCurve startRotation = 0.0f;  // degrees
    MinMaxGradient startColor = Color::White();
    float gravityModifier = 0;  // times 9.81 units/s² downwards
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    bool playOnAwake = true;  // plays when the system first runs and whenever it is re-enabled
    ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  };

  struct Burst {
    float time = 0;
    MinMaxCurve count = 30.0f;
    int cycleCount = 1;  // 0 repeats until the end of the duration
    float repeatInterval = 0.01f;
    float probability = 1;
  };

  struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;  // particles per second, over the system's duration
    float rateOverTimeMultiplier = 1;  // multiplies the rate
    std::vector<Burst> bursts;
    void SetBursts(std::vector<Burst> b) { bursts = std::move(b); }
  };

  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1;
    // Share of the radius particles start in, from the edge inwards: 0 the rim only, 1 the whole disc.
    float radiusThickness = 1;
    float arc = 360;    // circle: degrees counter-clockwise from +x
    float angle = 25;   // cone: half-angle of the spread
    Vector2 scale{1, 1};  // box size
    Vector2 position{};   // offset of the shape
    float rotation = 0;   // degrees
  };

  struct VelocityOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x = 0.0f, y = 0.0f;
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    float speedModifier = 1;
  };

  struct ForceOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve x = 0.0f, y = 0.0f;  // units/s²
    ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;
    bool randomized = false;  // a random range picks anew every frame instead of once per particle
  };

  struct ColorOverLifetimeModule {
    bool enabled = false;
    MinMaxGradient color = Color::White();  // multiplies the start colour
  };

  struct SizeOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve size = 1.0f;  // multiplies the start size
  };

  struct RotationOverLifetimeModule {
    bool enabled = false;
    MinMaxCurve z = 0.0f;  // degrees per second
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  VelocityOverLifetimeModule velocityOverLifetime;
  ForceOverLifetimeModule forceOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  RotationOverLifetimeModule rotationOverLifetime;

  bool useAutoRandomSeed = true;
  uint32_t randomSeed = 0;  // used when useAutoRandomSeed is off; applied at the next Play from stopped

  // Play, Stop, Pause and Clear act on the systems of child objects too unless told otherwise.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Restarts (by default) and advances `seconds` at once, then holds the system paused.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);
  // Advances the system by `deltaTime` seconds; the late frame step calls it with the frame time.
  void Step(float deltaTime);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  // Emitting or any particle left.
  bool IsAlive() const { return isEmitting() || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return systemTime_; }  // seconds into the current cycle
  const std::vector<Particle>& particles() const { return particles_; }

  // The renderer on this object (added when missing).
  ParticleSystemRenderer* renderer();

  // Current size and colour of a particle after the over-lifetime modules.
  float CurrentSize(const Particle& p) const;
  Color CurrentColor(const Particle& p) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  enum class State { Stopped, Playing, Paused };

  void PlaySelf();
  void StopSelf(ParticleSystemStopBehavior behavior);
  void Restart();
  void EmitOne(float systemNormalizedTime);
  void UpdateParticles(float dt);
  void UpdateEmission(float dt);
  void Finish();
  float NextRandom();
  void SeedStream(uint32_t seed);
  Vector2 ToSimulationSpace(Vector2 v, ParticleSystemSimulationSpace space) const;
  std::vector<ParticleSystem*> Children();

  std::vector<Particle> particles_;
  std::vector<int> burstCycles_;
  State state_ = State::Stopped;
  bool emitting_ = false;
  bool startedOnce_ = false;  // the first play-on-awake has been decided
  bool finishPending_ = false; // the stop action waits for the last particle
  float systemTime_ = 0;
  float delay_ = 0;
  float delayLeft_ = 0;
  float rateAccumulator_ = 0;
  uint64_t stream_ = 0;
};

}  // namespace engine
