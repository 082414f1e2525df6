#include "tests/support/EngineTest.hpp"

#include <cmath>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Templates.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Random.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/UiSkin.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SortingLayer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/AtomicFile.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/GameServices.hpp"
#include "engine/platform/Notifications.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "game/world/MapController.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/Abilities/AbilityUIManager.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/characters/Player/PlayerInteraction.hpp"
#include "game/characters/Player/PlayerSpawn.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/CharacterPresets.hpp"
#include "game/characters/SpriteCollection.hpp"
#include "game/characters/PlayerSkills/PlayerSkillsManager.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/TalentSystem/UI/TalentUIManager.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/art/WorldArt.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/core/Managers/MobileNotificationManager.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/UI/SettingsPanel.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"
#include "game/core/Utils/GlobalCoroutineRunner.hpp"
#include "game/enemies/EnemyKindDatabase.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/Buildings.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "game/world/ZoneManager.hpp"
#include "game/world/UI/ArenaUIManager.hpp"
#include "game/art/EffectArt.hpp"
#include "game/world/UI/DeathScreenUI.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/content/GameInfo.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace testsupport {

void ResetStatics() {
  engine::Log::Reset();
  engine::SceneManager::ResetRegistry();
  engine::Templates::Reset();
  engine::DataAssets::Reset();
  engine::AssetPaths::Reset();
  engine::Input::Reset();
  engine::Font::Reset();
  engine::UiSkin::Reset();
  engine::Physics2D::ResetStatics();
  engine::TextureCache::Reset();
  engine::SortingLayer::Reset();
  engine::Screen::Reset();
  engine::AudioClip::Reset();
  engine::AnimatorController::Reset();
  engine::ParticleSystemRenderer::Reset();
  engine::Random::Reset();
  engine::ShuffleRandom::Reset();
  engine::Clock::Reset();
  engine::AtomicFile::Reset();
  engine::Analytics::Reset();
  engine::Notifications::Reset();
  engine::PreferencesStore::Reset();
  engine::UserData::Reset();
  engine::GameServices::Reset();
  game::MapController::Reset();
  game::VoziDAZ::Reset();
  game::VoziDAZLoader::Reset();
  game::EncryptionHelper::Reset();
  game::Vault::Reset();
  game::FeatureUnlockManager::Reset();
  game::InventoryManager::Reset();
  game::ResourceManager::Reset();
  game::QuestManager::Reset();
  game::TutorialManager::Reset();
  game::TalentManager::Reset();
  game::PlayerSkillsManager::Reset();
  game::TalentUIManager::Reset();
  game::CharacterBuilder::Reset();
  game::CharacterPresets::Reset();
  game::SpriteCollection::Reset();
  game::GameManager::Reset();
  game::DevelopmentBuild::Reset();
  game::WorldArt::Reset();
  game::EffectArt::Reset();
  game::AudioManager::Reset();
  game::SettingsPanel::Reset();
  game::OpenWindows::Reset();
  game::NotificationManager::Reset();
  game::LeaderboardManager::Reset();
  game::MobileNotificationManager::Reset();
  game::GlobalCoroutineRunner::Reset();
  game::CharacterControls::Reset();
  game::CanvasScript::Reset();
  game::PlayerInteraction::Reset();
  game::PlayerSpawn::Reset();
  game::AbilityUIManager::Reset();
  game::Spells::Reset();
  game::MobSpawner::Reset();
  game::EnemyKindDatabase::Reset();
  game::ArenaManager::Reset();
  game::ZoneManager::Reset();
  game::ArenaUIManager::Reset();
  game::DeathScreenUI::Reset();
  game::ModeSelectUI::Reset();
  game::Buildings::Reset();
  game::PortalModeSelect::Reset();
  // The engine's resets forget the game's layer and product names; the game gives them again.
  game::RegisterGameNames();
}

void EngineTest::SetUp() {
  ResetStatics();
  world = std::make_unique<engine::World>();
}

void EngineTest::TearDown() {
  world.reset();
  ResetStatics();
}

void EngineTest::StepSeconds(float seconds, float dt) {
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  Step(frames, dt);
}

}  // namespace testsupport
