#pragma once

// The UI helpers scripts reach: Fun's gray-out, material, component,
// animation and label members (added to Fun's class table through
// AddFunUiLuaMembers), and the classes LangTextBase, ScaleButton and
// UIAnimationCom (RegisterFunUiLuaTypes). The members that take an object
// take a GameObject or a Transform alike; labels, images and controllers
// are checked by their own type, however they were handed to the script.
//
// Left out for now: GetMaterial's form taking a panel, which comes with
// the panel base class.

#include "platform/lua/lua_class_binder.h"

class Fun;
class LangTextBase;

namespace Platform::Lua {
class LuaTypeRegistry;
}

// The class LangTextBase, for the binders of the labels that grow it.
Platform::Lua::ClassBinder<LangTextBase> LangTextBaseLuaBinder();
void AddFunUiLuaMembers(Platform::Lua::ClassBinder<Fun>& binder);
void RegisterFunUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
