#pragma once

// AudioManager: the one component that plays the game's sound. It expects
// six child objects, one per category ("AmbientSource", "BackgroundSource",
// "EffectSource", "EffectsSkillSource", "VoiceHeroSource",
// "VoicePetSource"), whose audio sources it takes (or adds) on the first
// sound of their category; a clip path's second "/" part names the
// category ("Audio/SoundEffects/click": sound effects), and a path of
// fewer than three parts or another category has no source.
//
// Named sounds: callers pass names, which the script-installed
// SetSoundResHandler turns into descriptions; a description is cached under
// its name from the moment it is resolved, for the manager's life, and its
// clip loads once (a load that gives no clip drops it, so the next Play
// asks again). Each category source plays one named sound at a time.
//
// Instance sounds: copies of a category source, keyed by an instance id,
// each in a pooled ClientAudioSource. Non-looping ones are retired once the
// seconds counted since their start (the frame's unscaled time, paused or
// not, whatever the pitch) reach their clip's length. A stopped or finished
// instance sound is destroyed in the frame after, never inside the call.
//
// Volumes: "MUSIC_VOLUME" and "AUDIO_VOLUME" in the device preferences,
// kept as set (no clamping; stored as the float's shortest text, since the
// store holds ints and texts), read again at every read; defaults from the
// Constant table (BackgroundVolume / 100, SoundVolume / 100; 1 without the
// table). Music volume drives the ambient and background sources, sound
// volume the other four. The sound switch is not stored.
//
// Threading: main thread only (loads answer on it too).

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class ComponentRegistry;
}
class AssetLoader;
class ClientAudioSource;

class AudioManager final : public LifecycleComp {
 public:
  // A sound's description: made by the script hook for named sounds, by
  // the manager for instance sounds.
  class AudioInfo {
   public:
    bool IsCache = false;  // the manager does not read it
    bool IsLoops = false;
    int32_t PlayInterval = 0;  // whole seconds before a named sound starts
    std::string resourcePath;
    std::shared_ptr<Platform::Engine::AudioClip> AudioClip;  // once loaded
    Platform::Engine::Handle<Platform::Engine::AudioSource> AudioSource;
  };
  using HandlerSetSoundRes = std::function<std::shared_ptr<AudioInfo>(std::string fileName)>;

  // Preference keys.
  static constexpr std::string_view kMusicVolumeKey = "MUSIC_VOLUME";
  static constexpr std::string_view kAudioVolumeKey = "AUDIO_VOLUME";
  // An instance sound's clip path is the local path itself.
  static constexpr std::string_view kLocalPathFormat = "{0}";

  // The live manager, or null.
  static AudioManager* Instance() noexcept { return instance; }
  // Turns a sound name into a fresh description, or null.
  static inline HandlerSetSoundRes SetSoundResHandler;

  // --- volumes and switch ---
  static float DefaultMusicVolume();
  static float DefaultAudioVolume();
  float MusicVolume();
  void SetMusicVolume(float value);
  float AudioVolume();
  void SetAudioVolume(float value);
  bool SwitchAudio() const noexcept { return switchAudio; }
  // Off stops every instance sound and the four non-music sources; on
  // restarts nothing.
  void SetSwitchAudio(bool value);

  // --- named sounds (an empty or uncached name does nothing) ---
  void Play(const std::string& name);
  void StopAudioPlay(const std::string& name);
  void PauseAudioPlay(const std::string& name);
  void ResumeAudioPlay(const std::string& name);
  // Pauses the name's source; with `isClear` also clears its clip.
  void Pause(const std::string& name, bool isClear);
  void SetAudioPlaySpeed(const std::string& name, float speed);
  // Volume clamped to 0 .. sound volume, then to 0 .. 1.
  void SetAudioVolume(const std::string& name, float volume);

  // --- instance sounds ---
  void PlayLocalPath(int32_t instanceId, const std::string& localPath, bool isLoop, float speed,
                     float volume);
  void StopLocalAudioPlay(int32_t instanceId);
  void PauseLocalAudioPlay(int32_t instanceId);
  void ResumeLocalAudioPlay(int32_t instanceId);
  void SetLocalAudioPlaySpeed(int32_t instanceId, float speed);
  void SetLocalAudioVolume(int32_t instanceId, float volume);
  // Every playing instance sound: volume 0, queued for retirement.
  void StopAllPlayingLocalAudioSources();

  // --- music sources and bulk stops ---
  // Stops the ambient source; with `isClear` also clears its clip.
  void PauseBGM(bool isClear);
  // Plays the ambient source from the start of its clip.
  void PlayBGM();
  // The same two on the background-music source.
  void PauseMusic(bool isClear);
  void PlayMusic();
  void StopAllAudio();
  void StopAllAudioWhitoutBackGround();

  void Dispose() override;

  // --- queries ---
  // The cached description of a sound name or instance path; null if none.
  std::shared_ptr<AudioInfo> FindAudioInfo(const std::string& key) const;
  // The instance sound of `instanceId`; null if none is playing.
  std::shared_ptr<ClientAudioSource> FindLocalAudioSource(int32_t instanceId) const;
  // The source of the category the path names (made on first use); the
  // empty handle for no category or a missing child. Sets the source's
  // volume from the preferences.
  Platform::Engine::Handle<Platform::Engine::AudioSource> ParsePathGetAudioSource(
      const std::string& path);
  // True iff the path contains "/AmbientSounds/" or "/Background/".
  static bool IsBackgroundAudio(std::string_view path);
  float DeltaTime() const noexcept { return deltaTime; }
  size_t LifetimeCount() const noexcept { return allNeedCheckLifeAudioSource.size(); }
  size_t RetiringCount() const noexcept { return allRemovedSource.size(); }

  // Test hooks: with deferring on, clip-load answers wait (in order) until
  // TEST_AnswerLoads runs them, as a bundle load answers frames later;
  // turning it off drops the answers still waiting.
  static void TEST_DeferLoads(bool defer) {
    deferLoads = defer;
    if (!defer) pendingLoads.clear();
  }
  static size_t TEST_PendingLoads() noexcept { return pendingLoads.size(); }
  static void TEST_AnswerLoads();

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  using SourceField = Platform::Engine::Handle<Platform::Engine::AudioSource> AudioManager::*;
  struct Category;
  static const Category* FindCategory(std::string_view path);
  Platform::Engine::Handle<Platform::Engine::AudioSource> CreateNewAudioSource(
      const Category& category);
  void PlayAudioClip(const std::shared_ptr<AudioInfo>& info, bool useOwnLoop, bool isLoop,
                     float speed);
  // Copies the description's category source; the empty handle without one.
  Platform::Engine::Handle<Platform::Engine::AudioSource> CopySource(const AudioInfo& info);
  void PlayAudioSource(int32_t instanceId,
                       Platform::Engine::Handle<Platform::Engine::AudioSource> copy,
                       const std::shared_ptr<Platform::Engine::AudioClip>& clip, bool isLoop,
                       float speed, float volume);
  // Removes `instanceId`'s sound from the map, stops it and queues it.
  void RetireLocal(int32_t instanceId);
  void QueueRetire(const std::shared_ptr<ClientAudioSource>& wrapper);
  void OnClipLoaded(const std::string& name, const std::shared_ptr<AudioInfo>& info,
                    std::shared_ptr<Platform::Engine::AudioClip> clip);
  // Stops and clears the sources of `fields`.
  void StopSources(std::initializer_list<SourceField> fields);
  using ClipAnswer = std::function<void(std::shared_ptr<Platform::Engine::AudioClip>)>;
  // Loads the clip at `path` through the clip loader and answers with it,
  // or with null for a failed load or an asset that is no clip.
  static void LoadClip(const std::string& path, ClipAnswer answer);

  static inline AudioManager* instance = nullptr;
  static std::unique_ptr<AssetLoader> clipLoader;
  static inline bool deferLoads = false;
  static inline std::vector<std::function<void()>> pendingLoads;

  float musicVolume = 1;
  float audioVolume = 1;
  bool switchAudio = true;
  Platform::Engine::Handle<Platform::Engine::AudioSource> ambientSource;
  Platform::Engine::Handle<Platform::Engine::AudioSource> backgroundSource;
  Platform::Engine::Handle<Platform::Engine::AudioSource> effectSource;
  Platform::Engine::Handle<Platform::Engine::AudioSource> effectsSkillSource;
  Platform::Engine::Handle<Platform::Engine::AudioSource> voiceHeroSource;
  Platform::Engine::Handle<Platform::Engine::AudioSource> voicePetSource;
  std::map<std::string, std::shared_ptr<AudioInfo>, std::less<>> allAudioInfoDic;
  std::map<int32_t, std::shared_ptr<ClientAudioSource>> allPlayingLocalAudioSources;
  std::vector<int32_t> allNeedCheckLifeAudioSource;
  std::deque<std::shared_ptr<ClientAudioSource>> allRemovedSource;
  float deltaTime = 0;
};

// Registers AudioManager ("Game.Manager.AudioManager") and
// HorseRaceLampManager ("Game.Manager.HorseRaceLampManager").
// REQUIRES: LifecycleComp is registered (GameUtils::RegisterGameUtilsComponents).
void RegisterAudioComponents(Platform::Engine::ComponentRegistry& registry);
