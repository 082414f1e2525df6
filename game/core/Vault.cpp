#include "game/core/Vault.hpp"

#include <algorithm>

#include "engine/core/Format.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

namespace game {

namespace {
void NotifyTalents() {
  if (TalentManager* t = TalentManager::Instance()) t->NotifyTalentPointsLoadedFromVault();
}
}  // namespace

void Vault::LoadVaultData() {
  gold = VoziDAZ::GetInt("gold", 100);
  arenaTickets = VoziDAZ::GetInt("arenaTickets", 0);
  talentPoints = VoziDAZ::GetInt("talentPoints", 0);
  NotifyTalents();
  sessionGold = 0;
}

void Vault::PlusGold(int value) {
  gold += value;
  sessionGold += value;
  VoziDAZ::SetInt("gold", gold);
  if (QuestManager* q = QuestManager::Instance()) q->UpdateObjectiveProgress(ObjectiveType::UnlockTalent, "daily_gold_quest", value);
  VoziDAZ::Save(false);
}

void Vault::MinusGold(int value) {
  gold = std::max(0, gold - value);
  if (QuestManager* q = QuestManager::Instance())
    q->UpdateObjectiveProgress(ObjectiveType::InteractWithBuilding, "daily_spendgold_quest", value);
  VoziDAZ::SetInt("gold", gold);
  VoziDAZ::Save(false);
}

void Vault::LoseSessionGold(float percentage) {
  if (sessionGold <= 0) return;
  float lossF = static_cast<float>(sessionGold) * percentage;
  int loss = engine::RoundToInt(lossF);
  if (loss <= 0) return;
  gold = std::max(0, gold - loss);
  sessionGold = std::max(0, sessionGold - loss);
  VoziDAZ::SetInt("gold", gold);
}

void Vault::PlusArenaTickets(int amount) {
  arenaTickets += amount;
  VoziDAZ::SetInt("arenaTickets", arenaTickets);
}

void Vault::MinusArenaTickets(int amount) {
  arenaTickets = std::max(0, arenaTickets - amount);
  VoziDAZ::SetInt("arenaTickets", arenaTickets);
}

void Vault::PlusTalentPoints(int amount) {
  talentPoints += amount;
  VoziDAZ::SetInt("talentPoints", talentPoints);
  NotifyTalents();
}

void Vault::MinusTalentPoints(int amount) {
  talentPoints -= amount;
  VoziDAZ::SetInt("talentPoints", talentPoints);
  NotifyTalents();
}

void Vault::Reset() {
  gold = arenaTickets = sessionGold = talentPoints = 0;
}

}  // namespace game
