#pragma once

// The engine's render and UI types that scripts reach, as globals under
// the names scripts know them by: Color, Vector4, Shader, Material,
// Renderer (SpriteRenderer, MeshRenderer, ParticleSystemRenderer),
// Graphic (Image, Text), TextAnchor, Canvas, RenderMode, CanvasGroup,
// Selectable, Button (Button.ButtonClickedEvent), Toggle (Toggle.ToggleEvent),
// InputField (InputField.InputFieldEvent), Animator, RenderTexture
// and Clipboard. Components show the members of Component (and Behaviour)
// besides their own.

namespace Platform::Lua {

class LuaTypeRegistry;

void RegisterEngineRenderLuaTypes(LuaTypeRegistry& registry);

}  // namespace Platform::Lua
