// What scene scripts reach of the battle scene. The stage changes and the
// battle-over event stay with the scene's own flow.

#include "base/binding/type_builder.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/battle_army.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/battle_station.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_scene_buff.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/scene_border.h"
#include "zone/data/unit_info.h"
#include "zone/formula/i_formula.h"
#include "zone/units/instance_unit.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::InstanceUnit;
using CommonLang::Ref;
using CommonLang::RefIfHeld;
using CommonLang::Str;

// Binds the battle scene for scripts. Members whose signature already suits a script are bound by
// pointer; the rest go through small lambdas that adapt it. Where the scene takes a unit, template
// or select prop by reference, the lambda accepts a Ref, tests it for null and only then
// dereferences it, so a script's null ends in a null, false, 0 or no-op result and never reaches
// the scene. A new binding for a method that takes a reference needs the same test.
CL_TYPE(HalvoBaseScene, "HalvoCommon.HalvoBaseScene", CommonAI::Zone::ZoneEditor::EditorScene) {
  using S = HalvoBaseScene;
  using Vector2 = S::Vector2;
  CL_FIELDS(t, IsBattleOver);
  // Scripts see the state as a plain integer, so renumbering the enum behind State() changes what
  // existing scripts compare against.
  t.PropertyFn<int32_t>("state", [](const S& s) { return static_cast<int32_t>(s.State()); });
  t.PropertyFn<Ref<HalvoSceneProp>>("Prop", [](const S& s) { return s.Prop(); });
  t.PropertyFn<Ref<HalvoSceneProp>>("SceneProp", [](const S& s) { return s.SceneProp(); });
  t.PropertyFn<Ref<BattleArmy>>("HomeArmy", [](const S& s) { return RefIfHeld(s.HomeArmy()); });
  t.PropertyFn<Ref<BattleArmy>>("VisitArmy", [](const S& s) { return RefIfHeld(s.VisitArmy()); });
  t.PropertyFn<Ref<BattleStation>>("HomeStation", [](const S& s) { return RefIfHeld(s.HomeStation()); });
  t.PropertyFn<Ref<BattleStation>>("VisitStation", [](const S& s) { return RefIfHeld(s.VisitStation()); });
  t.Property("TemplateID", &S::TemplateID);
  t.Property("TotalTimeLimitSEC", &S::TotalTimeLimitSEC);
  t.Property("BattleTime", &S::BattleTime);
  // IsDealTimeOut is an overloaded pair, one reading and one taking a bool, so a bare member
  // pointer would be ambiguous; the two lambdas pick one overload each.
  t.PropertyFn<bool>(
      "IsDealTimeOut", [](const S& s) { return s.IsDealTimeOut(); },
      [](S& s, bool v) { s.IsDealTimeOut(v); });
  t.Property("IsCheckBounds", &S::IsCheckBounds);
  t.Property("CurrentFeatureUnitId", &S::CurrentFeatureUnitId);
  t.PropertyFn<Ref<HalvoBattleOverEvent>>("Result", [](const S& s) { return s.Result(); });
  t.PropertyFn<Ref<CommonLang::List<Ref<InstanceUnit>>>>("AllNeutralityUnits",
                                                         [](const S& s) { return s.AllNeutralityUnits(); });
  t.Method("IsInGuard", &S::IsInGuard);
  t.PropertyFn<Ref<SceneBorder>>("SceneBorder", [](const S& s) { return RefIfHeld(s.GetSceneBorder()); });
  // Gives the same border as the SceneBorder property, so scripts may use either spelling; keep
  // the two in step.
  t.MethodFn("GetSceneBorder", [](const S& s) { return RefIfHeld(s.GetSceneBorder()); });

  // formations in
  t.Method("InitFirstFormations", &S::InitFirstFormations);
  t.Method("SetNextBattleFormation", &S::SetNextBattleFormation);
  t.Method("StartBattle", &S::StartBattle);
  t.Method("SendFormation", &S::SendFormation);
  t.Method("AppendReliefFormations", &S::AppendReliefFormations);
  t.Method("AddFormateUnit", &S::AddFormateUnit);
  t.Method("AddFormatePet", &S::AddFormatePet);
  t.Method("AddFormateTrigger", &S::AddFormateTrigger);
  t.Method("ToPosition", &S::ToPosition);

  // scene positions
  t.MethodFn("GetMoreScenePos", [](S& s, Ref<InstanceUnit> unit, Ref<HalvoTargetSelectProp> selectProp,
                                   int32_t count, int32_t selectTargetEnum) -> Ref<S::PositionList> {
    // A missing unit or select prop yields null rather than an empty list, so a script has to test
    // the result before walking it.
    if (unit == nullptr || selectProp == nullptr) return nullptr;
    // The script passes the enum as a number and the cast does not check it, so the number has to
    // be one that ModeSelectTargetEnum defines.
    return s.GetMoreScenePos(*unit, *selectProp, count,
                             static_cast<CommonAI::Zone::ModeSelectTargetEnum>(selectTargetEnum));
  });
  // A null unit makes the call do nothing, and the script gets no sign of it.
  t.MethodFn("CheckBorder", [](S& s, Ref<HalvoUnit> unit) {
    if (unit != nullptr) s.CheckBorder(*unit);
  });
  t.Method("GetRandomScenePosInBorderSide", &S::GetRandomScenePosInBorderSide);
  t.Method("GetRandomScenePosInBorder", &S::GetRandomScenePosInBorder);
  t.MethodFn("GetScenePosBySelectProp",
             [](S& s, Ref<InstanceUnit> unit, Ref<HalvoTargetSelectProp> selectProp) -> Ref<Vector2> {
               // Both arguments are dereferenced in the call below, so either one being null has
               // to end here with a null position.
               if (unit == nullptr || selectProp == nullptr) return nullptr;
               return s.GetScenePosBySelectProp(*unit, *selectProp);
             });
  t.MethodFn("GetUnitMoveSkillTargetPoint", [](S& s, Ref<HalvoTargetSelectProp> selectProp) -> Ref<Vector2> {
    if (selectProp == nullptr) return nullptr;
    return s.GetUnitMoveSkillTargetPoint(*selectProp);
  });
  t.Method("OpenFeatureDisplay", &S::OpenFeatureDisplay);
  // A null unit counts as not ready. The && stops before the dereference, so the order of the two
  // operands matters.
  t.MethodFn("IsFormateReady", [](S& s, Ref<HalvoUnit> unit) { return unit != nullptr && s.IsFormateReady(*unit); });

  // units
  // No unit (nil) for no template.
  t.MethodFn("AddZoneUnit", [](S& s, Ref<CommonAI::Zone::UnitInfo> info, Str name, uint8_t force, int32_t level,
                               float x, float y, float direction) -> Ref<InstanceUnit> {
    if (info == nullptr) return nullptr;
    return RefIfHeld(s.AddZoneUnit(info, name, force, level, x, y, direction));
  });
  // Second form under the same name, with a summoner as the last argument. Both forms must keep
  // their other seven parameters alike, or the same script arguments would mean different things
  // depending on whether a summoner is given.
  t.MethodFn("AddZoneUnit", [](S& s, Ref<CommonAI::Zone::UnitInfo> info, Str name, uint8_t force, int32_t level,
                               float x, float y, float direction, Ref<InstanceUnit> summoner) -> Ref<InstanceUnit> {
    if (info == nullptr) return nullptr;
    // Only the template is required. A null summoner is let through, and the scene then receives a
    // null pointer in its place.
    return RefIfHeld(s.AddZoneUnit(info, name, force, level, x, y, direction, summoner.get()));
  });
  t.Method("AddNeutralityUnit", &S::AddNeutralityUnit);
  // Takes a Ref because the scene wants a HalvoUnit reference; null is dropped without an error,
  // as in AddDeadUnit below.
  t.MethodFn("AddAliveUnit", [](S& s, Ref<HalvoUnit> unit) {
    if (unit != nullptr) s.AddAliveUnit(*unit);
  });
  t.MethodFn("AddDeadUnit", [](S& s, Ref<HalvoUnit> unit) {
    if (unit != nullptr) s.AddDeadUnit(*unit);
  });
  t.MethodFn("GetUnitByEnterIndex", [](S& s, uint8_t force, int32_t formateIndex) {
    return RefIfHeld(s.GetUnitByEnterIndex(force, formateIndex));
  });
  t.MethodFn("GetUnitVirtual", [](S& s, uint8_t force, int32_t formateIndex) {
    return RefIfHeld(s.GetUnitVirtual(force, formateIndex));
  });
  t.Method("PauseAll", &S::PauseAll);
  t.Method("ClearAllSpell", &S::ClearAllSpell);
  t.Method("FreshFeature", &S::FreshFeature);

  // time
  t.Method("TimeOut", &S::TimeOut);

  // stations and relief
  t.Method("SetStationCountAndSceneBorder", &S::SetStationCountAndSceneBorder);
  t.Method("SetStationPos", &S::SetStationPos);
  t.Method("SetPetStationPos", &S::SetPetStationPos);
  t.Method("AppendTriggerStationPos", &S::AppendTriggerStationPos);
  t.Method("AppendHomePetStationPos", &S::AppendHomePetStationPos);
  t.Method("AppendVisitPetStationPos", &S::AppendVisitPetStationPos);
  t.Method("SetHomeMaxStationCount", &S::SetHomeMaxStationCount);
  t.Method("SetVisitMaxStationCount", &S::SetVisitMaxStationCount);
  t.Method("AddHomeStationPos", &S::AddHomeStationPos);
  t.Method("AddVisitStationPos", &S::AddVisitStationPos);
  // Tells a script which side an enter index lands on. With force 0, index -2 gives 1, index 2
  // gives 0, and index 0 gives back the force passed in.
  t.Method("GetEnterFormateIndexForce", &S::GetEnterFormateIndexForce);
  t.Method("GetEnterFormatePosition", &S::GetEnterFormatePosition);
  t.Method("GetFormationPositionByForce", &S::GetFormationPositionByForce);
  // A new position in place of the one filled in; the station's force is
  // GetEnterFormateIndexForce's answer.
  t.MethodFn("GetFormatePosition", [](S& s, CommonAI::Zone::UnitInfo::UnitType unitType, int32_t enterIndex,
                                      uint8_t unitForce) -> Ref<Vector2> {
    // The scene method writes into a vector it is handed, so each call makes its own. A script can
    // keep or change the result without touching an earlier one.
    auto pos = CommonLang::New<Vector2>();
    // The scene method takes the force by reference and leaves it alone for pets, so it starts out
    // as the unit's own force. The local is dropped afterwards and only the position goes back.
    uint8_t force = unitForce;
    s.GetFormatePosition(unitType, enterIndex, *pos, unitForce, force);
    return pos;
  });
  t.Method("GetPetPosition", &S::GetPetPosition);
  t.Method("GetTriggerPosition", &S::GetTriggerPosition);
  t.Method("GetStationCount", &S::GetStationCount);
  // Answers 0 for a null unit, which a script can't tell apart from a side whose count is 0.
  t.MethodFn("GetSceneUnitForceFormateIndexCount", [](S& s, Ref<InstanceUnit> unit) {
    return unit != nullptr ? s.GetSceneUnitForceFormateIndexCount(*unit) : 0;
  });
  t.Method("UpdateReliefUnitEnterScene", &S::UpdateReliefUnitEnterScene);
  // More than a query: once the side has no relief left, the check reports the current formation
  // as passed and clears it. Scripts should expect the pass handler to run inside this call, and
  // not again on a repeated call while no new formation is set.
  t.Method("CheckVisitReliefFormation", &S::CheckVisitReliefFormation);
  t.Method("CheckHomeReliefFormation", &S::CheckHomeReliefFormation);
  // Gives null when no relief is waiting; otherwise the pass and enter handlers have both run by
  // the time the script gets the formation.
  t.Method("GetVisitReliefFormation", &S::GetVisitReliefFormation);
  t.Method("GetHomeReliefFormation", &S::GetHomeReliefFormation);

  // scene buffs
  t.Method("AppendSceneBuff", &S::AppendSceneBuff);
  t.Method("RemoveSceneBuff", &S::RemoveSceneBuff);
  t.MethodFn("GetSceneBuff", [](const S& s, int32_t templateId) { return RefIfHeld(s.GetSceneBuff(templateId)); });

  // random draws (the zone's source)
  t.Method("RandomRange", &S::RandomRange);
  t.Method("RandomNextInt", &S::RandomNextInt);
  t.Method("RandomNex", &S::RandomNex);
  t.Method("SetRandom", &S::SetRandom);
  t.Method("InitRandom", &S::InitRandom);
  t.MethodFn("GetScenePosByRandom", [](S& s, Ref<InstanceUnit> unit, int32_t tarCamp) -> Ref<Vector2> {
    if (unit == nullptr) return nullptr;
    // tarCamp is cast to CastTarget unchecked, so scripts must pass one of that enum's numbers.
    return s.GetScenePosByRandom(*unit, static_cast<S::CastTarget>(tarCamp));
  });
}

}  // namespace HalvoCommon
