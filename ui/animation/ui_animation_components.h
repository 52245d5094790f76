#pragma once

// The animation components designers place on templates, registered so a
// scene or object template can carry them with their editor values.

namespace Platform::Engine {
class ComponentRegistry;
}

// Registers UIImageAnimation, UISpriteAnimation, AnimationUV,
// Animation_Zoom, OnceAnimatorComp, MenusAnimationTools,
// BoxShakeAnimation, EditAnimation_Bubble, TextWaveAnimation and
// WaveAnimation_Text, each under its own name (short and full).
// REQUIRES: UIBase is registered (RegisterLuaScriptComponents).
void RegisterUiAnimationComponents(Platform::Engine::ComponentRegistry& registry);
