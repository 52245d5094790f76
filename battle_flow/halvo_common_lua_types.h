#pragma once

// What the client's scripts reach of the battle rules beyond their
// described types:
// - HalvoCommon.HalvoActorProp: the described class (FullName, New) with
//   its two class-wide hooks as static properties, GetActorProp and
//   GetSummonerSkillLv (a function installs, nil uninstalls); their hook
//   types are "HalvoCommon.HalvoActorProp::DelegateGetActorProp" and
//   "::DelegateGetSummonerSkillLv";
// - HalvoCommon.HalvoBaseHateSystem: a unit's targeting (membership,
//   candidate lists, queries and random picks, area queries, the engine
//   entry points);
// - HalvoCommon.SceneBaseInfo: a scene's script calls; New(scene) keeps
//   the scene alive while the object lives;
// - HalvoCommon.HalvoListenerAdapter: the counted listener, with its
//   ListenerType kinds.
// Battle-rule objects cross as described handles (halvo_lua_handle.h);
// lists come back as fresh tables. The hooks drop their script functions
// when the script state is replaced.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterHalvoCommonLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
