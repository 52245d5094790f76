#pragma once

// ClientAudioSource: the wrapper of one instance sound, the copy of a
// category source that plays it and the seconds counted since it started.
// Wrappers are pooled class-wide: Get hands out a free one (or a new one),
// Destroy destroys the copy and gives the wrapper back.
//
// Threading: main thread only.

#include <memory>
#include <vector>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine_object.h"

class ClientAudioSource : public std::enable_shared_from_this<ClientAudioSource> {
 public:
  using AudioSource = Platform::Engine::AudioSource;

  // A wrapper from the pool, or a new one.
  static std::shared_ptr<ClientAudioSource> Get();
  // Free wrappers in the pool.
  static size_t PoolCount() noexcept { return pool.size(); }
  // Empties the pool.
  static void TEST_ResetPool() { pool.clear(); }

  // Holds `source`, pass time 0.
  void Set(Platform::Engine::Handle<AudioSource> source);
  // True iff the source exists and is playing.
  bool IsPlaying() const;
  // Adds `step` to the pass time; returns true iff the wrapper is finished:
  // it has no source, or the pass time has reached its clip's length (no
  // clip counts as length 0).
  bool AddPassTime(float step);
  // When playing: pitch = `speed` clamped to 0.1 .. 3.0.
  void SetPitch(float speed);
  // When playing: volume = `volume` clamped to 0 .. 1.
  void SetVolume(float volume);
  // When the source exists.
  void Stop();
  // When playing.
  void Pause();
  // When the source exists.
  void Resume();
  // Pass time 0; destroys the copy it holds (at the end of the frame),
  // forgets it and puts the wrapper in the pool unless it is there already.
  void Destroy();

  float passTime = 0;
  Platform::Engine::Handle<AudioSource> audioSource;

 private:
  static inline std::vector<std::shared_ptr<ClientAudioSource>> pool;
};
