// The listen_ operations of EventTriggerAdapter: each hooks one event of
// one object (or adds one timer) on behalf of a trigger.
//
// A subscription holds the script weakly and its own copy of the start
// arguments, refilled at every firing. The hooked object is held weakly
// too, and the script's OnDisposed takes back exactly the handler that was
// added, by its token. A firing that reaches a disposed script does
// nothing.

#include <utility>

#include "base/lang/numeric.h"
#include "zone/data/buff_template.h"
#include "zone/data/item_template.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_flag.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_area.h"
#include "zone/instance/zone_region.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/instance_unit_skills.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::Ref;
using CommonLang::WeakRef;
using Instance::InstanceFlag;
using Instance::InstanceItem;
using Instance::InstancePlayer;
using Instance::InstanceUnit;
using Instance::InstanceZone;
using Instance::ZoneArea;
using Instance::ZoneRegion;

namespace {

// The Ref that holds `p`, or null when none does (or `p` is null).
template <class T>
Ref<T> RefOrNull(T* p) {
  // An event only lends its objects, so this looks up the owner an object already has instead of
  // making a second one. An object that no Ref holds, such as one on the stack, gives null, and
  // the argument field it was meant for is then null too.
  if (p == nullptr) return nullptr;
  const Ref<CommonLang::Object> owner =
      static_cast<CommonLang::Object*>(p)->weak_from_this().lock();
  // The result shares the owner's count but points at `p` itself, which keeps the type T without a
  // cast back from Object.
  return owner != nullptr ? Ref<T>(owner, p) : nullptr;
}

// The script and the arguments copy of one subscription.
struct Sub {
  // Weak, because the handler sits in the hooked object's list or in a zone timer, and a strong
  // reference there would keep the script alive as long as that holder.
  WeakRef<EventTriggerAdapter> api;
  // Copies of a Sub share this one object, so the fields a handler writes are the ones Fire passes
  // on. A field the handler does not write keeps its value from the start arguments. Null in the
  // two chaining operations.
  Ref<EventArguments> copy;

  // The script while it is not disposed.
  Ref<EventTriggerAdapter> Live() const {
    // Locking first gives a strong reference, so the script cannot go away between the check and
    // the use of the result. Only disposal is checked here; an inactive script passes and is
    // turned away by TestAndDoAction.
    Ref<EventTriggerAdapter> a = api.lock();
    return a != nullptr && !a->IsDisposed() ? a : nullptr;
  }
  void Fire() const {
    // `a` holds the script for the whole run, even if an action ends it and the last outside
    // reference goes. `copy` must not be null here.
    if (const auto a = Live()) a->TestAndDoAction(*copy);
  }
};

// A hooked object: weak when a Ref holds it; otherwise the caller
// guarantees that it outlives the script.
template <class T>
class Hooked {
 public:
  // Whether a Ref holds the object is settled once, at hook time. An expired weak pointer now
  // means there is no owner; later it would mean the object is gone, and mTracked tells the two
  // cases apart.
  explicit Hooked(T& o)
      : mRaw(&o),
        mWeak(static_cast<CommonLang::Object&>(o).weak_from_this()),
        mTracked(!mWeak.expired()) {}
  // An untracked object always gives the raw pointer; a tracked one gives it only while its owner
  // lives, and null afterwards.
  T* Get() const { return !mTracked || !mWeak.expired() ? mRaw : nullptr; }

 private:
  T* mRaw;
  WeakRef<CommonLang::Object> mWeak;
  // Must stay declared after mWeak: members are initialised in declaration order, and this one is
  // computed from mWeak.
  bool mTracked;
};

// Adds `handler` to the list that `list` gives of `obj`, and its removal
// to the script's disposal.
template <class Obj, class ListOf, class Handler>
void Hook(EventTriggerAdapter& api, Obj& obj, ListOf list, Handler handler) {
  // `list` points to the member function that returns the handler list, so one template serves
  // zones, units and other scripts. The handler is added before its removal is registered, because
  // the removal needs the token.
  const auto token = (obj.*list)().Add(std::move(handler));
  // The removal captures neither the script nor a strong reference to the object, so waiting for
  // disposal keeps nothing alive.
  api.OnDisposed().Add([hook = Hooked<Obj>(obj), list, token](EventTriggerAdapter&) {
    // When the object is already gone, its handler list went with it and the removal is skipped.
    if (Obj* o = hook.Get()) (o->*list)().Remove(token);
  });
}

// The same for objects whose events are reached through Add/Remove calls.
template <class Obj, class AddFn, class RemoveFn, class Handler>
void HookBy(EventTriggerAdapter& api, Obj& obj, AddFn add, RemoveFn remove, Handler handler) {
  // Flags, regions and areas offer a pair of calls per event instead of a list. `add` and `remove`
  // must belong to the same event, or the token would go to one that did not issue it.
  const auto token = (obj.*add)(std::move(handler));
  api.OnDisposed().Add([hook = Hooked<Obj>(obj), remove, token](EventTriggerAdapter&) {
    if (Obj* o = hook.Get()) (o->*remove)(token);
  });
}

// The four attack-source fields; all null without a source.
void FillSource(EventArguments& e, Formula::AttackSource* s) {
  // All four are written even without a source: the copy outlives the firing, so a field left
  // alone would still show the spell, skill or buff of the previous one. The spell unit comes as a
  // plain pointer and needs RefOrNull; the templates are assigned as they are.
  e.TriggingSpell = s != nullptr ? RefOrNull(s->FromSpellUnit) : nullptr;
  e.TriggingSkillTemplate = s != nullptr ? s->FromSkill : nullptr;
  e.TriggingSpellTemplate = s != nullptr ? s->FromSpell : nullptr;
  e.TriggingBuffTemplate = s != nullptr ? s->FromBuff : nullptr;
}

int32_t SecondsToMS(float seconds) {
  // The product is formed in float and then widened for the truncation: 1.5 gives 1500, 0.0625
  // gives 62.5 and so 62, and 0.0005 gives 0.
  return CommonLang::TruncToS32(static_cast<double>(seconds * 1000.0f));
}

}  // namespace

// Declares `s`, which the handlers capture by value. Weak() is empty for a script that no Ref
// holds; its subscription would be added but could never run it, so a script must be held by a Ref
// before it listens.
#define ET_SUB           \
  Sub s {                \
    Weak(), args.Clone() \
  }

// The plainest form of the pattern used below: make the Sub, hook a list, fire from the handler.
// Nothing is recorded for this event, so the script sees the start arguments unchanged.
void EventTriggerAdapter::listen_SceneInit(const EventArguments& args, InstanceZone& zone) {
  ET_SUB;
  Hook(*this, zone, &InstanceZone::OnInit, [s](InstanceZone&) { s.Fire(); });
}

// This handler answers the zone with a bool. The script runs first and `decision` is asked
// afterwards, so the actions have run, or been scheduled, before the pick is allowed or refused.
void EventTriggerAdapter::listen_TryPickItem(const EventArguments& args, InstanceZone& zone,
                                             TryPickItemHandler decision) {
  ET_SUB;
  Hook(*this, zone, &InstanceZone::OnTryPickItem,
       [s, decision = std::move(decision)](InstanceZone&, InstanceUnit& unit,
                                           InstanceItem& item) -> bool {
         // True means that this handler does not object, so a disposed script has no say in the
         // pick.
         if (s.Live() == nullptr) return true;
         // Filled before Fire, since the run and `decision` both read the same copy.
         s.copy->TriggingUnit = RefOrNull(&unit);
         s.copy->TriggingItem = RefOrNull(&item);
         s.copy->TriggingItemTemplate = item.Info();
         s.Fire();
         // A script that its own run ended no longer decides.
         if (s.Live() == nullptr || !decision) return true;
         // `unit` and `item` are also passed directly, so the decision has them even when no Ref
         // holds them and the fields in the copy are null.
         return decision(*s.copy, unit, item);
       });
}

void EventTriggerAdapter::listen_RecvMessageFromGS(const EventArguments& args, InstanceZone& zone) {
  ET_SUB;
  // The message is not put into the copy, so the arguments tell the script only that one arrived.
  Hook(*this, zone, &InstanceZone::OnRecvMessageFromGS,
       [s](InstanceZone&, SendMessageR2B*) { s.Fire(); });
}

void EventTriggerAdapter::listen_ItemAdded(const EventArguments& args, InstanceZone& zone) {
  ET_SUB;
  // The unit that comes with the event is ignored, so TriggingUnit stays as the start arguments
  // had it.
  Hook(*this, zone, &InstanceZone::OnItemAdded,
       [s](InstanceZone&, InstanceItem& item, InstanceUnit*) {
         s.copy->TriggingItem = RefOrNull(&item);
         s.copy->TriggingItemTemplate = item.Info();
         s.Fire();
       });
}

void EventTriggerAdapter::listen_FlagOpened(const EventArguments& args, InstanceFlag& flag) {
  ET_SUB;
  // Opened maps to the flag's Enabled event, and closed, below, to its Disabled event. The add and
  // remove calls have to be changed together.
  HookBy(*this, flag, &InstanceFlag::AddOnFlagEnabled, &InstanceFlag::RemoveOnFlagEnabled,
         [s](InstanceFlag& f) {
           s.copy->TriggingFlag = RefOrNull(&f);
           s.Fire();
         });
}

void EventTriggerAdapter::listen_FlagClosed(const EventArguments& args, InstanceFlag& flag) {
  ET_SUB;
  HookBy(*this, flag, &InstanceFlag::AddOnFlagDisabled, &InstanceFlag::RemoveOnFlagDisabled,
         [s](InstanceFlag& f) {
           s.copy->TriggingFlag = RefOrNull(&f);
           s.Fire();
         });
}

void EventTriggerAdapter::listen_RegionSpawnOver(const EventArguments& args, ZoneRegion& region) {
  ET_SUB;
  HookBy(*this, region, &ZoneRegion::AddOnSpawnOver, &ZoneRegion::RemoveOnSpawnOver,
         [s](ZoneRegion& r) {
           // The explicit type argument stores the region as its InstanceFlag base, so script
           // elements find flags, regions and areas in the same field.
           s.copy->TriggingFlag = RefOrNull<InstanceFlag>(&r);
           s.Fire();
         });
}

void EventTriggerAdapter::listen_RegionEntered(const EventArguments& args, ZoneRegion& region) {
  ET_SUB;
  // Both the region and the unit are recorded before firing, so that the conditions can already
  // test either of them.
  HookBy(*this, region, &ZoneRegion::AddOnUnitEnter, &ZoneRegion::RemoveOnUnitEnter,
         [s](ZoneRegion& r, InstanceUnit& u) {
           s.copy->TriggingFlag = RefOrNull<InstanceFlag>(&r);
           s.copy->TriggingUnit = RefOrNull(&u);
           s.Fire();
         });
}

void EventTriggerAdapter::listen_RegionLeft(const EventArguments& args, ZoneRegion& region) {
  ET_SUB;
  HookBy(*this, region, &ZoneRegion::AddOnUnitLeave, &ZoneRegion::RemoveOnUnitLeave,
         [s](ZoneRegion& r, InstanceUnit& u) {
           // The same two fields as for entering; here TriggingUnit is the unit that left.
           s.copy->TriggingFlag = RefOrNull<InstanceFlag>(&r);
           s.copy->TriggingUnit = RefOrNull(&u);
           s.Fire();
         });
}

void EventTriggerAdapter::listen_AreaEntered(const EventArguments& args, ZoneArea& area) {
  ET_SUB;
  // ZoneArea has its own pair of calls and passes itself to the handler, so the region code cannot
  // be reused, though the area also ends up in TriggingFlag.
  HookBy(*this, area, &ZoneArea::AddOnUnitEnter, &ZoneArea::RemoveOnUnitEnter,
         [s](ZoneArea& a, InstanceUnit& u) {
           s.copy->TriggingFlag = RefOrNull<InstanceFlag>(&a);
           s.copy->TriggingUnit = RefOrNull(&u);
           s.Fire();
         });
}

void EventTriggerAdapter::listen_AreaLeft(const EventArguments& args, ZoneArea& area) {
  ET_SUB;
  HookBy(*this, area, &ZoneArea::AddOnUnitLeave, &ZoneArea::RemoveOnUnitLeave,
         [s](ZoneArea& a, InstanceUnit& u) {
           s.copy->TriggingFlag = RefOrNull<InstanceFlag>(&a);
           s.copy->TriggingUnit = RefOrNull(&u);
           s.Fire();
         });
}

// Zone-wide unit events that only name the unit.
#define ET_ZONE_UNIT_EVENT(Op, List)                                             \
  void EventTriggerAdapter::Op(const EventArguments& args, InstanceZone& zone) { \
    ET_SUB;                                                                      \
    Hook(*this, zone, &InstanceZone::List, [s](InstanceZone&, InstanceUnit& u) { \
      s.copy->TriggingUnit = RefOrNull(&u);                                      \
      s.Fire();                                                                  \
    });                                                                          \
  }
// These four differ only in the zone list they hook. `List` is pasted behind InstanceZone::, so it
// must name a list whose handlers are called with a zone and a unit; events with further arguments
// are written out below.
ET_ZONE_UNIT_EVENT(listen_GenericUnitAdded, OnUnitAdded)
ET_ZONE_UNIT_EVENT(listen_GenericUnitRemoved, OnUnitRemoved)
ET_ZONE_UNIT_EVENT(listen_GenericUnitActivated, OnUnitActivated)
ET_ZONE_UNIT_EVENT(listen_GenericUnitRebirth, OnUnitRebirth)
#undef ET_ZONE_UNIT_EVENT

void EventTriggerAdapter::listen_GenericUnitDamaged(const EventArguments& args,
                                                    InstanceZone& zone) {
  ET_SUB;
  // The triggering unit is the one that was damaged. The other unit and the number are not
  // recorded; what caused the damage reaches the script through the four source fields.
  Hook(*this, zone, &InstanceZone::OnUnitDamage,
       [s](InstanceZone&, InstanceUnit& target, InstanceUnit*, int64_t,
           Formula::AttackSource* source) {
         s.copy->TriggingUnit = RefOrNull(&target);
         FillSource(*s.copy, source);
         s.Fire();
       });
}

void EventTriggerAdapter::listen_GenericUnitDead(const EventArguments& args, InstanceZone& zone) {
  ET_SUB;
  // Only the unit that died is recorded; the second unit of the event is dropped.
  Hook(*this, zone, &InstanceZone::OnUnitDead, [s](InstanceZone&, InstanceUnit& u, InstanceUnit*) {
    s.copy->TriggingUnit = RefOrNull(&u);
    s.Fire();
  });
}

void EventTriggerAdapter::listen_GenericUnitGotInstanceItem(const EventArguments& args,
                                                            InstanceZone& zone) {
  ET_SUB;
  // This event hands over an item instance, so the instance and its template are both set. The
  // inventory events below carry a template alone.
  Hook(*this, zone, &InstanceZone::OnUnitGotInstanceItem,
       [s](InstanceZone&, InstanceUnit& u, InstanceItem& item) {
         s.copy->TriggingUnit = RefOrNull(&u);
         s.copy->TriggingItem = RefOrNull(&item);
         s.copy->TriggingItemTemplate = item.Info();
         s.Fire();
       });
}

void EventTriggerAdapter::listen_GenericUnitGotInventoryItem(const EventArguments& args,
                                                             InstanceZone& zone) {
  ET_SUB;
  // TriggingItem is left as the start arguments had it, because the event has no item instance to
  // offer. The number that comes with the template is not recorded either.
  Hook(*this, zone, &InstanceZone::OnUnitGotInventoryItem,
       [s](InstanceZone&, InstanceUnit& u, ItemTemplate& item, int32_t) {
         s.copy->TriggingUnit = RefOrNull(&u);
         s.copy->TriggingItemTemplate = RefOrNull(&item);
         s.Fire();
       });
}

void EventTriggerAdapter::listen_GenericUnitLostInventoryItem(const EventArguments& args,
                                                              InstanceZone& zone) {
  ET_SUB;
  // The counterpart of the got event, with the same fields: the template tells which item was
  // lost.
  Hook(*this, zone, &InstanceZone::OnUnitLostInventoryItem,
       [s](InstanceZone&, InstanceUnit& u, ItemTemplate& item, int32_t) {
         s.copy->TriggingUnit = RefOrNull(&u);
         s.copy->TriggingItemTemplate = RefOrNull(&item);
         s.Fire();
       });
}

void EventTriggerAdapter::listen_GenericUnitUseItem(const EventArguments& args,
                                                    InstanceZone& zone) {
  ET_SUB;
  // The first unit and the item's template are recorded; the further unit that the event names is
  // not.
  Hook(*this, zone, &InstanceZone::OnUnitUseItem,
       [s](InstanceZone&, InstanceUnit& u, ItemTemplate& item, InstanceUnit*) {
         s.copy->TriggingUnit = RefOrNull(&u);
         s.copy->TriggingItemTemplate = RefOrNull(&item);
         s.Fire();
       });
}

void EventTriggerAdapter::listen_GenericUnitGotBuff(const EventArguments& args,
                                                    InstanceZone& zone) {
  ET_SUB;
  Hook(*this, zone, &InstanceZone::OnUnitGotBuff,
       [s](InstanceZone&, InstanceUnit& u, InstanceUnit::BuffState& buff) {
         s.copy->TriggingUnit = RefOrNull(&u);
         // The script gets the template behind the buff, not the running state that the event
         // passes.
         s.copy->TriggingBuffTemplate = buff.Data();
         s.Fire();
       });
}

// Quest events: the player and the quest id.
#define ET_ZONE_QUEST_EVENT(Op, List)                                            \
  void EventTriggerAdapter::Op(const EventArguments& args, InstanceZone& zone) { \
    ET_SUB;                                                                      \
    Hook(*this, zone, &InstanceZone::List,                                       \
         [s](InstancePlayer& player, const CommonLang::Str& quest) {             \
           s.copy->TriggingUnit = RefOrNull<InstanceUnit>(&player);              \
           s.copy->TriggingQuestID = quest;                                      \
           s.Fire();                                                             \
         });                                                                     \
  }
// These handlers receive a player and no zone, hence a macro of their own. The player is stored as
// its InstanceUnit base, in the same field as other units. The completed operation hooks the list
// named OnQuestCommitted.
ET_ZONE_QUEST_EVENT(listen_GenericUnitQuestAccepted, OnQuestAccepted)
ET_ZONE_QUEST_EVENT(listen_GenericUnitQuestCompleted, OnQuestCommitted)
ET_ZONE_QUEST_EVENT(listen_GenericUnitQuestDropped, OnQuestDropped)
#undef ET_ZONE_QUEST_EVENT

void EventTriggerAdapter::listen_GenericUnitQuestStatusChanged(const EventArguments& args,
                                                               InstanceZone& zone) {
  ET_SUB;
  // The two strings after the quest id are not recorded: the script can tell which quest changed,
  // but not what those strings held.
  Hook(*this, zone, &InstanceZone::OnQuestStatusChanged,
       [s](InstancePlayer& player, const CommonLang::Str& quest, const CommonLang::Str&,
           const CommonLang::Str&) {
         s.copy->TriggingUnit = RefOrNull<InstanceUnit>(&player);
         s.copy->TriggingQuestID = quest;
         s.Fire();
       });
}

void EventTriggerAdapter::listen_GenericUnitPickUnit(const EventArguments& args,
                                                     InstanceZone& zone) {
  ET_SUB;
  // The unit that picks is the triggering one; the picked unit is not passed on.
  Hook(*this, zone, &InstanceZone::OnUnitPickUnit,
       [s](InstanceZone&, InstanceUnit& picker, InstanceUnit&) {
         s.copy->TriggingUnit = RefOrNull(&picker);
         s.Fire();
       });
}

void EventTriggerAdapter::listen_GenericUnitLaunchSkill(const EventArguments& args,
                                                        InstanceZone& zone) {
  ET_SUB;
  Hook(*this, zone, &InstanceZone::OnUnitLaunchSkill,
       [s](InstanceZone&, InstanceUnit& u, InstanceUnit::SkillState& skill) {
         s.copy->TriggingUnit = RefOrNull(&u);
         // Data is a field of the skill state, while the buff state has a Data() call.
         s.copy->TriggingSkillTemplate = skill.Data;
         s.Fire();
       });
}

void EventTriggerAdapter::listen_GenericPlayerReady(const EventArguments& args,
                                                    InstanceZone& zone) {
  ET_SUB;
  Hook(*this, zone, &InstanceZone::OnPlayerReady, [s](InstancePlayer& player) {
    // As with quests, the player goes into TriggingUnit, so elements that work on units also work
    // on players.
    s.copy->TriggingUnit = RefOrNull<InstanceUnit>(&player);
    s.Fire();
  });
}

// Events of one unit that only name the unit.
#define ET_UNIT_EVENT(Op, List)                                                  \
  void EventTriggerAdapter::Op(const EventArguments& args, InstanceUnit& unit) { \
    ET_SUB;                                                                      \
    Hook(*this, unit, &InstanceUnit::List, [s](InstanceUnit& u) {                \
      s.copy->TriggingUnit = RefOrNull(&u);                                      \
      s.Fire();                                                                  \
    });                                                                          \
  }
// The handler sits in the list of this one unit, so events of other units do not reach it. If the
// unit goes before the script does, Hooked turns the later removal into a no-op.
ET_UNIT_EVENT(listen_SpecifyUnitActivated, OnActivated)
ET_UNIT_EVENT(listen_SpecifyUnitRebirth, OnRebirth)
#undef ET_UNIT_EVENT

void EventTriggerAdapter::listen_SpecifyUnitDead(const EventArguments& args, InstanceUnit& unit) {
  ET_SUB;
  // Written out because this event passes a second unit, which the macro's handler could not
  // accept; it is dropped.
  Hook(*this, unit, &InstanceUnit::OnDead, [s](InstanceUnit& u, InstanceUnit*) {
    s.copy->TriggingUnit = RefOrNull(&u);
    s.Fire();
  });
}

void EventTriggerAdapter::listen_SpecifyUnitAttack(const EventArguments& args, InstanceUnit& unit) {
  ET_SUB;
  // The unit recorded is the one whose attack list fired; the other unit and the number are not
  // kept.
  Hook(*this, unit, &InstanceUnit::OnAttack,
       [s](InstanceUnit& u, InstanceUnit*, int64_t, Formula::AttackSource* source) {
         s.copy->TriggingUnit = RefOrNull(&u);
         FillSource(*s.copy, source);
         s.Fire();
       });
}

void EventTriggerAdapter::listen_SpecifyUnitDamaged(const EventArguments& args,
                                                    InstanceUnit& unit) {
  ET_SUB;
  // Takes the same arguments as the attack event but hangs on the damage list, so the triggering
  // unit is the one damaged.
  Hook(*this, unit, &InstanceUnit::OnDamage,
       [s](InstanceUnit& u, InstanceUnit*, int64_t, Formula::AttackSource* source) {
         s.copy->TriggingUnit = RefOrNull(&u);
         FillSource(*s.copy, source);
         s.Fire();
       });
}

void EventTriggerAdapter::listen_SpecifyUnitGotInstanceItem(const EventArguments& args,
                                                            InstanceUnit& unit) {
  ET_SUB;
  // Fills the same three fields as the zone-wide form, so conditions and actions read them alike
  // in either case.
  Hook(*this, unit, &InstanceUnit::OnGotInstanceItem, [s](InstanceUnit& u, InstanceItem& item) {
    s.copy->TriggingUnit = RefOrNull(&u);
    s.copy->TriggingItem = RefOrNull(&item);
    s.copy->TriggingItemTemplate = item.Info();
    s.Fire();
  });
}

void EventTriggerAdapter::listen_SpecifyUnitGotInventoryItem(const EventArguments& args,
                                                             InstanceUnit& unit) {
  ET_SUB;
  // Unlike the zone-wide event, this one carries no number. TriggingItem again keeps its start
  // value.
  Hook(*this, unit, &InstanceUnit::OnGotInventoryItem, [s](InstanceUnit& u, ItemTemplate& item) {
    s.copy->TriggingUnit = RefOrNull(&u);
    s.copy->TriggingItemTemplate = RefOrNull(&item);
    s.Fire();
  });
}

void EventTriggerAdapter::listen_SpecifyUnitLostInventoryItem(const EventArguments& args,
                                                              InstanceUnit& unit) {
  ET_SUB;
  // As for the got event of one unit, the template is the only trace of the item.
  Hook(*this, unit, &InstanceUnit::OnLostInventoryItem, [s](InstanceUnit& u, ItemTemplate& item) {
    s.copy->TriggingUnit = RefOrNull(&u);
    s.copy->TriggingItemTemplate = RefOrNull(&item);
    s.Fire();
  });
}

void EventTriggerAdapter::listen_SpecifyUnitUseItem(const EventArguments& args,
                                                    InstanceUnit& unit) {
  ET_SUB;
  Hook(*this, unit, &InstanceUnit::OnUseItem,
       [s](InstanceUnit& u, ItemTemplate& item, InstanceUnit*) {
         s.copy->TriggingUnit = RefOrNull(&u);
         // RefOrNull also guards the template: one that no Ref holds shows up as null in the copy.
         s.copy->TriggingItemTemplate = RefOrNull(&item);
         s.Fire();
       });
}

void EventTriggerAdapter::listen_SpecifyUnitGotBuff(const EventArguments& args,
                                                    InstanceUnit& unit) {
  ET_SUB;
  Hook(*this, unit, &InstanceUnit::OnGotBuff, [s](InstanceUnit& u, InstanceUnit::BuffState& buff) {
    s.copy->TriggingUnit = RefOrNull(&u);
    // Taken from the state at each firing, so successive buffs on the same unit each show their
    // own template.
    s.copy->TriggingBuffTemplate = buff.Data();
    s.Fire();
  });
}

void EventTriggerAdapter::listen_SpecifyUnitLaunchSkill(const EventArguments& args,
                                                        InstanceUnit& unit) {
  ET_SUB;
  Hook(*this, unit, &InstanceUnit::OnLaunchSkill,
       [s](InstanceUnit& u, InstanceUnit::SkillState& skill) {
         s.copy->TriggingUnit = RefOrNull(&u);
         // As in the zone-wide form, the template is recorded and the running skill state is not.
         s.copy->TriggingSkillTemplate = skill.Data;
         s.Fire();
       });
}

// Chaining runs this script with the other run's own arguments: no copy.
void EventTriggerAdapter::listen_EventActionBegin(const EventArguments&,
                                                  EventTriggerAdapter& other) {
  // `other` is the hooked object, while the removal hangs on this script's own disposal. The run
  // nests inside the other script's run, so two scripts chained to each other, A to B and back to
  // A, go round until a nesting limit refuses a firing.
  Hook(*this, other, &EventTriggerAdapter::OnActionBegin,
       [s = Sub{Weak(), nullptr}](EventTriggerAdapter&, const EventArguments& other_args) {
         // Not s.Fire(): this Sub has no copy, and Fire would dereference the null pointer.
         if (const auto api = s.Live()) api->TestAndDoAction(other_args);
       });
}

void EventTriggerAdapter::listen_EventActionEnd(const EventArguments&, EventTriggerAdapter& other) {
  // Differs from the begin form only in the list hooked. The arguments are still those of the
  // other script's run, so this script sees what set off the other one.
  Hook(*this, other, &EventTriggerAdapter::OnActionEnd,
       [s = Sub{Weak(), nullptr}](EventTriggerAdapter&, const EventArguments& other_args) {
         if (const auto api = s.Live()) api->TestAndDoAction(other_args);
       });
}

void EventTriggerAdapter::listen_TimeDelaySEC(const EventArguments& args, float TimeSEC) {
  InstanceZone* zone = ZoneAPI();
  // A timer needs a zone to run it; without one the operation returns before anything is added,
  // and no error is logged here.
  if (zone == nullptr) return;
  ET_SUB;
  // Timers need no OnDisposed handler: AddTime keeps the handle, and disposal stops the timers
  // that are kept. AddTime may also stop the new timer at once, when the script already has
  // kMaxWaitingTimers.
  AddTime(zone->AddTimeDelayMS(SecondsToMS(TimeSEC), [s](CommonLang::TimeTaskMS&) { s.Fire(); }));
}

void EventTriggerAdapter::listen_TimePeriodicSEC(const EventArguments& args, float EveryTimeSEC) {
  InstanceZone* zone = ZoneAPI();
  if (zone == nullptr) return;
  ET_SUB;
  // The lambda owns its Sub for the life of the timer, so every period fires with the same copy of
  // the start arguments.
  AddTime(zone->AddTimePeriodicMS(SecondsToMS(EveryTimeSEC),
                                  [s](CommonLang::TimeTaskMS&) { s.Fire(); }));
}

void EventTriggerAdapter::listen_TimeTaskSEC(const EventArguments& args, float EveryTimeSEC,
                                             float DelayTimeSEC, int32_t repeat) {
  InstanceZone* zone = ZoneAPI();
  if (zone == nullptr) return;
  ET_SUB;
  // The interval comes first and the delay second: EveryTimeSEC 2, DelayTimeSEC 0.5 and repeat 3
  // become AddTimeTask(2000, 500, 3). `repeat` is handed on as given.
  AddTime(zone->AddTimeTask(SecondsToMS(EveryTimeSEC), SecondsToMS(DelayTimeSEC), repeat,
                            [s](CommonLang::TimeTaskMS&) { s.Fire(); }));
}

void EventTriggerAdapter::listen_TimeTask(const EventArguments& args, int32_t intervalMS,
                                          int32_t delayMS, int32_t repeat, TimeTask handler) {
  InstanceZone* zone = ZoneAPI();
  if (zone == nullptr) return;
  ET_SUB;
  // Times are already in milliseconds here, so nothing is converted. The handle still goes through
  // AddTime, which puts this timer under the same limit, pausing and disposal as the others.
  AddTime(zone->AddTimeTask(intervalMS, delayMS, repeat,
                            [s, handler = std::move(handler)](CommonLang::TimeTaskMS&) {
                              // An empty handler would throw when called, so it is tested too; the
                              // timer then ticks without effect. A disposed script is filtered out
                              // here because Fire, which normally does that, is not used.
                              if (s.Live() != nullptr && handler) handler(*s.copy);
                            }));
}

#undef ET_SUB

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger
