#pragma once

// The tween handle as scripts see it ("Tween", a global): scripts hold
// the tweens that native helpers return and control them.
//
//   t:IsActive()  t:IsPlaying()  t:IsComplete()  t:Pause()  t:Play()
//   t:Complete()  t:Restart()  t:Kill()  t:Kill(complete)
//   t:SetLoops(count[, loopType])  t:SetEase(ease)  t:SetDelay(seconds)
//   t:SetAutoKill(on)  t:OnComplete(fn or nil)  t:OnUpdate(fn or nil)
//   t:OnStepComplete(fn or nil)  t:OnStart(fn or nil)
//   Tween.LoopType.Yoyo  Tween.Ease.OutQuad (the ease numbers, 1 to 31)
//
// The set-up members return the tween, so they chain. A script error in
// one of its functions is logged and kills that tween only.
//
// "Tweens", the library's entry point: Tweens.To(getter, setter, end,
// duration) for a number, Vector2, Vector3 or Color; Tweens.Kill(target[,
// complete]) for every tween of an engine object; Tweens.ActiveCount.

namespace Platform::Lua {

class LuaTypeRegistry;

void RegisterEngineTweenLuaTypes(LuaTypeRegistry& registry);

}  // namespace Platform::Lua
