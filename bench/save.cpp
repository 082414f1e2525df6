// Cost of one accepted save of a large record (2,000 keys and 200 items): the whole save as the
// main thread pays for it (the disk write goes to the background writer), and its parts one by
// one: serialising the record, encrypting it, handing the preferences file to the writer, and the
// write itself as the writer's thread (or a synchronous save) does it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/ScratchFolder.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"

namespace {

struct LargeRecord {
  std::filesystem::path dir = bench::ScratchFolder("save");
  LargeRecord() {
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
  }
  ~LargeRecord() {
    game::VoziDAZ::Reset();
    engine::PreferencesStore::Reset();
    std::filesystem::remove_all(dir);
  }
};

void BM_SaveLargeRecord(benchmark::State& state) {
  LargeRecord record;
  for (auto _ : state) benchmark::DoNotOptimize(game::VoziDAZ::Save(true));
}
BENCHMARK(BM_SaveLargeRecord)->Unit(benchmark::kMillisecond);

void BM_SaveSerialise(benchmark::State& state) {
  LargeRecord record;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = game::VoziDAZ::SerializeData(game::VoziDAZ::data);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveSerialise)->Unit(benchmark::kMillisecond);

void BM_SaveEncrypt(benchmark::State& state) {
  LargeRecord record;
  const std::string text = game::VoziDAZ::SerializeData(game::VoziDAZ::data);
  for (auto _ : state) benchmark::DoNotOptimize(game::EncryptionHelper::Encrypt(text));
}
BENCHMARK(BM_SaveEncrypt)->Unit(benchmark::kMillisecond);

// The record as a save encrypts it; false (the benchmark skipped) when it cannot be.
bool EncryptedRecord(benchmark::State& state, std::string& blob) {
  auto encrypted = game::EncryptionHelper::Encrypt(game::VoziDAZ::SerializeData(game::VoziDAZ::data));
  if (!encrypted) {
    state.SkipWithError("the record could not be encrypted");
    return false;
  }
  blob = encrypted.Value();
  return true;
}

// The preferences file with the encrypted record in it, handed to the background writer as a
// save hands it over: what the main thread pays for the write.
void BM_SaveWriteHandOff(benchmark::State& state) {
  LargeRecord record;
  std::string blob;
  if (!EncryptedRecord(state, blob)) return;
  for (auto _ : state) {
    blob.back() = blob.back() == '=' ? 'A' : '=';
    engine::PreferencesStore::SetString(game::VoziDAZ::LOCAL_SAVE_KEY, blob);
    benchmark::DoNotOptimize(engine::PreferencesStore::SaveInBackground());
  }
  engine::PreferencesStore::WaitForWrites();
}
BENCHMARK(BM_SaveWriteHandOff)->Unit(benchmark::kMillisecond);

// The preferences file with the encrypted record in it, written at once: the writer's work.
void BM_SaveWrite(benchmark::State& state) {
  LargeRecord record;
  std::string blob;
  if (!EncryptedRecord(state, blob)) return;
  for (auto _ : state) {
    blob.back() = blob.back() == '=' ? 'A' : '=';  // a changed value, so the store has something to write
    engine::PreferencesStore::SetString(game::VoziDAZ::LOCAL_SAVE_KEY, blob);
    benchmark::DoNotOptimize(engine::PreferencesStore::Save());
  }
}
BENCHMARK(BM_SaveWrite)->Unit(benchmark::kMillisecond);

}  // namespace
