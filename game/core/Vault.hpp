#pragma once
// The process-wide wallet: gold, the run's gold, arena tickets and talent points. Every change
// goes through the static operations, which also write the amounts into the save store.
#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"

namespace game {

class Vault : public engine::Component {
 public:
  enum class CurrencyType { None = 0, ArenaTickets = 1, TalentPoints = 2 };

  static inline int gold = 0;
  static inline int arenaTickets = 0;
  static inline int sessionGold = 0;
  static inline int talentPoints = 0;

  // Called once by the start-up loader after the save record is ready.
  void LoadVaultData();

  static int GetGold() { return gold; }
  static int GetSessionGold() { return sessionGold; }
  static int GetArenaTickets() { return arenaTickets; }
  static int GetTalentPoints() { return talentPoints; }

  static void PlusGold(int value);
  static void MinusGold(int value);
  static void LoseSessionGold(float percentage);
  static void ResetSessionGold() { sessionGold = 0; }
  static void PlusArenaTickets(int amount);
  static void MinusArenaTickets(int amount);
  static void PlusTalentPoints(int amount);
  static void MinusTalentPoints(int amount);

  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace game
