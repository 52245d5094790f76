#pragma once

// The rest of what scripts reach of the engine stand-in, the platform
// packages and the runtime library, beside the core groups
// (RegisterEngineLuaTypes, RegisterEngineCameraLuaTypes,
// RegisterEngineRenderLuaTypes, RegisterEngineTweenLuaTypes,
// RegisterEngineUiRaycastLuaTypes, RegisterScrollerLuaTypes), which
// register first. Engine and package types stand as globals under the
// names scripts know them by; the runtime library's stand under "System".
//
// - Values: Ray2D, Bounds, LayerMask, Keyframe, AnimationCurve,
//   AnimationClip, Mathf (the math functions, through the base library's
//   math wrapper where results must match across devices).
// - Services: Object (the engine's base object: names, ids, destroy,
//   copy, find), MonoBehaviour (Engine::ScriptedBehaviour: named delayed
//   calls), Resources (the built-in resources), SceneManager (and its
//   Scene records and load events), AsyncOperation, WebRequest,
//   WaitForSeconds.
// - Effects: SkinnedMeshRenderer, TrailRenderer, ParticleSystem, Light,
//   Texture (also Texture2D), PlayableDirector, SkeletonAnimation (the
//   skeletal runtime's component) and UIMask (the UI mask package's).
// - Controls: RawImage, Slider (Slider.SliderEvent), HorizontalLayoutGroup,
//   TextGenerator (TextGenerationSettings), Dropdown (Dropdown.OptionData,
//   Dropdown.DropdownEvent), EventTrigger (EventTrigger.Entry,
//   EventTrigger.TriggerEvent, EventTriggerType), BaseEventData.
// - Immediate-mode GUI: GUI, GUIContent, GUISkin, GUIStyle.
// - Runtime: System.Object, System.Collections.Generic.List_int (a native
//   list of ints), the callbacks System.Action_string,
//   System.Action_GameObject and System.EventHandler, and LuaTable (the
//   binding layer's reference to a script table).
//
// Register after the core groups: the binders here build on theirs.

#include <functional>
#include <memory>

namespace Platform::Assets {
class BuiltinResources;
}

namespace Platform::Lua {

class LuaTypeRegistry;

// Where Resources loads from: called at each load; null (or no source)
// loads nothing.
using BuiltinResourcesSource = std::function<std::shared_ptr<Assets::BuiltinResources>()>;

void RegisterEngineValueLuaTypes(LuaTypeRegistry& registry);
void RegisterEngineServiceLuaTypes(LuaTypeRegistry& registry, BuiltinResourcesSource builtins);
void RegisterEngineEffectLuaTypes(LuaTypeRegistry& registry);
void RegisterEngineControlLuaTypes(LuaTypeRegistry& registry);
void RegisterEngineGuiLuaTypes(LuaTypeRegistry& registry);
void RegisterRuntimeLuaTypes(LuaTypeRegistry& registry);

// Every group above, in that order.
void RegisterPlatformLuaTypes(LuaTypeRegistry& registry, BuiltinResourcesSource builtins = {});

}  // namespace Platform::Lua
