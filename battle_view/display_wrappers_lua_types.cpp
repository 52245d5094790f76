/*
 * Describes the battle's display wrappers to Lua and registers them under their script names. Each
 * binder function builds and returns a fresh description of one wrapper; those for units and
 * spells start from the base description, so position, rotation and scale are written once and
 * appear on both. RegisterDisplayWrappersLuaTypes passes these functions to the registry, then
 * extends the battle control's script type with two hooks. A Property given one lambda has a
 * getter alone, while a Field binds the data member itself.
 */
#include "battle_view/display_wrappers_lua_types.h"

#include <cstdint>
#include <string>
#include <utility>

#include "battle_flow/battle_control.h"
#include "battle_flow/battle_flow_lua_types.h"
#include "battle_view/base_de.h"
#include "battle_view/buff_de.h"
#include "battle_view/spell_de.h"
#include "battle_view/unit_de.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Names bound here also reach units and spells, because both of their binders call this function.
// Renaming or dropping one therefore changes three script types at once, and a name reused in a
// derived binder would meet the one from here.
Platform::Lua::ClassBinder<BaseDE> BaseDELuaBinder() {
  using M = BaseDE;
  Platform::Lua::ClassBinder<M> b("BaseDE");
  b.Field("AspectScale", &M::AspectScale)
      .Property("Position", [](M& m) { return m.Position(); })
      .Property("Rotate", [](const M& m) { return m.Rotate(); })
      .Property("Rotation", [](const M& m) { return m.Rotation(); })
      .Property("Scale", [](const M& m) { return m.Scale(); })
      .Property("X", [](const M& m) { return m.X(); })
      .Property("Y", [](const M& m) { return m.Y(); })
      .Property("Z", [](const M& m) { return m.Z(); })
      .Property("EulerX", [](const M& m) { return m.EulerX(); })
      .Property("EulerY", [](const M& m) { return m.EulerY(); })
      .Property("EulerZ", [](const M& m) { return m.EulerZ(); })
      .Property("FaceTo", [](const M& m) { return m.FaceTo(); })
      .Field("OnSyncPosAction", &M::OnSyncPosAction);
  return b;
}

// There is no Base call: a buff offers scripts four plain data fields and no position, rotation or
// scale.
Platform::Lua::ClassBinder<BuffDE> BuffDELuaBinder() {
  using M = BuffDE;
  Platform::Lua::ClassBinder<M> b("BuffDE");
  b.Field("templateId", &M::templateId)
      .Field("buffTimeMS", &M::buffTimeMS)
      .Field("overlayLevel", &M::overlayLevel)
      .Field("iconId", &M::iconId);
  return b;
}

// HPPercent is the one property here with a setter, and a write goes through the wrapper's own
// HPPercent(value) rather than into a field; MPPercent has a getter alone. Force and ActionStatus
// are cast to int32_t, so scripts see bare numbers, and renumbering the values in C++ would
// silently change what a script compares against.
Platform::Lua::ClassBinder<UnitDE> UnitDELuaBinder() {
  using M = UnitDE;
  Platform::Lua::ClassBinder<M> b("UnitDE");
  b.Base(BaseDELuaBinder())
      .Property("ID", [](const M& m) { return m.ID(); })
      .Property("Force", [](const M& m) { return static_cast<int32_t>(m.Force()); })
      .Property(
          "HPPercent", [](M& m) { return m.HPPercent(); }, [](M& m, float value) { m.HPPercent(value); })
      .Property("MPPercent", [](M& m) { return m.MPPercent(); })
      .Property("Height", [](const M& m) { return m.Height(); })
      .Property("BodyScale", [](const M& m) { return m.BodyScale(); })
      .Property("Name", [](const M& m) { return m.Name(); })
      .Property("UnitTemplateID", [](const M& m) { return m.UnitTemplateID(); })
      .Property("UnitName", [](const M& m) { return m.UnitName(); })
      .Property("IsActive", [](const M& m) { return m.IsActive(); })
      .Property("ParentScale", [](const M& m) { return m.ParentScale(); })
      .Property("InitRotation", [](const M& m) { return m.InitRotation(); })
      .Property("ActionStatus", [](const M& m) { return static_cast<int32_t>(m.ActionStatus); })
      .Field("IsBeginBattle", &M::IsBeginBattle)
      .Field("CanLanuch", &M::CanLanuch)
      .Field("IsFeature", &M::IsFeature)
      .Field("IsSummon", &M::IsSummon)
      .Field("IsCanRebirth", &M::IsCanRebirth)
      .Field("skillSpeed", &M::skillSpeed)
      .Field("isWin", &M::isWin)
      .Field("AttackRange", &M::AttackRange)
      .Field("AttackAngle", &M::AttackAngle)
      .Field("OnWordReportEvent", &M::OnWordReportEvent)
      .Method("GetBuffDE", [](const M& m, int32_t id) { return m.GetBuffDE(id); }, {"buffTemplateId"})
      .Method("GetSkillCD", [](const M& m, int32_t id) { return m.GetSkillCD(id); }, {"skillTemplateId"})
      .Method("ExcClearAllEffect", [](M& m) { m.ExcClearAllEffect(); })
      .Method("Dispose", [](M& m) { m.Dispose(); });
  return b;
}

// MotionType reaches scripts as a number, like the casts in the unit binder. Direction and
// freshCannonPos are bound as methods, so a script has to call them, whereas currentPosition and
// MDirection are read like fields.
Platform::Lua::ClassBinder<SpellDE> SpellDELuaBinder() {
  using M = SpellDE;
  Platform::Lua::ClassBinder<M> b("SpellDE");
  b.Base(BaseDELuaBinder())
      .Property("MotionType", [](const M& m) { return static_cast<int32_t>(m.MotionType()); })
      .Property("MDirection", [](const M& m) { return m.MDirection(); })
      .Property("currentPosition", [](M& m) { return m.currentPosition(); })
      .Property("IsInFeature", [](const M& m) { return m.IsInFeature(); })
      .Field("launchHeight", &M::launchHeight)
      .Field("HeightOffset", &M::HeightOffset)
      .Field("WidthOffset", &M::WidthOffset)
      .Field("OwnerUnitID", &M::OwnerUnitID)
      .Field("TargetUnitID", &M::TargetUnitID)
      .Field("angleX", &M::angleX)
      .Field("OwnerDE", &M::OwnerDE)
      .Method("Direction", [](M& m) { return m.Direction(); })
      .Method("freshCannonPos", [](M& m) { return m.freshCannonPos(); })
      .Method("Dispose", [](M& m) { m.Dispose(); });
  return b;
}

}  // namespace

// The registry is given the binder functions' addresses, not finished binders. The string is the
// full script name and differs from the short name inside the binder, as with "Game.Battle.UnitDE"
// and "UnitDE"; scripts depend on the full one, so it must stay stable.
void RegisterDisplayWrappersLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.Battle.BaseDE", &BaseDELuaBinder);
  registry.AddBinder("Game.Battle.BuffDE", &BuffDELuaBinder);
  registry.AddBinder("Game.Battle.UnitDE", &UnitDELuaBinder);
  registry.AddBinder("Game.Battle.SpellDE", &SpellDELuaBinder);
  // The control's hooks that take a wrapper are bound here, where the
  // wrappers are known; the flow itself never names them.
  registry.AddExtension<BattleControlScriptRef>([](Platform::Lua::ClassBinder<BattleControlScriptRef>& b) {
    using R = BattleControlScriptRef;
    // Both hooks live on the control behind the script reference, hence r.Get() in each lambda.
    // Reading one returns a copy of the handler, and setting one replaces the previous handler
    // instead of adding a second.
    b.Property(
         "HandlerOnEnterRenderUnit", [](const R& r) { return r.Get().HandlerOnEnterRenderUnit; },
         [](R& r, BattleControl::OnEnterRenderUnitHandler h) { r.Get().HandlerOnEnterRenderUnit = std::move(h); })
        .Property(
            "HandlerOnEnterRenderSpell", [](const R& r) { return r.Get().HandlerOnEnterRenderSpell; },
            [](R& r, BattleControl::OnEnterRenderSpellHandler h) { r.Get().HandlerOnEnterRenderSpell = std::move(h); });
  });
}
