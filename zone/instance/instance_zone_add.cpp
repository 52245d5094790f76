// Adding and removing zone objects, the unit callbacks and the context
// registers they fill.

#include <exception>
#include <string>

#include "base/lang/composite_format.h"
#include "base/lang/exceptions.h"
#include "base/math/c_math.h"
#include "base/math/vector2.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_spell.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/instance_zone_factory.h"
#include "zone/messages/sync_records.h"
#include "zone/messages/zone_events.h"
#include "zone/units/i_summoned_unit.h"
#include "zone/units/default_units.h"
#include "zone/units/instance_building.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_manual.h"
#include "zone/units/instance_pet.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_summon.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_skills.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Vector::Vector2;

namespace {

// The message of a failure that goes on to the caller.
std::string FailureMessage(const std::exception_ptr& error) {
  // Rethrowing is the only way to get at the type of a stored exception. The pointer must not be
  // null, so callers come here only from a catch block, right after std::current_exception(). The
  // text is copied into the returned string before the exception can go away.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

// Builds the client's add event from the finished spell. The flags are worked out from the fields
// set above them, so those fields have to be filled first.
Ref<AddSpellEvent> MakeAddSpellEvent(InstanceSpell& spell, bool half) {
  auto add = CommonLang::New<AddSpellEvent>();
  add->launch_data = spell.LaunchData();
  add->spell_id = spell.ID();
  // An id of 0 stands for no unit, here and for the launcher and the target object.
  add->sender_unit_id = spell.Sender() != nullptr ? spell.Sender()->ID() : 0;
  add->launcher_unit_id = spell.Launcher() != nullptr ? spell.Launcher()->ID() : 0;
  add->target_obj_id = spell.TargetID();
  add->target_pos = spell.TargetPos();
  add->x = spell.X();
  add->y = spell.Y();
  add->direction = spell.Direction();
  add->height = spell.Z();
  // Compares ids, not pointers. Sender 7 with launcher 7 sets the flag; sender 7 with no launcher
  // compares 7 with 0 and leaves it clear.
  add->IsLauncherSender(add->launcher_unit_id == add->sender_unit_id);
  const SpellTemplate* info = spell.Info().get();
  // The position itself is put in the event for every motion type, but only a Cannon spell that
  // has one is flagged as aimed at a point.
  add->IsTargetPos(info != nullptr && info->MType == SpellTemplate::MotionType::Cannon &&
                   add->target_pos != nullptr);
  add->IsTargetObject(add->target_obj_id != 0);
  add->IsHeight(add->height != 0.0f);
  add->IsHalf(half);
  add->IsSyncPos(info != nullptr && info->IsLaunchSpellEventSyncPos());
  return add;
}

}  // namespace

// --- Adding units ---

Ref<InstanceUnit> InstanceZone::CreateUnit(const Ref<UnitInfo>& info, const Str& name,
                                           uint8_t force, int32_t level) {
  // A null info gives a null unit, which AddUnit passes on as a null result instead of an
  // exception.
  if (info == nullptr) return nullptr;
  // The factory has the first say. Null from it means it has no unit of its own for this info, and
  // the choices below take over.
  Ref<InstanceUnit> unit = TemplateManager::Factory().CreateUnit(*this, info, name, force, level);
  if (unit != nullptr) return unit;
  // The zone's own choice has no trigger or neutral kind; those get a guard.
  if (info->UType == UnitInfo::UnitType::TYPE_TRIGGER ||
      info->UType == UnitInfo::UnitType::TYPE_NEUTRALITY) {
    return InstanceUnit::Create<InstanceGuard>(*this, info, name, force, level);
  }
  return CreateDefaultUnit(*this, info, name, force, level);
}

InstanceUnit* InstanceZone::AddUnit(const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                                    int32_t level, float x, float y, float direction,
                                    Ref<AddUnitEvent>* add, InstanceUnit* summoner) {
  // Cleared before anything can fail, so a caller never reads a stale event after a null return or
  // the exception for a full zone.
  if (add != nullptr) *add = nullptr;
  // Dead units not yet removed count too.
  if (mObjects->UnitsCount() >= mMaxUnitCount) {
    throw CommonLang::Exception(CommonLang::Format("Zone Unit is full, MaxUnit={0}", {mMaxUnitCount}));
  }
  Ref<InstanceUnit> obj = CreateUnit(info, name, force, level);
  if (obj == nullptr) return nullptr;
  // A refused position ends the call before the unit is registered, so neither the object list nor
  // mLastAddedUnit ever sees it.
  if (!obj->tryAdd(x, y, direction)) return nullptr;
  mObjects->AddObject(obj);
  mLastAddedUnit = obj;
  // Set before onAdded and the added handlers run, so they can already ask a summoned unit for its
  // summoner. The summoner may be null.
  if (auto* summoned = dynamic_cast<ISummonedUnit*>(obj.get())) summoned->SummonerUnit(summoner);
  Ref<AddUnitEvent> evt;
  // While the zone's events are closed no event is made: the caller's add stays null and a handler
  // failure travels only as the exception.
  if (!CloseQueueEvent()) {
    evt = CommonLang::New<AddUnitEvent>();
    evt->sender = obj.get();
    // Queued before the handlers run, so that events they queue come after this one. The queue
    // shares the object, which is why ErrorMessage and Sync can still be filled in below. A unit
    // hidden from clients is not queued, yet the caller still gets its event.
    if (obj->ClientVisible()) queueEvent(evt, obj.get());
  }
  std::exception_ptr failure;
  try {
    obj->onAdded(*this);
    mOnUnitAdded.Invoke(*this, *obj);
  } catch (...) {
    // The failure is held back so that the event, which may already be queued, is completed first.
    failure = std::current_exception();
    if (evt != nullptr) evt->ErrorMessage = FailureMessage(failure);
  }
  // Delivered at the end of the tick: clients see the state after the
  // added handlers.
  if (evt != nullptr) evt->Sync = std::dynamic_pointer_cast<SyncUnitInfo>(obj->GenSyncInfo(true));
  if (add != nullptr) *add = evt;
  // The unit is already registered at this point and stays in the zone although the caller gets an
  // exception.
  if (failure) std::rethrow_exception(failure);
  return obj.get();
}

InstanceUnit* InstanceZone::AddUnit(int32_t unitTemplateID, const Str& name, uint8_t force,
                                    int32_t level, float x, float y, float direction) {
  // Missing templates or an unknown id give null. Beyond that, the full-zone exception and handler
  // failures of the other overload come through here too.
  if (mTemplates == nullptr) return nullptr;
  Ref<UnitInfo> info = mTemplates->getUnit(unitTemplateID);
  if (info == nullptr) return nullptr;
  return AddUnit(info, name, force, level, x, y, direction, nullptr, nullptr);
}

// --- Adding items ---

InstanceItem* InstanceZone::AddItem(const Ref<ItemTemplate>& item, const Str& name, float x,
                                    float y, float direction, uint8_t force,
                                    Ref<AddItemEvent>* add, InstanceUnit* creater) {
  if (add != nullptr) *add = nullptr;
  Ref<InstanceItem> obj = TemplateManager::Factory().CreateItem(*this, item, name, force, creater);
  // Unlike a unit, an item the factory does not make is an error. A null result from this method
  // therefore means that tryAdd refused the position.
  if (obj == nullptr) {
    throw CommonLang::InvalidOperationException("The zone factory made no item.");
  }
  obj->setPos(x, y, false);
  if (!obj->tryAdd(x, y, direction)) return nullptr;
  mObjects->AddObject(obj);
  mLastCreatedInstanceItem = obj;
  // Items announce themselves even while the zone's own events are closed.
  auto evt = CommonLang::New<AddItemEvent>();
  evt->sender = obj.get();
  if (obj->ClientVisible()) queueEvent(evt, obj.get());
  std::exception_ptr failure;
  try {
    obj->onAdded(*this);
    mItemAdded.Invoke(*this, *obj, creater);
  } catch (...) {
    // As with units, the failure waits until the queued event has its message and sync data; the
    // item stays in the zone.
    failure = std::current_exception();
    evt->ErrorMessage = FailureMessage(failure);
  }
  evt->Sync = std::dynamic_pointer_cast<SyncItemInfo>(obj->GenSyncInfo(true));
  if (add != nullptr) *add = evt;
  if (failure) std::rethrow_exception(failure);
  return obj.get();
}

InstanceItem* InstanceZone::add_item(int32_t templateID, const Str& name, uint8_t force, float x,
                                     float y) {
  if (mTemplates == nullptr) return nullptr;
  Ref<ItemTemplate> item = mTemplates->getItem(templateID);
  if (item == nullptr) return nullptr;
  // Drawn from the zone's own generator, and only once the template is found, so a failed lookup
  // does not advance the random sequence.
  float direction = CommonLang::CMath::RandomAngle(*random);
  return AddItem(item, name, x, y, direction, force, nullptr, nullptr);
}

// --- Adding spells ---

InstanceSpell* InstanceZone::AddSpell(const Ref<SpellTemplate>& spell,
                                      const Ref<LaunchSpell>& launch, InstanceZoneObject* sender,
                                      InstanceUnit* launcher, uint32_t target_obj_id,
                                      Ref<Vector2> targetPos, float startX, float startY,
                                      float direction,
                                      const Ref<SpellChainLevelInfo>& chain) {
  // The sender is required, while the launcher may be null; the steps that use the launcher check
  // for it.
  if (spell == nullptr || sender == nullptr) return nullptr;
  InstanceUnit* target = nullptr;
  // An explicit id wins and leaves targetPos as the caller gave it. Without an id, a target is
  // searched for only if the launch data asks for it, there is a launcher, and the formula does
  // not treat the properties as aiming at a scene position.
  if (target_obj_id != 0) {
    target = getUnit(target_obj_id);
  } else if (launch != nullptr && launch->IsCustomTargetSelect() && launcher != nullptr &&
             !mFormula->IsTargetByScenePosByTargetProperties(launch->TargetProperties.get())) {
    target = mFormula->TryGetTargetForTargetProperties(*launcher, launch->TargetProperties.get(),
                                                       ModeSelectTargetEnum::ModeSpell);
    // A target found by search also replaces the caller's target point, so the motion types below
    // that start at targetPos start on that unit.
    if (target != nullptr) targetPos = CommonLang::New<Vector2>(target->X(), target->Y());
  }
  using MType = SpellTemplate::MotionType;
  // Settles where the spell starts and whether it can exist without a target. For example, with a
  // start of (0, 0) and a targetPos of (5, 7), an AOE spell begins at (5, 7), while a Chain spell
  // keeps (0, 0) but needs a target unit.
  switch (spell->MType) {
    case MType::Immovability:
    case MType::AOE:
      // These types need a target point; without one they stay at the start.
      if (targetPos != nullptr) {
        startX = targetPos->X();
        startY = targetPos->Y();
      }
      break;
    case MType::BindingTarget:
      // A bound spell takes its start from the unit, so without one there is no place to put it
      // and nothing is created.
      if (target == nullptr) return nullptr;
      startX = target->X();
      startY = target->Y();
      break;
    case MType::SelectTarget:
      if (targetPos != nullptr) {
        startX = targetPos->X();
        startY = targetPos->Y();
      }
      break;
    case MType::SeekerMissile:
    case MType::SeekerSelectTarget:
      // The spell finds its own target.
      target = nullptr;
      break;
    case MType::Chain:
      if (target == nullptr) return nullptr;
      break;
    default:
      break;
  }
  // Checked after the target rules, so a spell that lacks its required target returns null even in
  // a full zone, without an exception.
  if (mObjects->SpellsCount() >= kMaxSpellCount) {
    throw CommonLang::Exception(CommonLang::Format("Zone Spell is full, MaxSpell={0}", {kMaxSpellCount}));
  }
  Ref<InstanceSpell> obj =
      TemplateManager::Factory().CreateSpell(*this, spell, launch, launcher, sender);
  if (obj == nullptr) {
    throw CommonLang::InvalidOperationException("The zone factory made no spell.");
  }
  // Direction, chain data and target point are in place before tryAdd; the target unit is set only
  // once the spell has been accepted.
  obj->faceTo(direction);
  obj->setChainInfo(chain);
  obj->setTargetPos(targetPos);
  if (!obj->tryAdd(startX, startY, direction)) return nullptr;
  obj->setTarget(target);
  mObjects->AddObject(obj);
  // A spell without info leaves the register at the previous spell.
  if (obj->Info() != nullptr) mLastLaunchSpell = obj->Info();
  obj->onAdded(*this);
  if (obj->ClientVisible() && !CloseQueueEvent()) {
    // The event copies its values here, so it shows the spell as onAdded left it, unlike unit and
    // item events, which are queued first and filled in later.
    queueEvent(MakeAddSpellEvent(*obj, IsHalfSync()), obj.get());
  }
  if (launcher != nullptr) launcher->onLaunchSpell(*obj);
  return obj.get();
}

// --- Removing ---

bool InstanceZone::RemoveObject(InstanceZoneObject& obj) {
  // Keeps the object alive to the end, whoever else lets go of it.
  Ref<InstanceZoneObject> keep = CommonLang::RefOf(&obj);
  // The object leaves the list before any callback runs, so handlers find the zone without it.
  // False means it was not in the list, and then nothing else happens.
  if (!mObjects->RemoveObject(obj)) return false;
  obj.onRemoved(*this);
  if (auto* unit = obj.AsUnit()) {
    mFormula->OnUnitRemoved(*unit);
    mOnUnitRemoved.Invoke(*this, *unit);
  }
  if (obj.ClientVisible() && !CloseQueueEvent()) {
    queueEvent(CommonLang::New<RemoveObjectEvent>(obj.ID()), &obj);
  }
  // Disposal comes last because the callbacks, the formula and the event above still use the
  // object.
  obj.Dispose();
  return true;
}

Ref<InstanceZoneObject> InstanceZone::RemoveObjectByID(uint32_t oid) {
  InstanceZoneObject* obj = GetObject(oid);
  if (obj == nullptr) return nullptr;
  Ref<InstanceZoneObject> keep = CommonLang::RefOf(obj);
  // The returned reference keeps the object's memory alive, but RemoveObject has already disposed
  // of it.
  return RemoveObject(*obj) ? keep : nullptr;
}

bool InstanceZone::CheckSpellLife(InstanceUnit& unit, LaunchSpell& launchSpell) {
  return mFormula->TryCheckSpellLife(unit, launchSpell);
}

void InstanceZone::DamageBlockUnitSkillState(InstanceUnit& attacker, InstanceUnit& target,
                                             int32_t attackerSkillId,
                                             int32_t targetBlockedSkillId) {
  mFormula->BlockTargetSkill(attacker, target, attackerSkillId, targetBlockedSkillId);
}

// --- Unit callbacks ---

void InstanceZone::cb_unitDamageCallBack(InstanceUnit& target, InstanceUnit* attacker,
                                         int64_t reduceHP, Formula::AttackSource* source) {
  // The registers are written before any callback, so handlers can read who was hit and by whom.
  // Without an attacker, mLastAttackUnit keeps the attacker of an earlier hit.
  mLastHittedUnit = CommonLang::RefOf(&target);
  if (attacker != nullptr) {
    // The attacker hears of the hit first, then the target, then the zone's handlers.
    mLastAttackUnit = CommonLang::RefOf(attacker);
    attacker->callback_onAttack(*this, &target, reduceHP, source);
  }
  target.callback_onDamage(*this, attacker, reduceHP, source);
  mOnUnitDamage.Invoke(*this, target, attacker, reduceHP, source);
}

void InstanceZone::cb_unitDeadCallBack(InstanceUnit& obj, InstanceUnit* attacker,
                                       Formula::AttackSource* source) {
  statisticForceDead(obj);
  Ref<InstanceUnit> dead = CommonLang::RefOf(&obj);
  mLastHittedUnit = dead;
  mLastKilledUnit = dead;
  // A death without an attacker counts as the unit's own doing. From here on attacker is never
  // null, and the drops use the dead unit's own force.
  if (attacker == nullptr) attacker = &obj;
  mLastAttackUnit = CommonLang::RefOf(attacker);
  obj.doDead(attacker);
  obj.deadDropItems(attacker->Force());
  const int32_t dropMoney = obj.Info() != nullptr ? obj.Info()->DropMoney : 0;
  // The killer is paid before the formula and the death handlers run, so they see the new sum: 120
  // held plus a DropMoney of 50 gives 170. Without info the drop is 0.
  attacker->CurrentMoney(attacker->CurrentMoney() + dropMoney);
  mFormula->OnUnitDead(obj, attacker, source);
  obj.callback_onDead(*this, attacker);
  mOnUnitDead.Invoke(*this, obj, attacker);
}

void InstanceZone::cb_unitActivatedCallBack(InstanceUnit& obj) {
  mLastActivatedUnit = CommonLang::RefOf(&obj);
  obj.callback_onActivated(*this);
  mOnUnitActivated.Invoke(*this, obj);
}

void InstanceZone::cb_unitRebirthCallBack(InstanceUnit& obj) {
  mLastRebirthUnit = CommonLang::RefOf(&obj);
  obj.callback_onRebirth(*this);
  mOnUnitRebirth.Invoke(*this, obj);
}

void InstanceZone::cb_unitGotInventoryItemCallBack(InstanceUnit& obj,
                                                   const Ref<ItemTemplate>& item, int32_t count) {
  // A null item is ignored completely: the register keeps its last item and no callback runs.
  if (item == nullptr) return;
  mLastUnitGotInventoryItem = item;
  obj.callback_onGotInventoryItem(*this, *item);
  // The count goes only to the zone's handlers; the unit's own callback gets just the item.
  mOnUnitGotInventoryItem.Invoke(*this, obj, *item, count);
}

void InstanceZone::cb_unitLostInventoryItemCallBack(InstanceUnit& obj,
                                                    const Ref<ItemTemplate>& item, int32_t count) {
  if (item == nullptr) return;
  mLastUnitLostInventoryItem = item;
  obj.callback_onLostInventoryItem(*this, *item);
  mOnUnitLostInventoryItem.Invoke(*this, obj, *item, count);
}

void InstanceZone::cb_unitGotInstanceItemCallBack(InstanceUnit& obj, InstanceItem& item) {
  mLastUnitGotInstanceItem = CommonLang::RefOf(&item);
  obj.callback_onGotInstanceItem(*this, item);
  mOnUnitGotInstanceItem.Invoke(*this, obj, item);
}

void InstanceZone::cb_unitUseItemCallBack(InstanceUnit& obj, const Ref<ItemTemplate>& item,
                                          InstanceUnit* item_creater) {
  if (item == nullptr) return;
  mLastUnitUseItem = item;
  obj.callback_onUseItem(*this, *item, item_creater);
  mOnUnitUseItem.Invoke(*this, obj, *item, item_creater);
}

void InstanceZone::cb_unitGotBuffCallBack(InstanceUnit& obj, InstanceUnit::BuffState& buff) {
  // A buff without data leaves the register unchanged, but the callbacks still run.
  if (buff.Data() != nullptr) mLastUnitGotBuff = buff.Data();
  obj.callback_onGotBuff(*this, buff);
  mOnUnitGotBuff.Invoke(*this, obj, buff);
}

void InstanceZone::cb_unitGotMoneyCallBack(InstanceUnit& obj, int32_t add_money) {
  // Money has no register and no callback on the unit, and the handlers are not given the zone.
  mOnUnitGotMoney.Invoke(obj, add_money);
}

void InstanceZone::cb_unitPickUnitCallBack(InstanceUnit& src, InstanceUnit& pickable) {
  mLastPickableUnit = CommonLang::RefOf(&pickable);
  mOnUnitPickUnit.Invoke(*this, src, pickable);
}

bool InstanceZone::cb_unitTryPickItem(InstanceUnit& unit, InstanceItem& item) {
  // Both registers are set before the handlers are asked, so they also name a pick-up that ends up
  // refused.
  mLastPickingItem = CommonLang::RefOf(&item);
  mLastPickingItemUnit = CommonLang::RefOf(&unit);
  // Every handler is asked, also after one has said no.
  bool allowed = true;
  mTryPickItem.ForEach([&](const PickItemHandler& handler) {
    if (!handler(*this, unit, item)) allowed = false;
  });
  return allowed;
}

void InstanceZone::cb_unitFinishPickItem(InstanceUnit& unit, InstanceItem& item) {
  // Uses the same handler type as the try step, but the results are ignored: a handler can no
  // longer stop the pick-up here.
  mFinishPickItem.ForEach([&](const PickItemHandler& handler) { handler(*this, unit, item); });
}

void InstanceZone::cb_unitLaunchSkill(InstanceUnit& unit, InstanceUnit::SkillState& ss) {
  // Without skill data only the unit register moves on, so the two registers may then describe
  // different launches.
  if (ss.Data != nullptr) mLastLaunchSkill = ss.Data;
  mLastLaunchSkillUnit = CommonLang::RefOf(&unit);
  mOnUnitLaunchSkill.Invoke(*this, unit, ss);
}

void InstanceZone::cb_playerReady(InstancePlayer& player) { mPlayerReady.Invoke(player); }

}  // namespace CommonAI::Zone::Instance
