/*
 * Keeps six lists of handlers behind static add, remove and raise functions. Each Add returns a
 * token that the Remove of the same event takes, and each Exc function runs its list through
 * InvokeGuarded. The lists last as long as the process, so a subscriber that captures an object
 * must remove its handler before that object dies.
 */
#include "battle_view/signal_slot.h"

#include "battle_view/display_wrappers_internal.h"

namespace {

template <class H>
using Signal = CommonAI::Zone::Instance::HandlerList<H>;

struct Signals {
  Signal<SignalSlot::SpellRemoveHandler> OnSpellRemove;
  Signal<SignalSlot::FlagHandler> BattlePauseEvent;
  Signal<SignalSlot::FlagHandler> OnGameOver;
  Signal<SignalSlot::UnitIdHandler> FeatureStart;
  Signal<SignalSlot::Handler> FeatureOver;
  Signal<SignalSlot::Handler> CollectDropItem;
};

Signals& All() {
  // Built on first use, so subscribing works even during the static initialisation of another
  // source file.
  static Signals signals;
  return signals;
}

constexpr std::string_view kOwner = "SignalSlot";

}  // namespace

// Tokens are plain integers and belong to the list that issued them; the compiler does not stop
// one being passed to another event's Remove.
SignalSlot::Token SignalSlot::AddOnSpellRemove(SpellRemoveHandler h) { return All().OnSpellRemove.Add(std::move(h)); }
bool SignalSlot::RemoveOnSpellRemove(Token t) { return All().OnSpellRemove.Remove(t); }
SignalSlot::Token SignalSlot::AddBattlePauseEvent(FlagHandler h) { return All().BattlePauseEvent.Add(std::move(h)); }
bool SignalSlot::RemoveBattlePauseEvent(Token t) { return All().BattlePauseEvent.Remove(t); }
SignalSlot::Token SignalSlot::AddOnGameOver(FlagHandler h) { return All().OnGameOver.Add(std::move(h)); }
bool SignalSlot::RemoveOnGameOver(Token t) { return All().OnGameOver.Remove(t); }
SignalSlot::Token SignalSlot::AddFeatureStart(UnitIdHandler h) { return All().FeatureStart.Add(std::move(h)); }
bool SignalSlot::RemoveFeatureStart(Token t) { return All().FeatureStart.Remove(t); }
SignalSlot::Token SignalSlot::AddFeatureOver(Handler h) { return All().FeatureOver.Add(std::move(h)); }
bool SignalSlot::RemoveFeatureOver(Token t) { return All().FeatureOver.Remove(t); }
SignalSlot::Token SignalSlot::AddCollectDropItem(Handler h) { return All().CollectDropItem.Add(std::move(h)); }
bool SignalSlot::RemoveCollectDropItem(Token t) { return All().CollectDropItem.Remove(t); }

void SignalSlot::ExcSpellRemove(CommonAIClient::ZoneSpell& zoneSpell) {
  // Handlers take the spell by reference, so one that keeps its address depends on the spell's
  // lifetime.
  BattleViewInternal::InvokeGuarded(kOwner, "OnSpellRemove", All().OnSpellRemove, zoneSpell);
}
void SignalSlot::ExcBattlePauseEvent(bool isPause) {
  BattleViewInternal::InvokeGuarded(kOwner, "BattlePauseEvent", All().BattlePauseEvent, isPause);
}
void SignalSlot::ExcGameOverEvent(bool isWin) {
  // Shares FlagHandler with the pause event, so a handler added to the wrong one still compiles:
  // true means won here and paused there.
  BattleViewInternal::InvokeGuarded(kOwner, "OnGameOver", All().OnGameOver, isWin);
}
void SignalSlot::ExcFeatureStart(uint32_t id) {
  BattleViewInternal::InvokeGuarded(kOwner, "FeatureStart", All().FeatureStart, id);
}
void SignalSlot::ExcFeatureOver() { BattleViewInternal::InvokeGuarded(kOwner, "FeatureOver", All().FeatureOver); }
void SignalSlot::ExcCollectDropItem() {
  BattleViewInternal::InvokeGuarded(kOwner, "CollectDropItem", All().CollectDropItem);
}
