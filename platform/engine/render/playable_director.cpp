/*
 * Advances a timeline's clock while playing and wraps or stops it at the end. Time moves only in
 * Update, and only with an asset set; Play leaves the time alone, while Stop rewinds it.
 */
#include "platform/engine/render/playable_director.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "platform/assets/asset.h"
#include "platform/engine/described_params.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

void PlayableDirector::Play() { mState = PlayState::Playing; }

void PlayableDirector::Stop() noexcept {
  mState = PlayState::Paused;
  mTime = 0;
}

void PlayableDirector::ApplyParams(const nlohmann::json& params) {
  RequireKnownParams(params, {"timeline", "loop", "playOnAwake"});
  ReadParam(params, "loop", mLoop);
  ReadParam(params, "playOnAwake", mPlayOnAwake);
  // Awake makes the same call; repeating it is harmless since Play only sets the state.
  if (mPlayOnAwake) Play();
  if (!params.contains("timeline")) return;
  const nlohmann::json& t = params["timeline"];
  if (!t.is_array() || t.size() != 2 || !t[0].is_string() || !t[1].is_number_unsigned())
    throw CommonLang::FormatException("timeline: expected [name, durationMs]");
  mAsset = std::make_shared<Assets::Timeline>(t[0].get<std::string>(), t[1].get<uint32_t>());
}

void PlayableDirector::Awake() {
  if (mPlayOnAwake) Play();
}

void PlayableDirector::Update() {
  if (mState != PlayState::Playing || mAsset == nullptr) return;
  // The asset counts milliseconds, the clock seconds: 1500 becomes 1.5.
  const double duration = mAsset->DurationMs() / 1000.0;
  mTime += GetSceneObject().GetRuntime().DeltaTime();
  if (mTime < duration) return;
  // At duration 1.5 a time of 1.75 wraps to 0.25. A zero duration stops even when looping, since
  // fmod by zero gives NaN.
  if (mLoop && duration > 0)
    mTime = std::fmod(mTime, duration);
  else
    Stop();
}

void PlayableDirector::CloneInto(Component& copy) const {
  auto& other = static_cast<PlayableDirector&>(copy);
  // The asset is shared; state and time are not copied.
  other.mAsset = mAsset;
  other.mLoop = mLoop;
  other.mPlayOnAwake = mPlayOnAwake;
}

}  // namespace Platform::Engine
