/*
 * Checks the particle system through its counts, positions, sizes and colours, without looking at
 * pixels. MakeSystem gives a system that stays quiet until a test asks for particles, so a count
 * can be traced to what that test set up. Time moves in two ways: the fixture's Step and
 * StepSeconds run the whole world, while ps->Step moves one system by a chosen time. SetUp seeds
 * the shared random generator, so that random values repeat from run to run.
 */
#include <cmath>

#include "engine/backend/headless/NullRenderDevice.hpp"
#include "engine/core/Random.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/Camera.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using engine::Color;
using engine::ParticleSystem;

class ParticleTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::Seed(1234);
  }
  void TearDown() override {
    engine::ParticleSystemRenderer::Reset();
    EngineTest::TearDown();
  }

  // A system that emits nothing by itself: no rate, no play-on-awake.
  ParticleSystem* MakeSystem(const std::string& name = "Particles") {
    auto* ps = world->CreateObject(name)->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->emission.rateOverTime = 0.0f;
    return ps;
  }
};

TEST_F(ParticleTest, BurstsEmitTheirCountPerCycleAndRespectProbability) {
  ParticleSystem* ps = MakeSystem();
  // Ten seconds of life outlast the test, so the number alive equals the number emitted.
  ps->main.startLifetime = 10.0f;
  // The values are time, count, cycles, interval and probability: the second burst gives 5
  // particles at 0.1, 0.2 and 0.3 s.
  ps->emission.SetBursts({{0.0f, 25.0f}, {0.1f, 5.0f, 3, 0.1f}, {0.0f, 100.0f, 1, 0.01f, 0.0f}});
  ps->Play();
  Step();
  EXPECT_EQ(ps->particleCount(), 25);
  StepSeconds(0.4f);
  EXPECT_EQ(ps->particleCount(), 40);  // 25 + 3 cycles of 5; the burst of probability 0 never fires
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  ParticleSystem* ps = MakeSystem();
  ps->main.maxParticles = 50;
  ps->main.startLifetime = 10.0f;
  // At 1000 a second the cap of 50 is reached after about 0.05 s, and nothing dies to make room.
  ps->emission.rateOverTime = 1000.0f;
  ps->Play();
  StepSeconds(1.0f);
  EXPECT_EQ(ps->particleCount(), 50);
  // Emitting by hand is held to the same cap.
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleTest, RateTimesMultiplierOverASecond) {
  ParticleSystem* ps = MakeSystem();
  ps->main.startLifetime = 10.0f;
  ps->emission.rateOverTime = 30.0f;
  ps->emission.rateOverTimeMultiplier = 1.5f;
  ps->Play();
  StepSeconds(1.0f);
  // 30 x 1.5 = 45. The tolerance allows for a particle that falls just to one side of the last
  // frame.
  EXPECT_NEAR(ps->particleCount(), 45, 1);
}

TEST_F(ParticleTest, ParticlesExpireAtTheirLifetimeAndTheStopActionRunsAfterTheLast) {
  ParticleSystem* ps = MakeSystem();
  ps->main.startLifetime = 0.5f;
  ps->main.stopAction = engine::ParticleSystemStopAction::Destroy;
  // The Ref reads false once the object is destroyed, so the test can ask about it then. The raw
  // ps pointer must not be used after that step.
  engine::Ref<engine::GameObject> object(&ps->gameObject());
  ps->Play();
  ps->Emit(10);
  ps->Stop();  // no more emission; the ten live on
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  // 29 frames are about 0.483 s, just short of the 0.5 s life.
  Step(29);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_TRUE(object);
  Step(1);
  EXPECT_FALSE(object);  // 30 frames = 0.5 s: all gone, and the object with them
}

TEST_F(ParticleTest, ANonLoopingSystemPlaysUntilItsLastParticleDies) {
  ParticleSystem* ps = MakeSystem();
  ps->main.loop = false;
  ps->main.duration = 1.0f;
  ps->main.startLifetime = 0.5f;
  ps->emission.rateOverTime = 10.0f;
  ps->Play();
  // Emission ends at 1.0 s, but particles born after 0.7 s are still alive at 1.2 s. The system
  // therefore counts as playing without emitting.
  StepSeconds(1.2f);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(ps->particleCount(), 0);
  // At 1.7 s even a particle born at 1.0 s is past its life.
  StepSeconds(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, SizeAndColourOverLifetimeAtAKnownAge) {
  ParticleSystem* ps = MakeSystem();
  ps->main.startLifetime = 2.0f;
  ps->main.startSpeed = 0.0f;
  ps->main.startSize = engine::MinMaxCurve(0.2f, 0.4f);
  ps->main.startColor = engine::MinMaxGradient(Color(0.3f, 0.9f, 0.3f, 0.8f), Color(0.5f, 1, 0.5f, 0.9f));
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.size = engine::MinMaxCurve(1.0f, engine::AnimationCurve{{0, 0.5f}, {0.5f, 1.2f}, {1, 0}});
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = engine::Gradient(
      {{Color(0.5f, 1, 0.5f), 0}, {Color(0.7f, 1, 0.7f), 0.5f}, {Color(0.3f, 1, 0.3f), 1}},
      {{0, 0}, {1, 0.1f}, {1, 0.8f}, {0, 1}});
  ps->Emit(3);
  for (int i = 0; i < 25; ++i) ps->Step(0.02f);  // age 0.5 s = a quarter of the life
  ASSERT_EQ(ps->particleCount(), 3);
  for (const auto& p : ps->particles()) {
    EXPECT_GE(p.startSize, 0.2f);
    EXPECT_LE(p.startSize, 0.4f);
    EXPECT_NEAR(p.NormalizedAge(), 0.25f, 1e-4f);
    // A quarter of the life is halfway between the curve's keys at 0 and 0.5, so the factor is
    // (0.5 + 1.2) / 2 = 0.85.
    EXPECT_NEAR(ps->CurrentSize(p), p.startSize * 0.85f, 1e-4f);
    Color c = ps->CurrentColor(p);
    // Red is halfway from 0.5 to 0.7, hence 0.6, and multiplies the start colour. Green is 1 in
    // all three keys and changes nothing.
    EXPECT_NEAR(c.r, p.startColor.r * 0.6f, 1e-4f);
    EXPECT_NEAR(c.g, p.startColor.g, 1e-4f);
    EXPECT_NEAR(c.a, p.startColor.a, 1e-4f);  // alpha is 1 between 0.1 and 0.8 of the life
  }
  for (int i = 0; i < 85; ++i) ps->Step(0.02f);  // age 2.2 s, past the 2 s life
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, ASeedRepeatsEveryParticle) {
  auto run = [&](uint32_t seed) {
    // Reseeding has to come before the system is built and emits, so that both runs with seed 99
    // draw the same numbers.
    engine::Random::Seed(seed);
    ParticleSystem* ps = MakeSystem();
    ps->main.startSpeed = engine::MinMaxCurve(1.0f, 3.0f);
    ps->main.startColor = engine::MinMaxGradient(Color::Red(), Color::Blue());
    ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
    ps->forceOverLifetime.enabled = true;
    ps->forceOverLifetime.y = engine::MinMaxCurve(2.0f, 4.0f);
    ps->Emit(20);
    for (int i = 0; i < 10; ++i) ps->Step(0.05f);
    std::vector<float> out;
    // The position after ten steps carries the random speed, direction and force; red carries the
    // random blend between the two start colours.
    for (const auto& p : ps->particles()) out.insert(out.end(), {p.position.x, p.position.y, p.startColor.r});
    return out;
  };
  auto a = run(99), b = run(99), c = run(100);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  ParticleSystem* fixed1 = MakeSystem();
  ParticleSystem* fixed2 = MakeSystem();
  for (auto* ps : {fixed1, fixed2}) {
    // With automatic seeding off, both systems start from seed 5. They agree although they emit
    // one after the other and the shared generator is not reseeded between them.
    ps->useAutoRandomSeed = false;
    ps->randomSeed = 5;
    ps->Play();
    ps->Emit(5);
  }
  EXPECT_EQ(fixed1->particles()[4].velocity, fixed2->particles()[4].velocity);
}

TEST_F(ParticleTest, ShapesPlaceAndAimParticles) {
  ParticleSystem* ps = MakeSystem();
  ps->main.startSpeed = 1.0f;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shape.radius = 2;
  ps->shape.radiusThickness = 0;  // the rim only
  ps->Emit(50);
  for (const auto& p : ps->particles()) {
    EXPECT_NEAR(p.position.xy().Length(), 2.0f, 1e-4f);
    // Dividing by the radius of 2 gives the unit vector pointing outward. At speed 1 the dot
    // product is 1 only when the velocity lies along it.
    EXPECT_NEAR(engine::Vector2::Dot(p.velocity, p.position.xy() / 2), 1.0f, 1e-4f);  // outward
  }
  // Removes the rim particles, so the next loop sees only those placed with the new setting.
  ps->Clear();
  ps->shape.radiusThickness = 0.2f;
  ps->Emit(50);
  for (const auto& p : ps->particles()) {
    // The outer fifth of the radius runs from 2 x (1 - 0.2) = 1.6 to 2.
    EXPECT_GE(p.position.xy().Length(), 1.6f - 1e-4f);
    EXPECT_LE(p.position.xy().Length(), 2.0f + 1e-4f);
  }
  ps->Clear();
  ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
  // With no opening angle all particles fly straight up at speed 1, and the radius only spreads
  // their starting points sideways.
  ps->shape.angle = 0;
  ps->shape.radius = 0.5f;
  ps->Emit(20);
  for (const auto& p : ps->particles()) {
    EXPECT_NEAR(p.velocity.x, 0, 1e-5f);
    EXPECT_NEAR(p.velocity.y, 1, 1e-5f);
    EXPECT_LE(std::fabs(p.position.x), 0.5f);
  }
  ps->Clear();
  ps->shape.shapeType = engine::ParticleSystemShapeType::Box;
  ps->shape.scale = {4, 1};
  ps->Emit(20);
  for (const auto& p : ps->particles()) {
    // The scale is the full size of the box, so positions reach half of it each way: 2 and 0.5.
    EXPECT_LE(std::fabs(p.position.x), 2.0f);
    EXPECT_LE(std::fabs(p.position.y), 0.5f);
  }
}

TEST_F(ParticleTest, LocalParticlesFollowTheirObjectWorldParticlesStayBehind) {
  ParticleSystem* local = MakeSystem("Local");
  ParticleSystem* worldSpace = MakeSystem("World");
  worldSpace->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  for (auto* ps : {local, worldSpace}) {
    ps->main.startSpeed = 0.0f;
    // With neither a shape nor a speed the particle is born exactly at the emitter and stays
    // there, which allows exact comparison.
    ps->shape.enabled = false;
    ps->transform().SetPosition({1, 1, 0});
    ps->Emit(1);
    ps->transform().SetPosition({5, 1, 0});
  }
  // A local particle stores its offset from the object, so it is carried along from x = 1 to x =
  // 5. A world particle stores the place where it was born.
  EXPECT_EQ(local->particles()[0].position, engine::Vector3(0, 0, 0));
  EXPECT_EQ(worldSpace->particles()[0].position, engine::Vector3(1, 1, 0));
  // Drawn where they are in the world (the renderer's bounds say so).
  EXPECT_NEAR(local->renderer()->Bounds().Center().x, 5, 1e-4f);
  EXPECT_NEAR(worldSpace->renderer()->Bounds().Center().x, 1, 1e-4f);
}

TEST_F(ParticleTest, PauseFreezesSimulateFastForwardsAndPlayOnAwakeStartsItself) {
  ParticleSystem* ps = MakeSystem();
  ps->main.startLifetime = 5.0f;
  ps->emission.rateOverTime = 10.0f;
  // Runs one second at once and leaves the system paused, which is why the following second of
  // world time adds nothing.
  ps->Simulate(1.0f);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  int frozen = ps->particleCount();
  StepSeconds(1.0f);
  EXPECT_EQ(ps->particleCount(), frozen);
  // Play resumes with the frozen particles kept. Their 5 s life outlasts the test, so about ten
  // new ones simply add up.
  ps->Play();
  StepSeconds(1.0f);
  EXPECT_NEAR(ps->particleCount(), frozen + 10, 1);
  ps->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->particleCount(), 0);

  auto* awake = world->CreateObject("Awake")->AddComponent<ParticleSystem>();
  awake->main.startLifetime = 1.0f;  // configured after it was added, as code-built systems are
  // Play-on-awake acts at the first world step and not inside AddComponent, so settings made in
  // between still count.
  EXPECT_FALSE(awake->isPlaying());
  Step();
  EXPECT_TRUE(awake->isPlaying());
  auto* quiet = MakeSystem("Quiet");
  // A rate alone does not start a system whose playOnAwake is off.
  quiet->emission.rateOverTime = 10.0f;
  Step(10);
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_EQ(quiet->particleCount(), 0);
}

TEST_F(ParticleTest, PlayReachesSystemsInChildrenInactiveOnesIncluded) {
  ParticleSystem* root = MakeSystem("Effect");
  auto* childObject = world->CreateObject("Sparkles", &root->transform());
  childObject->SetActive(false);
  auto* child = childObject->AddComponent<ParticleSystem>();
  child->main.playOnAwake = false;
  // Passing true includes inactive objects; without it the search finds only the root's own
  // system.
  EXPECT_EQ(root->gameObject().GetComponentsInChildren<ParticleSystem>(true).size(), 2u);
  EXPECT_EQ(root->gameObject().GetComponentsInChildren<ParticleSystem>().size(), 1u);
  root->Play();
  EXPECT_TRUE(child->isPlaying());
  // The child was set playing while inactive. Once active it emits with no second Play: ten frames
  // at 60 a second give about ten particles.
  childObject->SetActive(true);
  child->emission.rateOverTime = 60.0f;
  Step(10);
  EXPECT_GT(child->particleCount(), 0);
  root->Stop();
  EXPECT_TRUE(child->isStopped());
}

TEST_F(ParticleTest, EachParticleIsOneTintedQuadOnTheDevice) {
  engine::NullRenderDevice device(320, 180);
  world->AddModule<engine::RenderModule>(&device);
  auto* cam = world->CreateObject("Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<engine::Camera>();
  ParticleSystem* ps = MakeSystem();
  ps->main.startLifetime = 5.0f;
  ps->main.startSpeed = 0.0f;
  ps->shape.radius = 0.5f;
  ps->Play();
  // The rate is zero, so Play adds nothing and the 17 come from this call alone.
  ps->Emit(17);
  // The count before the step is subtracted, so only what this one frame draws is compared.
  int before = device.counts.textures;
  Step();
  EXPECT_EQ(device.counts.textures - before, 17);
}

}  // namespace
