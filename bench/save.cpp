// Cost of one accepted save of a large record: serialise, encrypt, write the preferences file.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"

static void BM_SaveLargeRecord(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "riftwarden-bench-save";
  std::filesystem::create_directories(dir);
  engine::PreferencesStore::Open(dir / "preferences.json");
  game::EncryptionHelper::Configure("0123456789abcdef0123456789ABCDEF", "fedcba9876543210");
  game::VoziDAZ::Reset();
  game::VoziDAZ::Initialize(false, nullptr);
  game::VoziDAZ::MarkLoadedDataApplied();
  for (int i = 0; i < 2000; ++i) game::VoziDAZ::SetString("Key_" + std::to_string(i), "value " + std::to_string(i * 7));
  game::PlayerInventorySaveData inv;
  for (int i = 0; i < 200; ++i)
    inv.inventoryItems.push_back({"Item_" + std::to_string(i), 1, i % 30 + 1, i % 5, "uid-" + std::to_string(i), {1, 2}, {3}});
  game::VoziDAZ::data.inventoryData = inv;
  for (auto _ : state) benchmark::DoNotOptimize(game::VoziDAZ::Save(true));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveLargeRecord)->Unit(benchmark::kMillisecond);
