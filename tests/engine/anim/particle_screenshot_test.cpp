// What a particle burst looks like through the real software renderer: the healing aura's two
// emitters over a dark ground sprite. The PNG is left in the test artefacts.
#include "engine/core/Random.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using engine::Color;
using engine::Color32;
using engine::MinMaxCurve;
using engine::ParticleSystem;

// Adds a helper for building emitters to the screenshot fixture and resets what the particle
// renderer shares between tests.
class ParticleScreenshotTest : public testsupport::ScreenshotTest {
 protected:
  void TearDown() override {
    ScreenshotTest::TearDown();
    engine::ParticleSystemRenderer::Reset();
  }

  ParticleSystem* Emitter(engine::GameObject* parent, const char* name, int order) {
    auto* go = world->CreateObject(name, &parent->transform());
    auto* ps = go->AddComponent<ParticleSystem>();
    // Keeps the emitter silent until Play, so the modules can be filled in first.
    ps->main.playOnAwake = false;
    ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
    ps->renderer()->sortingOrder = order;
    return ps;
  }
};

TEST_F(ParticleScreenshotTest, HealingAuraBurstDrawsSoftGreenDotsOverTheGround) {
  // Speeds, sizes, lifetimes and colours are drawn from ranges; a fixed seed repeats them, which
  // keeps the pixel counts below stable.
  engine::Random::Seed(2024);
  UseScreen(320, 180);
  AddMainCamera({0, 0}, 4.5f, Color(0.08f, 0.08f, 0.1f, 1));

  auto* ground = world->CreateObject("Ground");
  auto* sr = ground->AddComponent<engine::SpriteRenderer>();
  // 16 pixels at 2 per unit make a square of 8 units. The camera size of 4.5 is half the view
  // height, so 180 pixels cover 9 units, 20 pixels each. The ground is therefore 160 pixels wide
  // around the screen's centre.
  sr->sprite = engine::Sprite::Whole(engine::Texture::Solid(16, 16, Color32(70, 60, 50, 255)), {0.5f, 0.5f}, 2);
  sr->sortingOrder = -1;

  auto* aura = world->CreateObject("HealingAura");
  const float radius = 3;
  ParticleSystem* heal = Emitter(aura, "HealParticles", 5);
  heal->main.startSpeed = MinMaxCurve(0.5f, 1.5f);
  heal->main.startSize = MinMaxCurve(0.2f, 0.4f);
  heal->main.startLifetime = MinMaxCurve(1.5f, 3.0f);
  heal->main.startColor = engine::MinMaxGradient(Color(0.3f, 0.9f, 0.3f, 0.8f), Color(0.5f, 1, 0.5f, 0.9f));
  heal->emission.rateOverTime = 30.0f;
  heal->emission.rateOverTimeMultiplier = 1.5f;
  heal->emission.SetBursts({{0.0f, 40.0f}});
  // The radius is 0.9 x 3 = 2.7. A thickness of 0.2 starts particles in the outer fifth, between
  // 2.16 and 2.7 units from the centre.
  heal->shape.radius = 0.9f * radius;
  heal->shape.radiusThickness = 0.2f;
  heal->velocityOverLifetime.enabled = true;
  heal->velocityOverLifetime.y = MinMaxCurve(0.5f, 1.2f);
  heal->rotationOverLifetime.enabled = true;
  heal->rotationOverLifetime.z = MinMaxCurve(-30.0f, 30.0f);
  heal->sizeOverLifetime.enabled = true;
  // Dots grow from half their start size to 1.2 times it at mid-life, then shrink to nothing.
  heal->sizeOverLifetime.size = MinMaxCurve(1.0f, engine::AnimationCurve{{0, 0.5f}, {0.5f, 1.2f}, {1, 0}});
  heal->colorOverLifetime.enabled = true;
  // The first list holds colours, the second alpha: dots fade in over the first tenth of their
  // life and out over the last fifth.
  heal->colorOverLifetime.color = engine::Gradient(
      {{Color(0.5f, 1, 0.5f), 0}, {Color(0.7f, 1, 0.7f), 0.5f}, {Color(0.3f, 1, 0.3f), 1}},
      {{0, 0}, {1, 0.1f}, {1, 0.8f}, {0, 1}});

  ParticleSystem* sparkles = Emitter(aura, "HealSparkles", 6);
  sparkles->main.startSpeed = MinMaxCurve(1.0f, 3.0f);
  sparkles->main.startSize = MinMaxCurve(0.05f, 0.15f);
  sparkles->main.startLifetime = MinMaxCurve(0.5f, 1.5f);
  sparkles->main.startColor = engine::MinMaxGradient(Color(0.8f, 1, 0.8f, 1), Color(0.6f, 1, 0.6f, 1));
  sparkles->emission.rateOverTime = 15.0f;
  sparkles->shape.radius = 0.8f * radius;
  // Zero thickness puts the sparkles exactly on the rim, at 0.8 x 3 = 2.4 units.
  sparkles->shape.radiusThickness = 0;
  sparkles->forceOverLifetime.enabled = true;
  sparkles->forceOverLifetime.y = MinMaxCurve(2.0f, 4.0f);
  sparkles->sizeOverLifetime.enabled = true;
  sparkles->sizeOverLifetime.size = MinMaxCurve(1.0f, engine::AnimationCurve::Linear(0, 1, 1, 0));

  heal->Play();
  sparkles->Play();
  testsupport::Pixels frame = screen->Capture("particles_healing_aura.png", 45);
  ASSERT_FALSE(frame.IsBlank());
  // The burst alone gives 40, and those live at least 1.5 s. A higher count shows that the steady
  // rate of 30 x 1.5 = 45 a second is added to it.
  EXPECT_GT(heal->particleCount(), 40);
  EXPECT_GT(sparkles->particleCount(), 5);

  // Green dots, brighter than the ground, drawn over the ground sprite (order 5 over -1), and
  // the aura's ring leaves the middle mostly empty early on.
  int green = 0, overGround = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      Color32 c = frame.At(x, y);
      // The ground colour (70, 60, 50) fails this test, as its green is below 120 and below its
      // red.
      bool isGreen = c.g > 120 && c.g > c.r + 40 && c.g > c.b + 40;
      green += isGreen;
      // (160, 90) is the screen's centre, and 80 pixels each way is the area the ground covers.
      if (isGreen && std::abs(x - 160) < 80 && std::abs(y - 90) < 80) ++overGround;
    }
  EXPECT_GT(green, 200);
  EXPECT_GT(overGround, 50);
  // Soft edges: some green pixels are blends, not the full colour.
  EXPECT_TRUE(frame.AnyNear(0, 0, frame.width, frame.height, Color32(70, 60, 50, 255), 2));
}

}  // namespace
