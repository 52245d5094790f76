/*
 * Publishes four battle-rule classes to the client's scripts: the property-set statics, a unit's
 * targeting, a scene's script calls and the counted listener. RegisterHalvoCommonLuaTypes hands
 * the registry one binder function per class, and each builds a ClassBinder whose lambdas turn
 * script handles into the pointers, references or Refs the rules take, and turn results back into
 * handles or fresh tables. HalvoLuaNeed stops nil where a reference is required; several other
 * arguments let nil through as null. The shared state is the two class-wide hooks of
 * HalvoActorProp, which are cleared when the script state is replaced.
 */
#include "battle_flow/halvo_common_lua_types.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_flow/halvo_lua_handle.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_listener_adapter.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/scene_base_info.h"
#include "frame/lua_env_manager.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"

namespace {

using CommonLang::Ref;
using HalvoCommon::HalvoActorProp;
using HalvoCommon::HalvoBaseHateSystem;
using HalvoCommon::HalvoListenerAdapter;
using HalvoCommon::HalvoUnit;
using HalvoCommon::HalvoUnitVirtual;
using HalvoCommon::SceneBaseInfo;
using Platform::Lua::ClassBinder;
using UnitHandle = HalvoLuaHandle<HalvoUnit>;
using VirtualHandle = HalvoLuaHandle<HalvoUnitVirtual>;
using EngineUnitHandle = HalvoLuaHandle<CommonAI::Zone::Instance::InstanceUnit>;
using SelectPropHandle = HalvoLuaHandle<HalvoCommon::HalvoTargetSelectProp>;

// The class table of the property sets: its statics only.
struct HalvoActorPropClass {};

// Copies a rules list into handles, in the list's order. A null list gives an empty table, and a
// null element stays as an empty handle, so the counts match. The pointer is read only during the
// call, which is why callers may pass get() of a temporary Ref: the temporary lives until the full
// expression ends, after the copy is made.
template <class T>
std::vector<HalvoLuaHandle<T>> HalvoLuaTable(const CommonLang::List<Ref<T>>* list) {
  std::vector<HalvoLuaHandle<T>> out;
  if (list == nullptr) return out;
  out.reserve(static_cast<size_t>(list->Count()));
  for (const Ref<T>& item : *list) out.push_back({item});
  return out;
}
// None stays none: the area queries answer none when a camp is empty.
template <class T>
std::optional<std::vector<HalvoLuaHandle<T>>> HalvoLuaOptionalTable(
    const Ref<CommonLang::List<Ref<T>>>& list) {
  // This test has to come before HalvoLuaTable, which would turn null into an empty table. A list
  // that exists but has zero entries still gives an empty table, so the two answers stay distinct.
  if (list == nullptr) return std::nullopt;
  return HalvoLuaTable(list.get());
}

// The object of `handle`; nil is an error naming the member and the
// argument.
template <class T>
T& HalvoLuaNeed(const HalvoLuaHandle<T>& handle, const char* member, const char* param) {
  // For an empty handle given to New of the scene class, the text reads "SceneBaseInfo.New:
  // baseScene is nil". Past this check the returned reference stays valid as long as the caller's
  // handle holds its Ref.
  if (handle.ref == nullptr)
    throw CommonLang::ArgumentException(std::string(member) + ": " + param + " is nil");
  return *handle.ref;
}

// Binds statics on an empty tag type, so this class table carries no instance methods. New and
// CreateSkillLevel wrap their results in HalvoLuaOwned, since a weak handle would not keep a fresh
// object alive. The two hook properties work on the statics of HalvoActorProp itself: the getter
// returns a copy of the delegate, and an assignment replaces the one class-wide hook, whoever
// installed it before.
ClassBinder<HalvoActorPropClass> HalvoActorPropLuaBinder() {
  using P = HalvoActorProp;
  ClassBinder<HalvoActorPropClass> b("HalvoActorProp");
  b.Constant("FullName", std::string(CommonLang::TypeOf<P>().FullName()))
      .Static("New", [] { return HalvoLuaOwned::Of(CommonLang::New<P>()); })
      .Static("CreateSkillLevel", [] { return HalvoLuaOwned::Of(P::CreateSkillLevel()); })
      .StaticProperty(
          "GetActorProp", [] { return P::GetActorProp; },
          [](P::DelegateGetActorProp hook) { P::GetActorProp = std::move(hook); })
      .StaticProperty(
          "GetSummonerSkillLv", [] { return P::GetSummonerSkillLv; },
          [](P::DelegateGetSummonerSkillLv hook) { P::GetSummonerSkillLv = std::move(hook); });
  return b;
}

// Builds the targeting class in groups on one binder. Two result forms recur: UnitHandle::Of
// serves methods that return a plain pointer and looks up the Ref that owns the unit, giving an
// empty handle if there is none, while UnitHandle{...} wraps a Ref the rules already return. List
// results are copied, so a script that edits its table does not change a list of the hate system.
ClassBinder<HalvoBaseHateSystem> HateSystemLuaBinder() {
  using H = HalvoBaseHateSystem;
  using CastTarget = H::CastTarget;
  using Prof = HalvoCommon::ProfEnum;
  using Mode = H::ModeSelectTargetEnum;
  ClassBinder<H> b("HalvoBaseHateSystem");
  // ---- membership ----
  b.Property("Unit", [](const H& h) { return UnitHandle::Of(h.Unit()); })
      .Method("AddUnit",
              [](H& h, const UnitHandle& other) {
                // The rules take the unit by reference, so nil has to be refused before the call;
                // the two names only feed the error text.
                h.AddUnit(HalvoLuaNeed(other, "HalvoBaseHateSystem.AddUnit", "other"));
              },
              {"other"})
      .Method("RemoveUnit",
              [](H& h, const UnitHandle& other) {
                h.RemoveUnit(HalvoLuaNeed(other, "HalvoBaseHateSystem.RemoveUnit", "other"));
              },
              {"other"})
      .Method("AddUnits",
              [](H& h, const std::vector<EngineUnitHandle>& units) {
                // Unlike AddUnit, this drops empty handles without an error: three handles with an
                // empty one in the middle reach the rules as a list of two, in the same order.
                H::EngineUnitList list;
                for (const auto& unit : units)
                  if (unit.ref != nullptr) list.Add(unit.ref);
                h.AddUnits(list);
              },
              {"units"})
      .Method("FreshHateList", &H::FreshHateList)
      .Method("SetScoffUnit", [](H& h, const UnitHandle& scoff) { h.SetScoffUnit(scoff.get()); },
              {"scoff"})
      .Property("ScoffUnit", [](const H& h) { return UnitHandle::Of(h.ScoffUnit()); })
      .Method("AllAlliances", [](const H& h) { return HalvoLuaTable(h.AllAlliances().get()); })
      .Method("AllEnemys", [](const H& h) { return HalvoLuaTable(h.AllEnemys().get()); })
      .Method("GetEnemyForce",
              [](const H& h, const UnitHandle& other) {
                return h.GetEnemyForce(
                    HalvoLuaNeed(other, "HalvoBaseHateSystem.GetEnemyForce", "other"));
              },
              {"other"});
  // ---- candidate lists ----
  b.Method("GetAllEnemys", [](H& h) { return HalvoLuaTable(h.GetAllEnemys().get()); })
      .Method("GetEveryOne", [](H& h) { return HalvoLuaTable(h.GetEveryOne().get()); })
      .Method("GetEveryOneExcludeSelf",
              [](H& h) { return HalvoLuaTable(h.GetEveryOneExcludeSelf().get()); })
      .Method("GetAlliesIncludeSelf",
              [](H& h) { return HalvoLuaTable(h.GetAlliesIncludeSelf().get()); })
      .Method("GetAlliesExcludeSelf",
              [](H& h) { return HalvoLuaTable(h.GetAlliesExcludeSelf().get()); })
      .Method("GetTargetsByCastTarget",
              [](H& h, CastTarget tarCamp) {
                // The rules fill a list supplied by the caller, so a local one is used and its
                // address passed on. That address is never null, so a query that adds nothing
                // gives an empty table, where the area queries below may give none.
                H::UnitList list;
                h.GetTargetsByCastTarget(tarCamp, list);
                return HalvoLuaTable(&list);
              },
              {"tarCamp"});
  // ---- queries and random picks ----
  b.Method("IsEnemy",
           [](const H& h, const UnitHandle& other) {
             return h.IsEnemy(HalvoLuaNeed(other, "HalvoBaseHateSystem.IsEnemy", "other"));
           },
           {"other"})
      .Method("GetEnemyUnit",
              [](const H& h, uint32_t unitId) { return UnitHandle{h.GetEnemyUnit(unitId)}; },
              {"unitId"})
      .Method("AllEnemysCount", &H::AllEnemysCount)
      .Method("AlliesExcludeSelfCount", &H::AlliesExcludeSelfCount)
      .Method("HasAliveAllianceUnit", &H::HasAliveAllianceUnit)
      .Method("GetRandomEnemyUnit", [](H& h) { return UnitHandle{h.GetRandomEnemyUnit()}; })
      .Method("GetRandomAlliesUnitIncludeSelf",
              [](H& h) { return UnitHandle{h.GetRandomAlliesUnitIncludeSelf()}; })
      .Method("GetRandomAlliesUnitExcludeSelf",
              [](H& h) { return UnitHandle{h.GetRandomAlliesUnitExcludeSelf()}; })
      .Method("GetRandomEnemyUnitByProf",
              [](H& h, Prof prof) { return UnitHandle{h.GetRandomEnemyUnitByProf(prof)}; },
              {"profEnum"})
      .Method(
          "GetRandomAlliesUnitIncludeSelfByProf",
          [](H& h, Prof prof) { return UnitHandle{h.GetRandomAlliesUnitIncludeSelfByProf(prof)}; },
          {"profEnum"})
      .Method(
          "GetRandomAlliesUnitExcludeSelfByProf",
          [](H& h, Prof prof) { return UnitHandle{h.GetRandomAlliesUnitExcludeSelfByProf(prof)}; },
          {"profEnum"})
      .Method("GetRandomEveryOneUnitIncludeSelfByProf",
              [](H& h, Prof prof) {
                return UnitHandle{h.GetRandomEveryOneUnitIncludeSelfByProf(prof)};
              },
              {"profEnum"})
      .Method("GetRandomEveryOneUnitExcludeSelfByProf",
              [](H& h, Prof prof) {
                return UnitHandle{h.GetRandomEveryOneUnitExcludeSelfByProf(prof)};
              },
              {"profEnum"});
  // ---- area queries ----
  b.Method("GetInRoundTargets",
           [](H& h, CastTarget tarCamp, float dis) {
             // The result can be none as well as an empty table, so a script has to test it before
             // walking it. The same holds for the other two area queries and for GetMoreTargets.
             return HalvoLuaOptionalTable(h.GetInRoundTargets(tarCamp, dis));
           },
           {"tarCamp", "dis"})
      .Method("GetInRoundTargetsByPos",
              [](H& h, CastTarget tarCamp, float x, float y, float range) {
                return HalvoLuaOptionalTable(h.GetInRoundTargetsByPos(tarCamp, x, y, range));
              },
              {"tarCamp", "x", "y", "range"})
      .Method("GetInFanTargets",
              [](H& h, CastTarget tarCamp, float angle, float range) {
                return HalvoLuaOptionalTable(h.GetInFanTargets(tarCamp, angle, range));
              },
              {"tarCamp", "angle", "range"});
  // ---- the engine entry points and the selection ----
  b.Method("GetRandomTarget",
           [](H& h, const std::vector<EngineUnitHandle>& units) {
             // Filters as AddUnits does: a table holding only empty handles reaches
             // GetRandomTarget as an empty list, not as a null one.
             H::EngineUnitList list;
             for (const auto& unit : units)
               if (unit.ref != nullptr) list.Add(unit.ref);
             return EngineUnitHandle{h.GetRandomTarget(list)};
           },
           {"unitList"})
      .Method("GetTarget",
              [](H& h, const SelectPropHandle& prop, Mode mode) {
                // A nil property is let through here as a null pointer, as in GetMoreTargets and
                // GetScenePos; GetSelectTarget and CanAttackableBySkillSelectProp refuse it
                // instead.
                return EngineUnitHandle{h.GetTarget(prop.get(), mode)};
              },
              {"targetProp", "mode"})
      .Method("GetMoreTargets",
              [](H& h, const SelectPropHandle& prop, int32_t targetCount, Mode mode) {
                return HalvoLuaOptionalTable(h.GetMoreTargets(prop.get(), targetCount, mode));
              },
              {"targetProp", "targetCount", "mode"})
      .Method("GetScenePos",
              [](H& h, const SelectPropHandle& prop) { return h.GetScenePos(prop.get()); },
              {"properties"})
      .Method("CanAttackable",
              [](H& h, const EngineUnitHandle& target, CastTarget expectTarget) {
                return h.CanAttackable(
                    HalvoLuaNeed(target, "HalvoBaseHateSystem.CanAttackable", "target"),
                    expectTarget);
              },
              {"target", "expectTarget"})
      .Method("GetSelectTarget",
              [](H& h, const SelectPropHandle& prop, Mode mode) {
                // The rules take the property by reference here, which cannot express null, so nil
                // must become an exception before the call.
                return UnitHandle{h.GetSelectTarget(
                    HalvoLuaNeed(prop, "HalvoBaseHateSystem.GetSelectTarget", "selectProp"), mode)};
              },
              {"selectProp", "mode"})
      .Method("CanAttackableBySkillSelectProp",
              [](H& h, const SelectPropHandle& prop) {
                return h.CanAttackableBySkillSelectProp(HalvoLuaNeed(
                    prop, "HalvoBaseHateSystem.CanAttackableBySkillSelectProp", "selectProp"));
              },
              {"selectProp"});
  return b;
}

// A scene script object a script made: it keeps its scene alive, which
// the object only points at.
struct HalvoLuaSceneBaseInfo : SceneBaseInfo {
  // The base is initialised before the member, so scene.get() reads the pointer while the
  // parameter still holds it; the move into keep comes second and leaves the object itself where
  // it was.
  explicit HalvoLuaSceneBaseInfo(Ref<HalvoCommon::HalvoBaseScene> scene)
      : SceneBaseInfo(scene.get()), keep(std::move(scene)) {}
  // Must name the same scene as the base's pointer, so whatever changes one has to change the
  // other. Reset is bound straight to the base method and leaves this reference in place until the
  // next Set or the end of the object.
  Ref<HalvoCommon::HalvoBaseScene> keep;
};

// Binds the base type, so the same methods serve objects made by New and scene script objects that
// come from elsewhere. Only New and Set deal with the lifetime of the scene. The three join calls
// pass the template and view Refs on as they are, so a nil argument arrives as a null Ref.
ClassBinder<SceneBaseInfo> SceneBaseInfoLuaBinder() {
  using S = SceneBaseInfo;
  using SceneHandle = HalvoLuaHandle<HalvoCommon::HalvoBaseScene>;
  using TemplateHandle = HalvoLuaHandle<CommonAI::Zone::UnitInfo>;
  using ViewHandle = HalvoLuaHandle<HalvoCommon::HalvoUnitView>;
  ClassBinder<S> b("SceneBaseInfo");
  b.Static("New",
           [](const SceneHandle& scene) -> std::shared_ptr<S> {
             // Called only for its check; the returned reference is dropped, because the
             // constructor needs the Ref itself in order to share ownership.
             HalvoLuaNeed(scene, "SceneBaseInfo.New", "baseScene");
             // Handed out as the base type, which is the class scripts see; the derived type
             // remains underneath, and Set finds it again with a dynamic_cast.
             return std::make_shared<HalvoLuaSceneBaseInfo>(scene.ref);
           },
           {"baseScene"})
      .Method("Set",
              [](S& info, const SceneHandle& scene) {
                // Only the derived type has a keep member. Any other object could be pointed at a
                // new scene but could not hold it alive, so it is refused before anything changes.
                auto* own = dynamic_cast<HalvoLuaSceneBaseInfo*>(&info);
                if (own == nullptr)
                  throw CommonLang::InvalidOperationException(
                      "Only a scene script object made by New can be set.");
                // Runs before keep is replaced, so the old scene is still held while the pointer
                // moves off it. In the opposite order the old scene could be destroyed while the
                // object still pointed at it. A nil argument throws here, with both the pointer
                // and keep unchanged.
                own->Set(&HalvoLuaNeed(scene, "SceneBaseInfo.Set", "baseScene"));
                // Takes hold of the new scene and releases the old one, which may end the old
                // scene's life if this was its last reference.
                own->keep = scene.ref;
              },
              {"baseScene"})
      .Method("Reset", &S::Reset)
      .Method("InitBaseInfo", &S::InitBaseInfo)
      .Method("LoadLua", &S::LoadLua)
      .Property("LuaName", &S::LuaName)
      .Property("HasLuaFuncTimeUpdate", &S::HasLuaFuncTimeUpdate)
      .Property("HasLuaFuncCheckFinish", &S::HasLuaFuncCheckFinish)
      .Method("Lua_InitExpandInfo", &S::Lua_InitExpandInfo)
      .Method("Lua_SceneStart", &S::Lua_SceneStart)
      .Method("Lua_UnitJoin",
              [](S& info, const TemplateHandle& unitTemplate, const ViewHandle& view,
                 uint8_t force) { return info.Lua_UnitJoin(unitTemplate.ref, view.ref, force); },
              {"unitTemplate", "unitView", "force"})
      .Method("Lua_PetJoin",
              [](S& info, const TemplateHandle& unitTemplate, const ViewHandle& view,
                 uint8_t force) { return info.Lua_PetJoin(unitTemplate.ref, view.ref, force); },
              {"unitTemplate", "petView", "force"})
      .Method("LuaTriggerJoin",
              [](S& info, const TemplateHandle& unitTemplate, const ViewHandle& view,
                 uint8_t force) { return info.LuaTriggerJoin(unitTemplate.ref, view.ref, force); },
              {"unitTemplate", "triggerView", "force"})
      .Method("Lua_CheckBattleFinish", &S::Lua_CheckBattleFinish)
      .Method("Lua_TimeUpdate", &S::Lua_TimeUpdate, {"intervalMS", "passMS"});
  return b;
}

// Binds the listener so that scripts can create it, attach it with AddListener and raise its two
// explicit events. Zone, owner, attacker, source and unit are handed over as plain pointers: nil
// becomes null, and the argument handles hold their references only for the length of the call.
ClassBinder<HalvoListenerAdapter> ListenerAdapterLuaBinder() {
  using A = HalvoListenerAdapter;
  using Type = A::ListenerType;
  using ZoneHandle = HalvoLuaHandle<CommonAI::Zone::Instance::InstanceZone>;
  ClassBinder<A> b("HalvoListenerAdapter");
  // The enumerators of ListenerType are the values AddListener accepts as its type argument and
  // the Type property gives back. A kind added to the C++ enumeration needs a line here too before
  // scripts can name it.
  b.Constructor<>()
      .Enum<Type>("ListenerType", {{"None", Type::None},
                                   {"OnUnitDead", Type::OnUnitDead},
                                   {"OnEnemyDead", Type::OnEnemyDead},
                                   {"OnAllianceDead", Type::OnAllianceDead},
                                   {"OnSelfUnitRebirth", Type::OnSelfUnitRebirth},
                                   {"OnRebirthBegion", Type::OnRebirthBegion},
                                   {"OnFatalDeadHit", Type::OnFatalDeadHit},
                                   {"OnRescueEnter", Type::OnRescueEnter}})
      .Method("SetEffectTimes", &A::SetEffectTimes, {"times"})
      .Property("EffectTimes", &A::EffectTimes)
      .Property("SkillID", &A::SkillID)
      .Property("Type", &A::Type)
      .Property("Owner", [](const A& a) { return VirtualHandle::Of(a.Owner()); })
      .Method("AddListener",
              [](A& a, const ZoneHandle& zone, const VirtualHandle& owner, Type type,
                 int32_t skillID) { a.AddListener(zone.get(), owner.get(), type, skillID); },
              {"zone", "owner", "type", "skillID"})
      .Method("RemoveListener", &A::RemoveListener)
      .Method("Dispose", &A::Dispose)
      .Method("OnFatalDeadHit",
              [](A& a, const VirtualHandle& attacker,
                 const HalvoLuaHandle<CommonAI::Zone::Formula::AttackSource>& source) {
                // Neither argument goes through HalvoLuaNeed, so a script may raise this event
                // with a nil attacker or source.
                a.OnFatalDeadHit(attacker.get(), source.get());
              },
              {"attacker", "source"})
      .Method("OnRescueEnter", [](A& a, const UnitHandle& unit) { a.OnRescueEnter(unit.get()); },
              {"unit"})
      .Method("CheckEffectTimes", &A::CheckEffectTimes);
  return b;
}

// The hooks are statics and outlive a script state, so a function left in them would belong to a
// state that is gone. A further script hook on these classes has to be added here as well as to
// the registration.
void HalvoLuaForgetScriptHooks() {
  Platform::Lua::ForgetScriptHook(HalvoActorProp::GetActorProp);
  Platform::Lua::ForgetScriptHook(HalvoActorProp::GetSummonerSkillLv);
}

}  // namespace

void RegisterHalvoCommonLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so calling the registration again for another
  // registry does not add the callback a second time. The token is stored only to give that
  // initialisation a place and is not read here.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&HalvoLuaForgetScriptHooks);
  // The registry receives full names with their binder functions, while each binder carries the
  // short class name on its own.
  registry.AddBinder("HalvoCommon.HalvoActorProp", &HalvoActorPropLuaBinder);
  registry.AddBinder("HalvoCommon.HalvoBaseHateSystem", &HateSystemLuaBinder);
  registry.AddBinder("HalvoCommon.SceneBaseInfo", &SceneBaseInfoLuaBinder);
  registry.AddBinder("HalvoCommon.HalvoListenerAdapter", &ListenerAdapterLuaBinder);
  // Registers the delegate types of the two hook properties, which lets the registry deal with
  // script functions of these signatures. The keys join class and delegate with a double colon,
  // unlike the dotted class names above.
  registry.AddHook<HalvoActorProp::DelegateGetActorProp>(
      "HalvoCommon.HalvoActorProp::DelegateGetActorProp");
  registry.AddHook<HalvoActorProp::DelegateGetSummonerSkillLv>(
      "HalvoCommon.HalvoActorProp::DelegateGetSummonerSkillLv");
}
