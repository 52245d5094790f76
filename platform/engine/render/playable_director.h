#pragma once

// PlayableDirector: plays a timeline asset on its object. Play, Pause and
// Stop move its state; while playing on a live object its time moves on by
// the frame's delta time and, at the asset's duration, it stops (or wraps
// with `loop`).
//
// Described params: "timeline": [name, durationMs] (a new timeline asset),
// "loop", "playOnAwake" (false by default).
//
// A copy made by Runtime::Instantiate shares the asset and the settings.
//
// Threading: main thread only.

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"

namespace Platform::Assets {
class Timeline;
}

namespace Platform::Engine {

class PlayableDirector final : public Behaviour, public IDescribedComponent {
 public:
  enum class PlayState { Paused, Playing };

  // The asset played; null for none.
  const std::shared_ptr<Assets::Timeline>& GetPlayableAsset() const noexcept { return mAsset; }
  void SetPlayableAsset(std::shared_ptr<Assets::Timeline> asset) { mAsset = std::move(asset); }
  bool GetLoop() const noexcept { return mLoop; }
  void SetLoop(bool loop) noexcept { mLoop = loop; }

  void Play();
  void Pause() noexcept { mState = PlayState::Paused; }
  // Pauses and rewinds to 0.
  void Stop() noexcept;
  PlayState GetState() const noexcept { return mState; }
  double GetTime() const noexcept { return mTime; }

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Awake() override;
  void Update() override;
  void CloneInto(Component& copy) const override;

 private:
  std::shared_ptr<Assets::Timeline> mAsset;
  bool mLoop = false;
  bool mPlayOnAwake = false;
  PlayState mState = PlayState::Paused;
  double mTime = 0;
};

}  // namespace Platform::Engine
