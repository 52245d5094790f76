#pragma once

// Animator: the animation controller of an object. Nothing is drawn; the
// controller keeps its states and, per layer, the state under way and how
// far it has played, and Play records the state asked for and counts the
// calls, so callers can see what would play.
//
// States: AddState gives a layer a named state of a length in seconds;
// the first state of a layer is its default, under way from the start at
// normalised time 0. Hashes are StringToHash of the name (short hash) and
// of "<layer name>.<name>" (full-path hash); layer 0 is "Base Layer",
// layer n "Layer n". While the animator is enabled on a live object, its
// Update moves every layer's normalised time on by delta time × speed ÷
// length (a state without length reads 1 once it has moved); nothing
// wraps, so a normalised time of 1 or more means the state has played
// through at least once.
//
// Controller: the asset the states come from, a name and its clips (one
// per state added, named and timed as the state, in order of addition;
// states of one name share a clip). Copies share the controller.
//
// Described params: "controller" (its name; "" by default), "speed", and
// "states": a list of {"name", "length", "layer"} (layer 0 when absent).
//
// A copy made by Runtime::Instantiate takes the speed and the states
// (each layer back at its default, time 0) and, as every behaviour, the
// enabled switch; it has played nothing yet.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"

namespace Platform::Engine {

struct AnimationClip {
  std::string name;
  float length = 0;
};

struct AnimatorController {
  std::string name;
  std::vector<std::shared_ptr<AnimationClip>> animationClips;
};

// What a layer plays now.
struct AnimatorStateInfo {
  int32_t fullPathHash = 0;
  int32_t shortNameHash = 0;
  float normalizedTime = 0;
  float length = 0;
};

class Animator final : public Behaviour, public IDescribedComponent {
 public:
  // The hash the controller keys states by (FNV-1a of the UTF-8 bytes, as
  // a signed 32-bit value).
  static int32_t StringToHash(std::string_view name) noexcept;

  // Adds the state `name` of `length` seconds to `layer` (0 or more; the
  // layers below it are made empty as needed).
  void AddState(std::string_view name, float length, int32_t layer = 0);
  int32_t LayerCount() const noexcept { return static_cast<int32_t>(mLayers.size()); }
  // True iff `layer` holds a state whose short or full-path hash is
  // `stateHash`.
  bool HasState(int32_t layer, int32_t stateHash) const;

  // Starts the state `stateName` (recorded, also while disabled); a state
  // of that name on some layer becomes that layer's current one, from 0.
  void Play(std::string_view stateName);
  // Starts the state of `stateHash` (short or full-path) at
  // `normalizedTime` on `layer`, or on the first layer that holds it for
  // -1; recorded and counted like the named form. A hash no layer holds
  // changes nothing but the count.
  void Play(int32_t stateHash, int32_t layer = -1, float normalizedTime = 0);
  // The state under way on `layer`; zeros for a layer without states.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layer) const;

  // The state played last; empty before any.
  const std::string& GetLastPlayedState() const noexcept { return mLastState; }
  int32_t PlayCount() const noexcept { return mPlayCount; }

  // 1 by default.
  float GetSpeed() const noexcept { return mSpeed; }
  void SetSpeed(float speed) noexcept { mSpeed = speed; }

  // The controller; made by the first AddState when none was set.
  const std::shared_ptr<AnimatorController>& GetController() const noexcept { return mController; }
  void SetController(std::shared_ptr<AnimatorController> controller) { mController = std::move(controller); }

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Update() override;
  void CloneInto(Component& copy) const override;

 private:
  struct State {
    std::string name;
    int32_t shortHash = 0;
    int32_t fullHash = 0;
    float length = 0;
  };
  struct Layer {
    std::vector<State> states;
    size_t current = 0;
    float normalizedTime = 0;
  };
  // Makes `state` of `layer` current at `normalizedTime`.
  void Enter(Layer& layer, size_t state, float normalizedTime);

  std::vector<Layer> mLayers;
  std::shared_ptr<AnimatorController> mController;
  std::string mLastState;
  int32_t mPlayCount = 0;
  float mSpeed = 1;
};

}  // namespace Platform::Engine
