#include "game/content/AllyBattleContent.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/art/UiKit.hpp"
#include "game/content/AllyTemplates.hpp"
#include "game/enemies/MobSpawner.hpp"

namespace game {

namespace {
using engine::RectTransform;

constexpr float kSkinScale = 0.5f;
constexpr int kCanvasOrder = 12;

engine::Image* Picture(engine::World& world, engine::Transform* parent, const char* name, float size) {
  RectTransform* rect = UiKit::Place(world, name, parent, {0.5f, 0.5f}, {0, 0}, {size, size});
  auto* image = rect->gameObject().AddComponent<engine::Image>();
  image->raycastTarget = false;
  return image;
}

void BuildAttackCommandButton(engine::World& world) {
  RectTransform* root = RectTransform::Create(world, "AllyCommandCanvas");
  root->gameObject().SetActive(false);
  root->gameObject().AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
  const float size = AllyBattleContent::CommandButtonSize;
  RectTransform* slot = UiKit::Place(world, SummonCommandManager::AttackCommandButtonName, &root->transform(), {1, 0},
                                     {-AllyBattleContent::CommandButtonRight, AllyBattleContent::CommandButtonBottom},
                                     {size, size});
  auto* frame = slot->gameObject().AddComponent<engine::Image>();
  frame->sprite = engine::UiSkin::Get("UI/SkillButton");
  frame->pixelsPerUnitMultiplier = kSkinScale;
  frame->raycastTarget = true;
  slot->gameObject().AddComponent<engine::Button>();
  const float inner = size - 24;
  const engine::SpritePtr icon = engine::TextureCache::LoadSprite("icons/Icons/AllyAbilities/AttackCommand");
  engine::Image* dim = Picture(world, &slot->transform(), "IconDim", inner);
  dim->sprite = icon;
  dim->color = engine::Color(0.35f, 0.35f, 0.4f, 1);
  // The bright icon fills round as the cooldown runs out.
  engine::Image* overlay = Picture(world, &slot->transform(), "CooldownOverlay", inner);
  overlay->sprite = icon;
  overlay->type = engine::Image::Type::Filled;
  overlay->fillMethod = engine::Image::FillMethod::Radial360;
  overlay->fillOrigin = static_cast<int>(engine::Image::Origin360::Top);
  RectTransform* label = UiKit::Place(world, "CooldownText", &slot->transform(), {0.5f, 0.5f}, {0, 0}, {size, 40});
  engine::Text* text = UiKit::Label(*label, "", 30);
  text->fontStyle = engine::FontStyle::Bold;
  text->raycastTarget = false;
  root->gameObject().SetActive(true);
}

}  // namespace

void AllyBattleContent::Build(engine::World& world, MobSpawner& spawner) {
  if (!engine::Templates::Has(AllyTemplates::HealthBarPath)) AllyTemplates::Register();
  spawner.allyDatabase = AllyDatabase::Default();
  spawner.allySpawnEffect = AllyTemplates::SpawnAllyPath;
  BuildAttackCommandButton(world);
}

}  // namespace game
