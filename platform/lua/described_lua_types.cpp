#include "platform/lua/described_lua_types.h"

#include <lua.hpp>

#include <span>
#include <string_view>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/binding/type_registry.h"
#include "platform/lua/lua_object.h"
#include "platform/lua/lua_type_registry.h"

namespace Platform::Lua {

namespace {

// A script-facing full name and the name the type is described under.
struct DescribedLuaName {
  std::string_view fullName;
  std::string_view described;
};

constexpr DescribedLuaName kZoneDescribedNames[] = {
    {"CommonAI.Zone.LaunchSpell", "CommonAI.Zone.LaunchSpell"},
    {"CommonAI.Zone.SkillTemplate::CastTarget", "CommonAI.Zone.SkillTemplate+CastTarget"},
    {"CommonAI.Zone.ModeSelectTargetEnum", "CommonAI.Zone.ModeSelectTargetEnum"},
    {"CommonAI.Zone.AttackProp", "CommonAI.Zone.AttackProp"},
    {"CommonAI.Zone.SummonUnit", "CommonAI.Zone.SummonUnit"},
    {"CommonAI.Zone.LaunchEffect", "CommonAI.Zone.LaunchEffect"},
    {"CommonAI.Zone.Formula.AttackSource", "CommonAI.Zone.Formula.AttackSource"},
    {"CommonAI.Zone.Instance.InstanceZone", "CommonAI.Zone.Instance.InstanceZone"},
    {"CommonAI.Zone.Instance.InstanceUnit", "CommonAI.Zone.Instance.InstanceUnit"},
};

// The battle layer's client types are described in the rules' namespace.
constexpr DescribedLuaName kBattleDescribedNames[] = {
    {"HalvoBattleClient.ClientEditorMgr", "HalvoCommon.ClientEditorMgr"},
    {"HalvoBattleClient.StageScene", "HalvoCommon.StageScene"},
    {"HalvoCommon.GameFormula", "HalvoCommon.GameFormula"},
    {"HalvoCommon.HalvoBaseHateSystem", "HalvoCommon.HalvoBaseHateSystem"},
    {"HalvoCommon.HalvoBaseScene", "HalvoCommon.HalvoBaseScene"},
    {"HalvoCommon.SceneBaseInfo", "HalvoCommon.SceneBaseInfo"},
    {"HalvoCommon.SceneBorder", "HalvoCommon.SceneBorder"},
    {"HalvoCommon.HalvoUnit", "HalvoCommon.HalvoUnit"},
    {"HalvoCommon.HalvoUnitVirtual", "HalvoCommon.HalvoUnitVirtual"},
    {"HalvoCommon.HalvoActorProp", "HalvoCommon.HalvoActorProp"},
    {"HalvoCommon.HalvoAttackProp", "HalvoCommon.HalvoAttackProp"},
    {"HalvoCommon.HalvoSkill", "HalvoCommon.HalvoSkill"},
    {"HalvoCommon.HalvoSkillProp", "HalvoCommon.HalvoSkillProp"},
    {"HalvoCommon.HalvoBuff", "HalvoCommon.HalvoBuff"},
    {"HalvoCommon.HalvoBuffProp", "HalvoCommon.HalvoBuffProp"},
    {"HalvoCommon.HalvoSceneBuff", "HalvoCommon.HalvoSceneBuff"},
    {"HalvoCommon.HalvoListenerAdapter", "HalvoCommon.HalvoListenerAdapter"},
    {"HalvoCommon.FlyWordType", "HalvoCommon.FlyWordType"},
    {"HalvoCommon.TargetCamp", "HalvoCommon.TargetCamp"},
    {"HalvoCommon.TargetType", "HalvoCommon.TargetType"},
    {"HalvoCommon.HalvoAttackType", "HalvoCommon.HalvoAttackType"},
    {"HalvoCommon.MPRecoverType", "HalvoCommon.MPRecoverType"},
    {"HalvoCommon.RaceEnum", "HalvoCommon.RaceEnum"},
    {"HalvoCommon.ScenePosType", "HalvoCommon.ScenePosType"},
    {"HalvoCommon.HalvoSkillType", "HalvoCommon.HalvoSkillType"},
    {"HalvoCommon.Formation", "HalvoCommon.Formation"},
    {"HalvoCommon.HalvoUnitView", "HalvoCommon.HalvoUnitView"},
    {"HalvoCommon.SkillLevel", "HalvoCommon.SkillLevel"},
    {"HalvoNormalBattle.NormalBattleScene", "HalvoNormalBattle.NormalBattleScene"},
    {"HalvoMapBattle.MapBattleScene", "HalvoMapBattle.MapBattleScene"},
};

// Upvalue 1: the type (light). A new object of it.
int DescribedNew(lua_State* L) {
  return NativeGuard(L, [L]() -> int {
    const auto& type = *static_cast<const CommonLang::TypeMeta*>(lua_touserdata(L, lua_upvalueindex(1)));
    PushDyn(L, type.CreateInstance());
    return 1;
  });
}

void PushDescribedClass(lua_State* L, const CommonLang::TypeMeta& type) {
  lua_newtable(L);
  lua_pushlstring(L, type.FullName().data(), type.FullName().size());
  lua_setfield(L, -2, "FullName");
  if (type.IsEnum()) {
    for (const CommonLang::EnumMember& member : type.EnumMembers()) {
      lua_pushinteger(L, static_cast<lua_Integer>(member.value));
      lua_setfield(L, -2, member.name.c_str());
    }
  } else if (!type.IsAbstract() && type.HasDefaultConstructor()) {
    lua_pushlightuserdata(L, const_cast<CommonLang::TypeMeta*>(&type));
    lua_pushcclosure(L, DescribedNew, 1);
    lua_setfield(L, -2, "New");
  }
}

void AddDescribed(LuaTypeRegistry& registry, const CommonLang::TypeRegistry& types,
                  std::span<const DescribedLuaName> names) {
  for (const DescribedLuaName& name : names) {
    const CommonLang::TypeMeta* type = types.FindType(name.described);
    if (type == nullptr) continue;
    registry.Add(std::string(name.fullName), [type](LuaTypeTarget& target) {
      const std::string& full = target.FullName();
      const size_t cut = full.rfind(full.rfind("::") != std::string::npos ? ':' : '.');
      target.Put(full.substr(cut + 1), [type](lua_State* L) { PushDescribedClass(L, *type); });
    });
  }
}

}  // namespace

void RegisterZoneLuaTypes(LuaTypeRegistry& registry, const CommonLang::TypeRegistry& types) {
  AddDescribed(registry, types, kZoneDescribedNames);
}

void RegisterBattleLuaTypes(LuaTypeRegistry& registry, const CommonLang::TypeRegistry& types) {
  AddDescribed(registry, types, kBattleDescribedNames);
}

}  // namespace Platform::Lua
