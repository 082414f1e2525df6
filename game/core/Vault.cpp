/*
 * Keeps the player's currencies in static fields and mirrors each change into the VoziDAZ store.
 * An operation refuses a negative amount, computes a bounded new total, and writes it under its
 * key. The gold operations also report to the quest manager and save at once; the others leave the
 * saving to someone else. Load must run before any change, or the stored totals are overwritten by
 * sums that started from 0.
 */
#include "game/core/Vault.hpp"

#include <algorithm>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "game/core/GPSLoader/StoredNumbers.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

namespace game {

namespace {
void NotifyTalents() {
  if (TalentManager* t = TalentManager::Instance()) t->NotifyTalentPointsLoadedFromVault();
}

// Shared ceiling of all amounts; for talent points its negative is also the floor.
constexpr int kMax = StoredNumbers::kMaxAmount;

// A negative amount would turn a gain into a loss or a payment into a gain: refused, so bad data
// (a negative price or reward) cannot mint or burn currency.
bool Refused(const char* operation, int amount) {
  if (amount >= 0) return false;
  engine::Log::Warning(std::string("Vault: ") + operation + "(" + std::to_string(amount) + ") refused: negative amount");
  return true;
}
}  // namespace

// The points are assigned before the talents are notified, so a listener reads the loaded value.
// Session gold has no key in the store and starts at 0.
void Vault::LoadVaultData() {
  gold = VoziDAZ::GetInt("gold", 100);
  arenaTickets = VoziDAZ::GetInt("arenaTickets", 0);
  talentPoints = VoziDAZ::GetInt("talentPoints", 0);
  NotifyTalents();
  sessionGold = 0;
}

void Vault::PlusGold(int value) {
  if (Refused("PlusGold", value)) return;
  gold = StoredNumbers::AddSaturated(gold, value, 0, kMax);
  sessionGold = StoredNumbers::AddSaturated(sessionGold, value, 0, kMax);
  VoziDAZ::SetInt("gold", gold);
  if (QuestManager* q = QuestManager::Instance()) q->UpdateObjectiveProgress(ObjectiveType::UnlockTalent, "daily_gold_quest", value);
  VoziDAZ::Save(false);
}

// Gold stops at 0, yet the quest is credited with the full value: paying 50 out of 30 leaves 0 and
// reports 50. Session gold is not reduced by spending.
void Vault::MinusGold(int value) {
  if (Refused("MinusGold", value)) return;
  gold = std::max(0, gold - value);
  if (QuestManager* q = QuestManager::Instance())
    q->UpdateObjectiveProgress(ObjectiveType::InteractWithBuilding, "daily_spendgold_quest", value);
  VoziDAZ::SetInt("gold", gold);
  VoziDAZ::Save(false);
}

// The percentage is a fraction of the session gold, not of all gold. With gold 30, session gold 80
// and 0.5 the loss is 40, leaving gold 0 and session gold 40. A loss that rounds to 0 changes
// nothing.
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
  if (Refused("PlusArenaTickets", amount)) return;
  arenaTickets = StoredNumbers::AddSaturated(arenaTickets, amount, 0, kMax);
  VoziDAZ::SetInt("arenaTickets", arenaTickets);
}

void Vault::MinusArenaTickets(int amount) {
  if (Refused("MinusArenaTickets", amount)) return;
  arenaTickets = std::max(0, arenaTickets - amount);
  VoziDAZ::SetInt("arenaTickets", arenaTickets);
}

void Vault::PlusTalentPoints(int amount) {
  if (Refused("PlusTalentPoints", amount)) return;
  talentPoints = StoredNumbers::AddSaturated(talentPoints, amount, -kMax, kMax);
  VoziDAZ::SetInt("talentPoints", talentPoints);
  NotifyTalents();
}

// The balance may go negative: 2 points minus 5 gives -3. Negating the amount cannot overflow,
// since negative ones were refused above.
void Vault::MinusTalentPoints(int amount) {
  if (Refused("MinusTalentPoints", amount)) return;
  // No lower bound: a payment is checked by the talent window before it is made.
  talentPoints = StoredNumbers::AddSaturated(talentPoints, -amount, -kMax, kMax);
  VoziDAZ::SetInt("talentPoints", talentPoints);
  NotifyTalents();
}

// Clears only the memory, not the store, so a later load brings the stored amounts back.
void Vault::Reset() {
  gold = arenaTickets = sessionGold = talentPoints = 0;
}

}  // namespace game
