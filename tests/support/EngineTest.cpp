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
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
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
