#pragma once

// AudioSource: the engine component that plays one clip at a time. Nothing
// is heard; the source keeps its settings (clip, volume, pitch, loop, mute,
// play on awake) as set, without clamping, and its play state: stopped,
// waiting for a delayed start, or playing, each play either running or
// paused.
//
// Time: sound runs on the unscaled clock (a time scale neither slows nor
// stops it). While the source is enabled on an active object, each frame's
// Update moves a running play on by the frame's unscaled delta time × pitch
// (a pitch of 0 or less holds it). A delayed start first counts its delay
// down by that delta time, then plays on with what is left of the frame. A non-looping
// play that reaches the clip's length stops (time back to 0); a looping one
// wraps. Pause holds the time and the delay; UnPause lets them run again.
//
// IsPlaying is true from Play or PlayDelayed until Stop or the end of the
// clip, except while paused.
//
// A copy made by Runtime::Instantiate takes the settings; it plays nothing
// until asked (or until its OnEnable, with play on awake and a clip).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "platform/engine/component.h"

namespace Platform::Engine {

class AudioClip;

class AudioSource final : public Behaviour {
 public:
  const std::shared_ptr<AudioClip>& GetClip() const noexcept { return mClip; }
  // Sets the clip; a different clip (none included) stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);

  float GetVolume() const noexcept { return mVolume; }
  void SetVolume(float volume) noexcept { mVolume = volume; }
  float GetPitch() const noexcept { return mPitch; }
  void SetPitch(float pitch) noexcept { mPitch = pitch; }
  bool GetLoop() const noexcept { return mLoop; }
  void SetLoop(bool loop) noexcept { mLoop = loop; }
  bool GetMute() const noexcept { return mMute; }
  void SetMute(bool mute) noexcept { mMute = mute; }
  // True by default: the source plays its clip when it is enabled.
  bool GetPlayOnAwake() const noexcept { return mPlayOnAwake; }
  void SetPlayOnAwake(bool playOnAwake) noexcept { mPlayOnAwake = playOnAwake; }

  // Plays the clip from its start, replacing what the source was doing;
  // nothing without a clip.
  void Play();
  // The same after `delay` seconds (at once for 0 or less).
  void PlayDelayed(float delay);
  // Holds a play (or its delay) where it is; nothing when not playing.
  void Pause();
  // Lets a paused play run on from where it was held.
  void UnPause();
  // Ends any play; time back to 0.
  void Stop();

  bool IsPlaying() const noexcept { return mState != PlayState::Stopped && !mPaused; }
  bool IsPaused() const noexcept { return mState != PlayState::Stopped && mPaused; }
  // True while a delayed start is still waiting.
  bool IsWaiting() const noexcept { return mState == PlayState::Waiting; }
  // Seconds played into the clip.
  float GetTime() const noexcept { return mTime; }
  // Plays started so far (Play, PlayDelayed and play on awake).
  int32_t PlayCount() const noexcept { return mPlayCount; }

 protected:
  void OnEnable() override;
  void Update() override;
  void CloneInto(Component& copy) const override;

 private:
  enum class PlayState : uint8_t { Stopped, Waiting, Playing };
  // Moves a running play on by `seconds` of clip time.
  void Advance(float seconds);

  std::shared_ptr<AudioClip> mClip;
  float mVolume = 1;
  float mPitch = 1;
  bool mLoop = false;
  bool mMute = false;
  bool mPlayOnAwake = true;

  PlayState mState = PlayState::Stopped;
  bool mPaused = false;
  float mDelay = 0;
  float mTime = 0;
  int32_t mPlayCount = 0;
};

}  // namespace Platform::Engine
