/*
 * Tracks, for each layer, a current state and its normalized time, without evaluating any
 * animation. States come from AddState, directly or through ApplyParams, and are found later by
 * name or hash. Play selects a state through Enter, and Update advances the time of each layer
 * that has states.
 */
#include "platform/engine/render/animator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/engine/described_params.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

// This is 32-bit FNV-1a, relying on unsigned wraparound. The cast to uint8_t keeps bytes of 0x80
// and above from being sign-extended where char is signed, which would change the hash.
int32_t Animator::StringToHash(std::string_view name) noexcept {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return static_cast<int32_t>(hash);
}

void Animator::AddState(std::string_view name, float length, int32_t layer) {
  if (layer < 0) throw CommonLang::ArgumentOutOfRangeException("layer");
  // Growing to the requested index can leave empty layers below it: adding to layer 2 first also
  // creates 0 and 1. Code that reads a layer's current state must therefore check for an empty
  // list.
  if (static_cast<size_t>(layer) >= mLayers.size()) mLayers.resize(static_cast<size_t>(layer) + 1);
  const std::string layerName = layer == 0 ? "Base Layer" : "Layer " + std::to_string(layer);
  State state;
  state.name.assign(name);
  state.shortHash = StringToHash(name);
  state.fullHash = StringToHash(layerName + "." + state.name);
  state.length = length;
  if (mController == nullptr) mController = std::make_shared<AnimatorController>();
  auto& clips = mController->animationClips;
  // Clips are unique by name within the controller, and the first length given stays on the clip.
  // The state keeps its own length either way.
  if (std::none_of(clips.begin(), clips.end(), [&](const auto& c) { return c->name == state.name; }))
    clips.push_back(std::make_shared<AnimationClip>(AnimationClip{state.name, length}));
  mLayers[static_cast<size_t>(layer)].states.push_back(std::move(state));
}

void Animator::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"controller", "speed", "states"});
  std::string controller;
  ReadParam(params, "controller", controller);
  ReadParam(params, "speed", mSpeed);
  if (mController == nullptr) mController = std::make_shared<AnimatorController>();
  mController->name = controller;
  if (!params.contains("states")) return;
  const nlohmann::json& states = params["states"];
  if (!states.is_array()) throw CommonLang::FormatException("states: expected a list");
  // Entries are added as they are read, on top of states already present, so an exception at a
  // later entry leaves the earlier ones in place.
  for (const nlohmann::json& entry : states) {
    std::string name;
    float length = 0;
    int32_t layer = 0;
    RequireKnownParams(entry, {"name", "length", "layer"});
    ReadParam(entry, "name", name);
    ReadParam(entry, "length", length);
    ReadParam(entry, "layer", layer);
    if (name.empty() || layer < 0) throw CommonLang::FormatException("states: a state needs a name and a layer of 0 or more");
    AddState(name, length, layer);
  }
}

bool Animator::HasState(int32_t layer, int32_t stateHash) const {
  if (layer < 0 || static_cast<size_t>(layer) >= mLayers.size()) return false;
  for (const State& s : mLayers[static_cast<size_t>(layer)].states)
    if (s.shortHash == stateHash || s.fullHash == stateHash) return true;
  return false;
}

// The caller must pass a valid index into the layer's states; it is not checked here.
void Animator::Enter(Layer& layer, size_t state, float normalizedTime) {
  layer.current = state;
  layer.normalizedTime = normalizedTime;
  mLastState = layer.states[state].name;
}

// The requested name and the count are recorded even when no state matches. The first match in
// layer order restarts from 0, even if it is already current.
void Animator::Play(std::string_view stateName) {
  mLastState.assign(stateName);
  ++mPlayCount;
  for (Layer& layer : mLayers)
    for (size_t i = 0; i < layer.states.size(); ++i)
      if (layer.states[i].name == stateName) {
        Enter(layer, i, 0);
        return;
      }
}

// A negative layer searches them all, and the first match wins. An unknown hash still raises the
// count but leaves the last state name as it was.
void Animator::Play(int32_t stateHash, int32_t layer, float normalizedTime) {
  ++mPlayCount;
  for (size_t l = 0; l < mLayers.size(); ++l) {
    if (layer >= 0 && static_cast<size_t>(layer) != l) continue;
    Layer& entry = mLayers[l];
    for (size_t i = 0; i < entry.states.size(); ++i)
      if (entry.states[i].shortHash == stateHash || entry.states[i].fullHash == stateHash) {
        Enter(entry, i, normalizedTime);
        return;
      }
  }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= mLayers.size()) return {};
  const Layer& entry = mLayers[static_cast<size_t>(layer)];
  if (entry.states.empty()) return {};
  const State& s = entry.states[entry.current];
  return {s.fullHash, s.shortHash, entry.normalizedTime, s.length};
}

void Animator::Update() {
  const float dt = GetSceneObject().GetRuntime().DeltaTime() * mSpeed;
  for (Layer& layer : mLayers) {
    if (layer.states.empty()) continue;
    const float length = layer.states[layer.current].length;
    // Time is counted in state lengths and does not wrap: a 2 second state reads 2.5 after 5
    // seconds at speed 1. A state without a positive length cannot be divided by, so it jumps to
    // its end on the first forward step.
    if (length > 0)
      layer.normalizedTime += dt / length;
    else if (dt > 0)
      layer.normalizedTime = 1;
  }
}

// The copy must be an Animator, as the cast is unchecked. The controller is shared, so clips added
// through one animator appear in the other, while layers are copied and rewound to their first
// state.
void Animator::CloneInto(Component& copy) const {
  auto& other = static_cast<Animator&>(copy);
  other.mSpeed = mSpeed;
  other.mController = mController;
  other.mLayers = mLayers;
  for (Layer& layer : other.mLayers) {
    layer.current = 0;
    layer.normalizedTime = 0;
  }
}

}  // namespace Platform::Engine
