/*
 * Makes natively described types reachable from scripts by giving each one a class table. Two
 * static lists pair script-facing names with functions that return type descriptions, and a third
 * pairs names with described names to look up in a type registry. Every entry ends in
 * AddDescribed, which files a callback with the LuaTypeRegistry under the full name; given a
 * target, that callback puts a builder under the last part of the name, and the builder makes the
 * class table on a Lua stack. Callbacks and New closures hold the descriptions by address, so a
 * description must outlive both the registry's entries and the Lua states built from them.
 */
#include "platform/lua/described_lua_types.h"

#include <lua.hpp>

#include <span>
#include <string_view>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "base/binding/type_registry.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_enums.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_skill_prop.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/rules/target_camp.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_scene_buff.h"
#include "battle_rules/scenes/halvo_unit_view.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/normal_battle_scene.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/scenes/statistics.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Lua {

namespace {

// A script-facing full name and its description.
struct DescribedLuaType {
  std::string_view fullName;
  // A function rather than a reference, so the description is fetched when AddDescribed walks the
  // list and not while this file's statics are being initialised.
  const CommonLang::TypeMeta& (*type)();
};

using CommonLang::TypeOf;
namespace DescribedZone = CommonAI::Zone;
namespace DescribedHalvo = HalvoCommon;

// A nested type is written with "::" before its last part, as CastTarget is here; AddDescribed
// relies on that mark to cut the name in the right place.
const DescribedLuaType kZoneDescribedTypes[] = {
    {"CommonAI.Zone.LaunchSpell", &TypeOf<DescribedZone::LaunchSpell>},
    {"CommonAI.Zone.SkillTemplate::CastTarget", &TypeOf<DescribedZone::SkillTemplate::CastTarget>},
    {"CommonAI.Zone.ModeSelectTargetEnum", &TypeOf<DescribedZone::ModeSelectTargetEnum>},
    {"CommonAI.Zone.AttackProp", &TypeOf<DescribedZone::AttackProp>},
    {"CommonAI.Zone.SummonUnit", &TypeOf<DescribedZone::SummonUnit>},
    {"CommonAI.Zone.LaunchEffect", &TypeOf<DescribedZone::LaunchEffect>},
    {"CommonAI.Zone.Formula.AttackSource", &TypeOf<DescribedZone::Formula::AttackSource>},
    {"CommonAI.Zone.Instance.InstanceZone", &TypeOf<DescribedZone::Instance::InstanceZone>},
    {"CommonAI.Zone.Instance.InstanceUnit", &TypeOf<DescribedZone::Instance::InstanceUnit>},
};

// The rules' scenes are described in the rules' namespace. The property
// set's class is not here: with its class-wide hooks it is registered by
// the battle flow, whose bindings can turn script functions into them.
const DescribedLuaType kBattleDescribedTypes[] = {
    {"HalvoCommon.GameFormula", &TypeOf<DescribedHalvo::GameFormula>},
    {"HalvoCommon.HalvoBaseScene", &TypeOf<DescribedHalvo::HalvoBaseScene>},
    {"HalvoCommon.SceneBorder", &TypeOf<DescribedHalvo::SceneBorder>},
    {"HalvoCommon.HalvoUnit", &TypeOf<DescribedHalvo::HalvoUnit>},
    {"HalvoCommon.HalvoUnitVirtual", &TypeOf<DescribedHalvo::HalvoUnitVirtual>},
    {"HalvoCommon.HalvoAttackProp", &TypeOf<DescribedHalvo::HalvoAttackProp>},
    {"HalvoCommon.HalvoSkill", &TypeOf<DescribedHalvo::HalvoSkill>},
    {"HalvoCommon.HalvoSkillProp", &TypeOf<DescribedHalvo::HalvoSkillProp>},
    {"HalvoCommon.HalvoBuff", &TypeOf<DescribedHalvo::HalvoBuff>},
    {"HalvoCommon.HalvoBuffProp", &TypeOf<DescribedHalvo::HalvoBuffProp>},
    {"HalvoCommon.HalvoSceneBuff", &TypeOf<DescribedHalvo::HalvoSceneBuff>},
    {"HalvoCommon.FlyWordType", &TypeOf<DescribedHalvo::FlyWordType>},
    {"HalvoCommon.TargetCamp", &TypeOf<DescribedHalvo::TargetCamp>},
    {"HalvoCommon.TargetType", &TypeOf<DescribedHalvo::TargetType>},
    {"HalvoCommon.HalvoAttackType", &TypeOf<DescribedHalvo::HalvoAttackType>},
    {"HalvoCommon.MPRecoverType", &TypeOf<DescribedHalvo::MPRecoverType>},
    {"HalvoCommon.RaceEnum", &TypeOf<DescribedHalvo::RaceEnum>},
    {"HalvoCommon.ScenePosType", &TypeOf<DescribedHalvo::ScenePosType>},
    {"HalvoCommon.HalvoSkillType", &TypeOf<DescribedHalvo::HalvoSkillType>},
    {"HalvoCommon.Formation", &TypeOf<DescribedHalvo::Formation>},
    {"HalvoCommon.HalvoUnitView", &TypeOf<DescribedHalvo::HalvoUnitView>},
    {"HalvoCommon.SkillLevel", &TypeOf<DescribedHalvo::SkillLevel>},
    {"HalvoNormalBattle.NormalBattleScene", &TypeOf<DescribedHalvo::NormalBattleScene>},
    {"HalvoMapBattle.MapBattleScene", &TypeOf<DescribedHalvo::MapBattleScene>},
};

// The battle client's types: this library does not link them, so they
// are looked up by the names they are described under.
struct DescribedLuaName {
  std::string_view fullName;
  // The name handed to FindType. It differs from the script-facing one in its namespace, so
  // scripts ask for HalvoBattleClient.StageScene while the lookup goes by HalvoCommon.StageScene.
  std::string_view described;
};

constexpr DescribedLuaName kBattleClientDescribedNames[] = {
    {"HalvoBattleClient.ClientEditorMgr", "HalvoCommon.ClientEditorMgr"},
    {"HalvoBattleClient.StageScene", "HalvoCommon.StageScene"},
};

// Upvalue 1: the type (light). A new object of it.
int DescribedNew(lua_State* L) {
  // A C++ exception must not leave a lua_CFunction through Lua's own C frames, so the whole body
  // runs inside NativeGuard.
  return NativeGuard(L, [L]() -> int {
    // The cast needs no check because PushDescribedClass, the one place that makes this closure,
    // always stores a TypeMeta here. Arguments the script passes to New are not looked at.
    const auto& type = *static_cast<const CommonLang::TypeMeta*>(lua_touserdata(L, lua_upvalueindex(1)));
    PushDyn(L, type.CreateInstance());
    return 1;
  });
}

// Leaves exactly one new table on the stack: each lua_setfield pops the value pushed just before
// it, so the table is at -2 whenever a field is set. An enum gets its members and no New; an
// abstract class, or one without a default constructor, gets FullName alone.
void PushDescribedClass(lua_State* L, const CommonLang::TypeMeta& type) {
  lua_newtable(L);
  lua_pushlstring(L, type.FullName().data(), type.FullName().size());
  lua_setfield(L, -2, "FullName");
  if (type.IsEnum()) {
    for (const CommonLang::EnumMember& member : type.EnumMembers()) {
      // Enum values reach scripts as plain integers, so two members with the same value are both
      // listed but compare equal in a script.
      lua_pushinteger(L, static_cast<lua_Integer>(member.value));
      lua_setfield(L, -2, member.name.c_str());
    }
  } else if (!type.IsAbstract() && type.HasDefaultConstructor()) {
    // Light userdata holds a void*, hence the const_cast; DescribedNew turns it back into a const
    // pointer and never writes through it. Lua does not own or free what it points to.
    lua_pushlightuserdata(L, const_cast<CommonLang::TypeMeta*>(&type));
    lua_pushcclosure(L, DescribedNew, 1);
    lua_setfield(L, -2, "New");
  }
}

void AddDescribed(LuaTypeRegistry& registry, std::string_view fullName, const CommonLang::TypeMeta& type) {
  // Capturing the reference parameter by reference binds to the TypeMeta itself, so the callback
  // stays valid after this function returns as long as the description lives. The name is copied
  // into a string, so its view need not last.
  registry.Add(std::string(fullName), [&type](LuaTypeTarget& target) {
    const std::string& full = target.FullName();
    // The last part follows the final ':' when the name contains "::", otherwise the final '.'.
    // "CommonAI.Zone.SkillTemplate::CastTarget" gives "CastTarget" and "HalvoCommon.HalvoUnit"
    // gives "HalvoUnit". With neither mark rfind returns npos, and npos + 1 wraps to 0, so the
    // whole name is kept.
    const size_t cut = full.rfind(full.rfind("::") != std::string::npos ? ':' : '.');
    target.Put(full.substr(cut + 1), [&type](lua_State* L) { PushDescribedClass(L, type); });
  });
}

void AddDescribed(LuaTypeRegistry& registry, std::span<const DescribedLuaType> types) {
  for (const DescribedLuaType& t : types) AddDescribed(registry, t.fullName, t.type());
}

}  // namespace

void RegisterZoneLuaTypes(LuaTypeRegistry& registry) {
  AddDescribed(registry, kZoneDescribedTypes);
}

void RegisterBattleLuaTypes(LuaTypeRegistry& registry) {
  AddDescribed(registry, kBattleDescribedTypes);
}

void RegisterBattleClientLuaTypes(LuaTypeRegistry& registry, const CommonLang::TypeRegistry& types) {
  for (const DescribedLuaName& name : kBattleClientDescribedNames) {
    // The lookup is made during this call and not when a script asks, so the client's library has
    // to register its types first. A name that is not found is passed over without an error. Only
    // the description's address is kept, not the TypeRegistry.
    if (const CommonLang::TypeMeta* type = types.FindType(name.described)) AddDescribed(registry, name.fullName, *type);
  }
}

}  // namespace Platform::Lua
