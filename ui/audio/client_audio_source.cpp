/*
 * Ties a copied audio source to a count of seconds and recycles the pair through a class-wide
 * list. A wrapper goes from Get to Set, is counted by AddPassTime while its sound lasts, and ends
 * in Destroy, which makes it available to Get again.
 */
#include "ui/audio/client_audio_source.h"

#include <algorithm>

#include "platform/engine/audio_clip.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "ui/audio/audio_clamp.h"

std::shared_ptr<ClientAudioSource> ClientAudioSource::Get() {
  if (pool.empty()) return std::make_shared<ClientAudioSource>();
  std::shared_ptr<ClientAudioSource> wrapper = std::move(pool.back());
  pool.pop_back();
  return wrapper;
}

void ClientAudioSource::Set(Platform::Engine::Handle<AudioSource> source) {
  audioSource = std::move(source);
  passTime = 0;
}

bool ClientAudioSource::IsPlaying() const {
  return audioSource && audioSource->IsPlaying();
}

bool ClientAudioSource::AddPassTime(float step) {
  passTime += step;
  if (!audioSource) return true;
  const auto& clip = audioSource->GetClip();
  // With a clip of 2 seconds and steps of 0.5, the fourth call returns true.
  return passTime >= (clip != nullptr ? clip->GetLength() : 0.0f);
}

void ClientAudioSource::SetPitch(float speed) {
  if (IsPlaying()) audioSource->SetPitch(AudioClampSpeed(speed));
}

void ClientAudioSource::SetVolume(float volume) {
  if (IsPlaying()) audioSource->SetVolume(AudioClamp(volume, 0, 1));
}

void ClientAudioSource::Stop() {
  if (audioSource) audioSource->Stop();
}

void ClientAudioSource::Pause() {
  if (IsPlaying()) audioSource->Pause();
}

void ClientAudioSource::Resume() {
  if (audioSource) audioSource->UnPause();
}

void ClientAudioSource::Destroy() {
  passTime = 0;
  if (AudioSource* source = audioSource.Get()) {
    Platform::Engine::SceneObject& copy = source->GetSceneObject();
    copy.GetRuntime().Destroy(&copy);
  }
  audioSource = nullptr;
  // The search keeps a repeated Destroy from listing the wrapper twice, which would let two Get
  // calls hand out the same object.
  if (std::find(pool.begin(), pool.end(), shared_from_this()) == pool.end())
    pool.push_back(shared_from_this());
}
