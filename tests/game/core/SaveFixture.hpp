#pragma once
// A save store on a temporary preferences file, a test cipher setting and fake game services.
#include <filesystem>
#include <memory>

#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/GameServicesModule.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "tests/support/EngineTest.hpp"
#include "tests/support/TestPaths.hpp"

class SaveFixture : public testsupport::EngineTest {
 protected:
  static constexpr const char* kKey = "0123456789abcdef0123456789ABCDEF";
  static constexpr const char* kIv = "fedcba9876543210";

  std::filesystem::path dir;
  std::filesystem::path prefsFile;
  engine::FakeGameServices* cloud = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    dir = testsupport::MakeTempDir("save");
    prefsFile = dir / "preferences.json";
    Boot();
  }
  // A new process on the same user folder: every static and the world start afresh.
  void Relaunch() {
    world.reset();
    testsupport::ResetStatics();
    world = std::make_unique<engine::World>();
    Boot();
  }
  void Boot() {
    engine::UserData::SetFolder(dir);
    engine::PreferencesStore::Open(prefsFile);
    game::EncryptionHelper::Configure(kKey, kIv);
    auto fake = std::make_unique<engine::FakeGameServices>();
    cloud = fake.get();
    engine::GameServices::SetInstance(std::move(fake));
    world->AddModule<engine::GameServicesModule>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(dir);
  }

  // The save-failure toast: its panel and text, wired as the hub's is.
  struct Toast {
    engine::GameObject* panel = nullptr;
    engine::Text* text = nullptr;
  };
  Toast MakeToast() {
    engine::GameObject* root = world->CreateObject("Toast");
    root->SetActive(false);
    auto* panel = &engine::RectTransform::Create(*world, "Panel", &root->transform())->gameObject();
    auto* text = engine::RectTransform::Create(*world, "Text", &panel->transform())->gameObject().AddComponent<engine::Text>();
    auto* toast = root->AddComponent<game::NotificationManager>();
    toast->notificationPanel = panel;
    toast->notificationText = text;
    root->SetActive(true);
    return {panel, text};
  }
  // The store as the loader leaves it after a local start with its data applied.
  void StartLocal() {
    game::VoziDAZ::Initialize(false, nullptr);
    game::VoziDAZ::MarkLoadedDataApplied();
  }
  // Forgets everything in memory and opens the same preferences file again, as a restart does.
  void Restart() {
    game::VoziDAZ::Reset();
    engine::PreferencesStore::Open(prefsFile);
  }
  std::string StoredLocal() { return engine::PreferencesStore::GetString(game::VoziDAZ::LOCAL_SAVE_KEY); }
};
