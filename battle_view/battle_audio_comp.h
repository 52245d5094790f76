#pragma once

// BattleAudioComp: the sound effects of one battle view. It keeps a pool of
// sources, each on its own child object ("BattleAudio_" while idle,
// "BattleAudio_" + id while in use), gives every started sound the
// instance id of its source, mutes everything while the view is in the
// background and follows the battle's time scale with the pitch. The view
// calls OnUpdate at the end of every battle step; that is where ended
// sounds are noticed and their owners told.
//
// Clips are cached class-wide by path for the life of the process, shared
// by every view. A clip not cached yet loads asynchronously through the
// view's loader and plays once it arrives; a path that gives no clip plays
// nothing and calls neither callback.
//
// Each new sound turns every other playing sound down by 0.02 of volume;
// nothing turns them up again.
//
// A sound has ended when its source, not looping, has reached the clip's
// length or has stopped by itself (the engine stops a play at the clip's
// end); a paused sound stays until it is resumed and ends or is stopped.
// An ended or stopped id leaves playingInstance before its finish callback
// runs, so a sound the callback starts on the freed source (and so under
// the same id) stays listed. Sound is off only while a live AudioManager
// has its switch off.
//
// Threading: main thread only (the clip cache has no lock).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
}
class BaseBattleObject;

class BattleAudioComp : public Platform::Engine::Behaviour {
 public:
  using AudioCallback = std::function<void(int32_t id)>;
  using Source = Platform::Engine::Handle<Platform::Engine::AudioSource>;

  static constexpr std::string_view kSourceName = "BattleAudio_";

  // Every clip loaded for any battle, by path.
  static inline std::map<std::string, std::shared_ptr<Platform::Engine::AudioClip>, std::less<>>
      allUsedAudioClip;
  static void ResetForTests();

  // Registers the component ("BattleAudioComp" / "Game.Battle.BattleAudioComp").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  BaseBattleObject* BattleObject() const;
  // Binds the view and fills the idle pool when it is empty.
  void SetBattleObject(BaseBattleObject* battleObject);
  // True without a live bound view or while the view is in the background.
  bool IsInBackGround() const;

  void SetAllAudioSource();
  Source CreateAudioSource();

  // `callback(id)` when the sound starts, `finishCallback(id)` when it
  // ends or is stopped. Nothing while the sound switch is off.
  void PlayBattleAudio(const std::string& path, bool isLoop, float speed, AudioCallback callback,
                       AudioCallback finishCallback);
  void StopAudio(int32_t id);
  void PauseAudio(int32_t id);
  void ResumeAudio(int32_t id);
  void SetTimeScale(float timeScale);
  void ToBackGround();
  void ToForeGround();
  // The per-step check for sounds that have ended.
  void OnUpdate();
  // Forgets every playing sound without stopping it or telling its owner.
  void Outer();

  int32_t totalSourceCount = 6;
  std::deque<Source> idleAudioSource;
  std::map<int32_t, Source> playingAudioSource;
  std::map<int32_t, AudioCallback> playingAudioFinished;
  // Newest first.
  std::deque<int32_t> playingInstance;

 private:
  void PlayClip(const std::shared_ptr<Platform::Engine::AudioClip>& clip, bool isLoop, float speed,
                const AudioCallback& callback, AudioCallback finishCallback);
  // Stops the source, clears it and queues it as idle.
  void ReturnSource(const Source& source);
  // Removes and calls the id's finish callback, when it has one.
  void CallFinished(int32_t id);
  void SetMuteAll(bool mute);

  Platform::Engine::Handle<BaseBattleObject> battleObject;
};
