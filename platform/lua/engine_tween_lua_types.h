#pragma once

// The tween handle as scripts see it ("Tween", a global): scripts hold
// the tweens that native helpers return and control them.
//
//   t:IsActive()  t:IsPlaying()  t:Pause()  t:Play()  t:Complete()
//   t:Kill()  t:Kill(complete)  t:SetLoops(count[, loopType])
//   t:SetEase(ease)  t:OnComplete(fn or nil)
//   Tween.LoopType.Yoyo  Tween.Ease.OutQuad
//
// The set-up members return the tween, so they chain. A script error in
// the completion function is logged and kills that tween only.

namespace Platform::Lua {

class LuaTypeRegistry;

void RegisterEngineTweenLuaTypes(LuaTypeRegistry& registry);

}  // namespace Platform::Lua
