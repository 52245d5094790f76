/*
 * Runs the play state of one clip: Play and PlayDelayed start it, Update spends frame time on the
 * delay and then on Advance, which wraps or stops at the clip's end. Stop is the shared reset
 * behind clip changes, restarts and endings.
 */
#include "platform/engine/audio_source.h"

#include <cmath>

#include "platform/engine/audio_clip.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == mClip) return;
  Stop();
  mClip = std::move(clip);
}

void AudioSource::Play() {
  PlayDelayed(0);
}

void AudioSource::PlayDelayed(float delay) {
  if (mClip == nullptr) return;
  // Clears the pause, delay and time of an earlier play, so the new one starts from 0.
  Stop();
  ++mPlayCount;
  if (delay > 0) {
    mState = PlayState::Waiting;
    mDelay = delay;
  } else {
    mState = PlayState::Playing;
  }
}

void AudioSource::Pause() {
  if (IsPlaying()) mPaused = true;
}

void AudioSource::UnPause() {
  mPaused = false;
}

void AudioSource::Stop() {
  mState = PlayState::Stopped;
  mPaused = false;
  mDelay = 0;
  mTime = 0;
}

void AudioSource::OnEnable() {
  if (mPlayOnAwake && mClip != nullptr && mState == PlayState::Stopped) Play();
}

void AudioSource::Update() {
  if (!IsPlaying()) return;
  float dt = GetSceneObject().GetRuntime().UnscaledDeltaTime();
  if (mState == PlayState::Waiting) {
    mDelay -= dt;
    if (mDelay > 0) return;
    // With 0.25 s of delay left and a 1 s frame, mDelay becomes -0.75 and 0.75 s is played.
    dt = -mDelay;  // the part of the frame after the start
    mDelay = 0;
    mState = PlayState::Playing;
  }
  if (mPitch > 0) Advance(dt * mPitch);
}

void AudioSource::Advance(float seconds) {
  const float length = mClip != nullptr ? mClip->GetLength() : 0;
  mTime += seconds;
  if (mTime < length) return;
  // A zero length must not reach fmod, which would give NaN; such a clip stops even when looping.
  // Time 5.5 in a 2 s loop wraps to 1.5.
  if (mLoop && length > 0)
    mTime = std::fmod(mTime, length);
  else
    Stop();
}

void AudioSource::CloneInto(Component& copy) const {
  auto& other = static_cast<AudioSource&>(copy);
  other.mClip = mClip;
  other.mVolume = mVolume;
  other.mPitch = mPitch;
  other.mLoop = mLoop;
  other.mMute = mMute;
  other.mPlayOnAwake = mPlayOnAwake;
}

}  // namespace Platform::Engine
