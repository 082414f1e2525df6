/*
 * Keeps one count per resource type in memory and writes the whole set to storage after a change.
 * Adding saturates and spending checks the balance first, which keeps counts between 0 and the int
 * maximum. The loaded_ flag holds back writes until LoadResources has merged the stored counts
 * with what came in earlier.
 */
#include "game/items/ResourceManager.hpp"

#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"

namespace game {

namespace {

// Sums in 64 bits so the addition cannot overflow before it is clamped: 2147483647 + 1 stays
// 2147483647, and a negative sum becomes 0.
int SaturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + static_cast<long long>(b);
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < 0) return 0;
  return static_cast<int>(sum);
}

// An out-of-range type falls back to slot 0, which belongs to a real resource, so callers test
// Valid first.
size_t Index(ResourceType type) {
  int v = static_cast<int>(type);
  return v >= 0 && v < ResourceTypeCount ? static_cast<size_t>(v) : 0;
}

bool Valid(ResourceType type) {
  int v = static_cast<int>(type);
  return v >= 0 && v < ResourceTypeCount;
}

}  // namespace

std::string ResourceManager::SaveKey(ResourceType type) { return std::string(SaveKeyPrefix) + ResourceTypeName(type); }

void ResourceManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  resources_.fill(0);
  if (!resourceDatabase) resourceDatabase = ResourceDatabase::Default();
}

void ResourceManager::OnDestroy() { instance_.Release(*this); }

void ResourceManager::AddResource(ResourceType type, int amount) {
  if (!Valid(type)) {
    engine::Log::Warning("ResourceManager: no resource kind " + std::to_string(static_cast<int>(type)) + "; nothing added");
    return;
  }
  if (amount <= 0) return;
  int& count = resources_[Index(type)];
  count = SaturatingAdd(count, amount);
  // Listeners receive the new total, not the amount added.
  OnResourceChanged.Invoke(type, count);
  SaveResources();
}

bool ResourceManager::SpendResource(ResourceType type, int amount) {
  if (!Valid(type) || !HasEnoughResource(type, amount)) return false;
  // A negative spend would be a gift; spending nothing is allowed and changes nothing.
  if (amount < 0) return false;
  int& count = resources_[Index(type)];
  count -= amount;
  OnResourceChanged.Invoke(type, count);
  SaveResources();
  return true;
}

bool ResourceManager::HasEnoughResource(ResourceType type, int amount) const {
  return Valid(type) && resources_[Index(type)] >= amount;
}

int ResourceManager::GetResource(ResourceType type) const { return Valid(type) ? resources_[Index(type)] : 0; }

// On the first load, 10 stored and 3 already collected give 13; a later load takes the stored
// counts as they are. The merged sum is not written here but with the next change.
void ResourceManager::LoadResources() {
  for (int i = 0; i < ResourceTypeCount; ++i) {
    auto type = static_cast<ResourceType>(i);
    int saved = VoziDAZ::GetInt(SaveKey(type), 0);
    if (saved < 0) {
      engine::Log::Warning("ResourceManager: stored '" + SaveKey(type) + "' is " + std::to_string(saved) + "; loading 0");
      saved = 0;
    }
    // What arrived before the first load (all counts start at 0) is added to the stored counts.
    resources_[static_cast<size_t>(i)] = loaded_ ? saved : SaturatingAdd(saved, resources_[static_cast<size_t>(i)]);
  }
  loaded_ = true;
}

void ResourceManager::SaveResources() {
  // Before the stored counts are known, writing would put zeros over them.
  if (!loaded_) return;
  for (int i = 0; i < ResourceTypeCount; ++i) {
    auto type = static_cast<ResourceType>(i);
    VoziDAZ::SetInt(SaveKey(type), resources_[static_cast<size_t>(i)], false);
  }
  VoziDAZ::Save(false);
}

}  // namespace game
