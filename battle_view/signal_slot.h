#pragma once

// SignalSlot: the battle-wide render signals, static events without
// instances. The views raise OnSpellRemove when a zone spell leaves; render
// spells follow BattlePauseEvent, FeatureStart and FeatureOver.
//
// Each raiser calls the subscribers in subscription order; when one
// throws, the rest of that raise is skipped, the exception is written to
// the engine's error log and the raiser returns normally.
//
// Threading: main thread only; the events have no lock.

#include <cstdint>
#include <functional>

#include "zone/instance/handler_list.h"

namespace CommonAIClient {
class ZoneSpell;
}

class SignalSlot {
 public:
  using SpellRemoveHandler = std::function<void(CommonAIClient::ZoneSpell& zoneSpell)>;
  using FlagHandler = std::function<void(bool)>;
  using UnitIdHandler = std::function<void(uint32_t unitId)>;
  using Handler = std::function<void()>;
  // Names one subscription for its remove operation.
  using Token = uint64_t;

  SignalSlot() = delete;

  static Token AddOnSpellRemove(SpellRemoveHandler h);
  static bool RemoveOnSpellRemove(Token t);
  static Token AddBattlePauseEvent(FlagHandler h);  // isPause
  static bool RemoveBattlePauseEvent(Token t);
  static Token AddOnGameOver(FlagHandler h);  // isWin
  static bool RemoveOnGameOver(Token t);
  static Token AddFeatureStart(UnitIdHandler h);
  static bool RemoveFeatureStart(Token t);
  static Token AddFeatureOver(Handler h);
  static bool RemoveFeatureOver(Token t);
  static Token AddCollectDropItem(Handler h);
  static bool RemoveCollectDropItem(Token t);

  static void ExcSpellRemove(CommonAIClient::ZoneSpell& zoneSpell);
  static void ExcBattlePauseEvent(bool isPause);
  static void ExcGameOverEvent(bool isWin);
  static void ExcFeatureStart(uint32_t id);
  static void ExcFeatureOver();
  static void ExcCollectDropItem();
};
