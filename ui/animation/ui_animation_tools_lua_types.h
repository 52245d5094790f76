#pragma once

// The tween helpers and the item animation as scripts see them:
// Tools.Animation.UIAnimationTools (every public function but
// DoVerticalLayoutElementDisappear, and its two static values) and
// Tools.Animation.Item_CustomAnimation (every configuration field, the
// RectTrans and CanvasGroup properties, PlayAnimation, ResetAnimation,
// RigestUpdateListener, UnregisterUpdateListener).
//
// A target a script passes that was destroyed meanwhile counts as missing
// (the function gives nil), never as an error.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiAnimationToolsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
