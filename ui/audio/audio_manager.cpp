/*
 * Plays sounds in two ways. Named sounds go from Play through SetSoundResHandler, which turns a
 * name into a record, to one shared source per path category. Instance sounds go from
 * PlayLocalPath to a copy of such a source, kept under the caller's id. Both keep their records in
 * allAudioInfoDic and load missing clips through clipLoader, which OnCreate makes and Dispose
 * drops. Copies taken out of use wait in allRemovedSource until the next Update destroys them;
 * Update also ages the copies that do not loop.
 */
#include "ui/audio/audio_manager.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <system_error>

#include "config/config_main.h"
#include "config/constant_config.h"
#include "config/constant_readers.h"
#include "game_utils/fun.h"
#include "platform/device/preferences.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "ui/audio/audio_clamp.h"
#include "ui/audio/client_audio_source.h"
#include "ui/audio/horse_race_lamp_manager.h"

using Platform::Engine::AudioClip;
using Platform::Engine::AudioSource;
using Platform::Engine::Handle;

struct AudioManager::Category {
  std::string_view part;  // the path's second part
  std::string_view child;
  // A pointer to a member, so one static table can serve whichever manager instance applies it.
  SourceField field;
  bool music;  // follows the music volume
};

namespace {

// The store keeps ints and texts; a volume goes in as the shortest text
// that reads back as the same float.
float AudioPrefFloat(std::string_view key, float fallback) {
  const std::string text = Platform::Device::CurrentPreferences().GetString(key);
  float value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text has to be a number: "0.5" gives 0.5, while "0.5x" or an empty entry gives the
  // fallback.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return fallback;
  return value;
}

void AudioPrefSetFloat(std::string_view key, float value) {
  // The shortest text of a float fits well within 32 characters, so the error test below is only a
  // guard.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return;
  Platform::Device::CurrentPreferences().SetString(
      key, std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

// Splits at every '/', keeping empty parts.
std::vector<std::string_view> AudioPathParts(std::string_view path) {
  // The parts are views into `path` and are valid only as long as its text is. "a/b/" gives "a",
  // "b" and an empty last part.
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) {
      parts.push_back(path.substr(start));
      return parts;
    }
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
}

// A stop, not a pause: the next play starts the clip again.
void AudioStopMusicSource(AudioSource* source, bool isClear) {
  // The sources are made on first use, so a category that was never played has none.
  if (source == nullptr) return;
  source->Stop();
  if (isClear) source->SetClip(nullptr);
}

void AudioRestartMusicSource(AudioSource* source, std::string_view logText) {
  if (source == nullptr) return;
  Fun::OutputLogToLua(2, logText);
  source->Play();
}

}  // namespace

// Static, so all instances share it; Play and PlayLocalPath test it for null because it exists
// only between OnCreate and Dispose.
std::unique_ptr<AssetLoader> AudioManager::clipLoader;

const AudioManager::Category* AudioManager::FindCategory(std::string_view path) {
  // To add a category, add a row here and a source member; if sounds of the new kind should be
  // silenced too, list the member in the volume setters and bulk stops as well.
  static const Category kCategories[] = {
      {"AmbientSounds", "AmbientSource", &AudioManager::ambientSource, true},
      {"Background", "BackgroundSource", &AudioManager::backgroundSource, true},
      {"SoundEffects", "EffectSource", &AudioManager::effectSource, false},
      {"SoundEffectsSkill", "EffectsSkillSource", &AudioManager::effectsSkillSource, false},
      {"VoiceHero", "VoiceHeroSource", &AudioManager::voiceHeroSource, false},
      {"VoicePet", "VoicePetSource", &AudioManager::voicePetSource, false},
  };
  const std::vector<std::string_view> parts = AudioPathParts(path);
  // A path needs a first folder, a category and something after it: "x/VoicePet/y" has three parts
  // and matches, "x/VoicePet" has two and does not.
  if (parts.size() < 3) return nullptr;
  for (const Category& c : kCategories)
    if (parts[1] == c.part) return &c;
  return nullptr;
}

// Looks for the folder anywhere in the path, while FindCategory looks only at the second part.
// Both slashes are needed, so "Background/y" does not count.
bool AudioManager::IsBackgroundAudio(std::string_view path) {
  return path.find("/AmbientSounds/") != std::string_view::npos ||
         path.find("/Background/") != std::string_view::npos;
}

// --- volumes and switch ---

float AudioManager::DefaultMusicVolume() {
  // Full volume stands in while the constant table is not loaded.
  return ConfigMain::constant != nullptr
             ? ConstantReaders::DefaultMusicVolume(*ConfigMain::constant)
             : 1.0f;
}

float AudioManager::DefaultAudioVolume() {
  return ConfigMain::constant != nullptr
             ? ConstantReaders::DefaultAudioVolume(*ConfigMain::constant)
             : 1.0f;
}

float AudioManager::MusicVolume() {
  // The store is read on each call and the member refreshed from it; the default applies until a
  // readable value is stored.
  musicVolume = AudioPrefFloat(kMusicVolumeKey, DefaultMusicVolume());
  return musicVolume;
}

void AudioManager::SetMusicVolume(float value) {
  musicVolume = value;
  AudioPrefSetFloat(kMusicVolumeKey, value);
  // Sources not made yet are skipped; ParsePathGetAudioSource gives them the stored volume when
  // they are first used.
  for (SourceField f : {&AudioManager::ambientSource, &AudioManager::backgroundSource})
    if (AudioSource* source = (this->*f).Get()) source->SetVolume(value);
}

float AudioManager::AudioVolume() {
  audioVolume = AudioPrefFloat(kAudioVolumeKey, DefaultAudioVolume());
  return audioVolume;
}

void AudioManager::SetAudioVolume(float value) {
  audioVolume = value;
  AudioPrefSetFloat(kAudioVolumeKey, value);
  // Reaches the four shared sources only. Copies already playing for PlayLocalPath keep the volume
  // they were started with.
  for (SourceField f : {&AudioManager::effectSource, &AudioManager::effectsSkillSource,
                        &AudioManager::voiceHeroSource, &AudioManager::voicePetSource})
    if (AudioSource* source = (this->*f).Get()) source->SetVolume(value);
}

// Switching off silences effects, voices and instance sounds and leaves the ambient and background
// sources playing. Switching on restarts nothing, since the stopped sources have also lost their
// clips.
void AudioManager::SetSwitchAudio(bool value) {
  switchAudio = value;
  if (value) return;
  StopAllPlayingLocalAudioSources();
  StopAllAudioWhitoutBackGround();
}

// --- sources ---

Handle<AudioSource> AudioManager::ParsePathGetAudioSource(const std::string& path) {
  const Category* category = FindCategory(path);
  if (category == nullptr) return {};
  // A reference to the member itself, so the source made on the next line is kept for later calls.
  Handle<AudioSource>& source = this->*category->field;
  if (!source) source = CreateNewAudioSource(*category);
  if (!source) return {};
  // Set on each lookup, which picks up a stored volume changed since, and undoes a volume that
  // SetAudioVolume gave the source for an earlier name.
  source->SetVolume(category->music ? MusicVolume() : AudioVolume());
  return source;
}

Handle<AudioSource> AudioManager::CreateNewAudioSource(const Category& category) {
  const Handle<Platform::Engine::Transform> child = GetTransform().Find(category.child);
  // Without the child object the handle stays empty, and the next lookup tries again.
  if (!child) return {};
  Platform::Engine::SceneObject& object = child->GetSceneObject();
  Handle<AudioSource> source = object.GetComponent<AudioSource>();
  if (!source) source = object.AddComponent<AudioSource>();
  // Only a starting value: ParsePathGetAudioSource, the caller, replaces it at once with the
  // volume of the category.
  source->SetVolume(MusicVolume());
  return source;
}

// --- named sounds ---

void AudioManager::Play(const std::string& name) {
  if (name.empty()) return;
  if (const std::shared_ptr<AudioInfo> cached = FindAudioInfo(name)) {
    // A clip still loading plays once it arrives; asking again adds nothing.
    if (cached->AudioClip != nullptr && (IsBackgroundAudio(cached->resourcePath) || switchAudio))
      PlayAudioClip(cached, true, false, 1);
    return;
  }
  // The handler is what maps a name to a path and settings, so without one an unknown name cannot
  // be played.
  if (!SetSoundResHandler || clipLoader == nullptr) return;
  std::shared_ptr<AudioInfo> info = SetSoundResHandler(name);
  if (info == nullptr) return;
  // Leaves before anything is recorded, so the same name asks the handler again once the switch is
  // on.
  if (!switchAudio && !IsBackgroundAudio(info->resourcePath)) return;
  info->AudioSource = ParsePathGetAudioSource(info->resourcePath);
  // Recorded before the load starts, for two reasons: a second Play during the load finds the
  // entry and does not load again, and OnClipLoaded accepts the clip only if this same record is
  // still listed.
  allAudioInfoDic[name] = info;
  LoadClip(info->resourcePath,
           [self = Platform::Engine::HandleOf(this), name, info](std::shared_ptr<AudioClip> clip) {
             if (self) self->OnClipLoaded(name, info, std::move(clip));
           });
}

void AudioManager::LoadClip(const std::string& path, ClipAnswer answer) {
  clipLoader->LoadAssetAsync(
      path, [answer = std::move(answer)](std::shared_ptr<AssetLoader::Asset> asset) {
        std::shared_ptr<AudioClip> clip = AudioClip::FromAsset(asset.get());
        // With deferLoads set, the answer is parked until TEST_AnswerLoads runs it, which lets a
        // test decide when a clip arrives.
        if (!deferLoads) {
          answer(std::move(clip));
          return;
        }
        pendingLoads.push_back([answer, clip = std::move(clip)] { answer(clip); });
      });
}

void AudioManager::TEST_AnswerLoads() {
  // The list is swapped out first, because an answer may start another load that adds to
  // pendingLoads; such additions wait for the next call.
  std::vector<std::function<void()>> answers = std::exchange(pendingLoads, {});
  for (const std::function<void()>& answer : answers) answer();
}

void AudioManager::OnClipLoaded(const std::string& name, const std::shared_ptr<AudioInfo>& info,
                                std::shared_ptr<AudioClip> clip) {
  // Compares the record's identity, not just the name, so a clip requested for an older record
  // cannot land in a newer one of the same name.
  if (FindAudioInfo(name) != info) return;  // dropped meanwhile (Dispose)
  if (clip == nullptr) {
    // Forgotten, so that a later play loads it again.
    allAudioInfoDic.erase(name);
    return;
  }
  info->AudioClip = std::move(clip);
  PlayAudioClip(info, true, false, 1);
}

void AudioManager::PlayAudioClip(const std::shared_ptr<AudioInfo>& info, bool useOwnLoop,
                                 bool isLoop, float speed) {
  if (info == nullptr) return;
  AudioSource* source = info->AudioSource.Get();
  if (source == nullptr) return;
  source->SetClip(info->AudioClip);
  source->SetPitch(AudioClampSpeed(speed));
  // `isLoop` counts only when `useOwnLoop` is false; Play and OnClipLoaded both pass true, so the
  // record's own setting decides.
  source->SetLoop(useOwnLoop ? info->IsLoops : isLoop);
  source->SetPlayOnAwake(false);
  // The interval serves as a start delay: 2 waits before playing, 0 or less plays at once.
  if (info->PlayInterval >= 1)
    source->PlayDelayed(static_cast<float>(info->PlayInterval));
  else
    source->Play();
}

// The source belongs to the category, not to the name. If another sound of the same category has
// taken it over since, that sound is the one stopped; the pause, resume, speed and volume calls by
// name work on the same shared source.
void AudioManager::StopAudioPlay(const std::string& name) {
  if (const auto info = FindAudioInfo(name);
      info && info->AudioSource && info->AudioSource->IsPlaying())
    info->AudioSource->Stop();
}

void AudioManager::PauseAudioPlay(const std::string& name) {
  if (const auto info = FindAudioInfo(name);
      info && info->AudioSource && info->AudioSource->IsPlaying())
    info->AudioSource->Pause();
}

void AudioManager::ResumeAudioPlay(const std::string& name) {
  // No IsPlaying test here, since a paused source does not report itself as playing.
  if (const auto info = FindAudioInfo(name); info && info->AudioSource)
    info->AudioSource->UnPause();
}

void AudioManager::Pause(const std::string& name, bool isClear) {
  const auto info = FindAudioInfo(name);
  if (!info || !info->AudioSource) return;
  info->AudioSource->Pause();
  // With the clip gone, resuming brings nothing back; Play has to set the clip again.
  if (isClear) info->AudioSource->SetClip(nullptr);
}

void AudioManager::SetAudioPlaySpeed(const std::string& name, float speed) {
  if (const auto info = FindAudioInfo(name); info && info->AudioSource)
    info->AudioSource->SetPitch(AudioClampSpeed(speed));
}

void AudioManager::SetAudioVolume(const std::string& name, float volume) {
  // The inner clamp keeps a sound within the overall volume: 0.9 under an overall 0.6 becomes 0.6.
  // The outer one covers a stored overall volume outside 0 to 1: with -0.5 the inner clamp gives
  // -0.5 and the outer one 0.
  if (const auto info = FindAudioInfo(name); info && info->AudioSource)
    info->AudioSource->SetVolume(AudioClamp(AudioClamp(volume, 0, AudioVolume()), 0, 1));
}

std::shared_ptr<AudioManager::AudioInfo> AudioManager::FindAudioInfo(const std::string& key) const {
  if (key.empty()) return nullptr;
  const auto it = allAudioInfoDic.find(key);
  return it != allAudioInfoDic.end() ? it->second : nullptr;
}

// --- instance sounds ---

void AudioManager::PlayLocalPath(int32_t instanceId, const std::string& localPath, bool isLoop,
                                 float speed, float volume) {
  if (localPath.empty() || !switchAudio || clipLoader == nullptr) return;
  // Limited again in PlayAudioSource, because the overall volume may be lowered while the clip
  // loads.
  volume = AudioClamp(volume, 0, AudioVolume());
  const std::string& path = localPath;  // kLocalPathFormat: the path itself
  if (const std::shared_ptr<AudioInfo> cached = FindAudioInfo(path)) {
    if (allPlayingLocalAudioSources.contains(instanceId)) return;
    PlayAudioSource(instanceId, CopySource(*cached), cached->AudioClip, isLoop, speed, volume);
    return;
  }
  // Capturing the reference `path` by value copies the string, so the closure does not depend on
  // the caller's text.
  LoadClip(path, [self = Platform::Engine::HandleOf(this), instanceId, path, isLoop, speed,
                  volume](std::shared_ptr<AudioClip> clip) {
    // A failed load records nothing, so the next call for this path tries again.
    if (!self || clip == nullptr) return;
    auto info = std::make_shared<AudioInfo>();
    info->AudioClip = clip;
    info->resourcePath = path;
    info->AudioSource = self->ParsePathGetAudioSource(path);
    // Instance sounds are keyed by path, named ones by name, in the same map.
    self->allAudioInfoDic[path] = info;
    self->PlayAudioSource(instanceId, self->CopySource(*info), clip, isLoop, speed, volume);
  });
}

// Copies the whole scene object that holds the category's source, so that instance sounds can
// overlap each other and leave the shared source free for named ones.
Handle<AudioSource> AudioManager::CopySource(const AudioInfo& info) {
  AudioSource* source = info.AudioSource.Get();
  if (source == nullptr) return {};
  const Handle<Platform::Engine::SceneObject> copy =
      GetSceneObject().GetRuntime().Instantiate(source->GetSceneObject(), &GetTransform());
  return copy->GetComponent<AudioSource>();
}

void AudioManager::PlayAudioSource(int32_t instanceId, Handle<AudioSource> copy,
                                   const std::shared_ptr<AudioClip>& clip, bool isLoop, float speed,
                                   float volume) {
  if (!copy) return;
  // Only the loading branch of PlayLocalPath can arrive with the id in use, as the cached branch
  // returns early in that case. The newer sound replaces the older.
  if (allPlayingLocalAudioSources.contains(instanceId)) {
    RetireLocal(instanceId);
    // The id's old lifetime entry would age the new sound too.
    std::erase(allNeedCheckLifeAudioSource, instanceId);
  }
  copy->SetClip(clip);
  copy->SetPitch(AudioClampSpeed(speed));
  copy->SetLoop(isLoop);
  copy->SetVolume(AudioClamp(volume, 0, AudioVolume()));
  copy->SetPlayOnAwake(false);
  Fun::OutputLogToLua(
      2, "PlayAudioSource  audioClip = " + (clip != nullptr ? clip->GetName() : std::string()));
  copy->Play();
  std::shared_ptr<ClientAudioSource> wrapper = ClientAudioSource::Get();
  wrapper->Set(std::move(copy));
  allPlayingLocalAudioSources[instanceId] = std::move(wrapper);
  // Looping copies are never aged; they last until they are stopped, replaced or disposed of.
  if (!isLoop) allNeedCheckLifeAudioSource.push_back(instanceId);
}

void AudioManager::RetireLocal(int32_t instanceId) {
  const auto it = allPlayingLocalAudioSources.find(instanceId);
  if (it == allPlayingLocalAudioSources.end()) return;
  // The wrapper is moved out first, because erasing the entry would release it while it is still
  // needed below.
  std::shared_ptr<ClientAudioSource> wrapper = std::move(it->second);
  allPlayingLocalAudioSources.erase(it);
  if (wrapper->IsPlaying()) wrapper->Stop();
  QueueRetire(wrapper);
}

void AudioManager::QueueRetire(const std::shared_ptr<ClientAudioSource>& wrapper) {
  // Keeps a wrapper from being queued twice, which would have Update call Destroy on it twice.
  if (std::find(allRemovedSource.begin(), allRemovedSource.end(), wrapper) ==
      allRemovedSource.end())
    allRemovedSource.push_back(wrapper);
}

void AudioManager::StopLocalAudioPlay(int32_t instanceId) {
  RetireLocal(instanceId);
}

void AudioManager::PauseLocalAudioPlay(int32_t instanceId) {
  if (const auto wrapper = FindLocalAudioSource(instanceId)) wrapper->Pause();
}

void AudioManager::ResumeLocalAudioPlay(int32_t instanceId) {
  if (const auto wrapper = FindLocalAudioSource(instanceId)) wrapper->Resume();
}

void AudioManager::SetLocalAudioPlaySpeed(int32_t instanceId, float speed) {
  if (const auto wrapper = FindLocalAudioSource(instanceId)) wrapper->SetPitch(speed);
}

void AudioManager::SetLocalAudioVolume(int32_t instanceId, float volume) {
  if (const auto wrapper = FindLocalAudioSource(instanceId)) wrapper->SetVolume(volume);
}

// Muted at once and destroyed by the next Update. Ids still in the lifetime list need no clean-up
// here, since Update drops those it no longer finds in the map.
void AudioManager::StopAllPlayingLocalAudioSources() {
  for (auto& [id, wrapper] : allPlayingLocalAudioSources) {
    if (wrapper->audioSource) wrapper->audioSource->SetVolume(0);
    QueueRetire(wrapper);
  }
  allPlayingLocalAudioSources.clear();
}

std::shared_ptr<ClientAudioSource> AudioManager::FindLocalAudioSource(int32_t instanceId) const {
  const auto it = allPlayingLocalAudioSources.find(instanceId);
  return it != allPlayingLocalAudioSources.end() ? it->second : nullptr;
}

// --- music sources and bulk stops ---

void AudioManager::PauseBGM(bool isClear) {
  AudioStopMusicSource(ambientSource.Get(), isClear);
}

void AudioManager::PlayBGM() {
  AudioRestartMusicSource(ambientSource.Get(), "PlayAudioSource  PlayBGM ");
}

void AudioManager::PauseMusic(bool isClear) {
  AudioStopMusicSource(backgroundSource.Get(), isClear);
}

void AudioManager::PlayMusic() {
  AudioRestartMusicSource(backgroundSource.Get(), "PlayAudioSource  Play ");
}

void AudioManager::StopSources(std::initializer_list<SourceField> fields) {
  for (SourceField f : fields)
    if (AudioSource* source = (this->*f).Get()) {
      source->Stop();
      // Clearing the clip means that PlayBGM or PlayMusic has nothing to start until Play sets a
      // clip again.
      source->SetClip(nullptr);
    }
}

void AudioManager::StopAllAudio() {
  StopSources({&AudioManager::ambientSource, &AudioManager::backgroundSource,
               &AudioManager::effectSource, &AudioManager::effectsSkillSource,
               &AudioManager::voiceHeroSource, &AudioManager::voicePetSource});
}

// Despite the name, the ambient source is spared as well as the background one.
void AudioManager::StopAllAudioWhitoutBackGround() {
  StopSources({&AudioManager::effectSource, &AudioManager::effectsSkillSource,
               &AudioManager::voiceHeroSource, &AudioManager::voicePetSource});
}

// --- life cycle ---

void AudioManager::OnCreate() {
  LifecycleComp::OnCreate();
  instance = this;
  clipLoader = std::make_unique<AssetLoader>();
  allAudioInfoDic.clear();
}

void AudioManager::Update() {
  // Taking the list over before the loop leaves allRemovedSource empty for copies retired later in
  // this same call; those are destroyed one Update later.
  std::deque<std::shared_ptr<ClientAudioSource>> retired = std::exchange(allRemovedSource, {});
  for (const std::shared_ptr<ClientAudioSource>& wrapper : retired) wrapper->Destroy();
  if (allNeedCheckLifeAudioSource.empty()) return;
  // The frame's own length, so that a sound lasts its clip whatever the
  // frame rate.
  deltaTime = GetSceneObject().GetRuntime().UnscaledDeltaTime();
  // Runs from the end, so erasing entry i shifts only entries that were already visited.
  for (size_t i = allNeedCheckLifeAudioSource.size(); i-- > 0;) {
    const int32_t id = allNeedCheckLifeAudioSource[i];
    const auto it = allPlayingLocalAudioSources.find(id);
    // The sound was stopped in the meantime, so only its lifetime entry is left to remove.
    if (it == allPlayingLocalAudioSources.end()) {
      allNeedCheckLifeAudioSource.erase(allNeedCheckLifeAudioSource.begin() +
                                        static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!it->second->AddPassTime(deltaTime)) continue;
    allNeedCheckLifeAudioSource.erase(allNeedCheckLifeAudioSource.begin() +
                                      static_cast<std::ptrdiff_t>(i));
    // Taken out of the map before the erase, which would otherwise release the wrapper before it
    // can be queued.
    std::shared_ptr<ClientAudioSource> wrapper = std::move(it->second);
    allPlayingLocalAudioSources.erase(it);
    QueueRetire(wrapper);
  }
}

void AudioManager::Dispose() {
  StopAllAudio();
  allAudioInfoDic.clear();
  for (auto& [id, wrapper] : allPlayingLocalAudioSources) wrapper->Destroy();
  allPlayingLocalAudioSources.clear();
  clipLoader.reset();
  // Cleared only if it still points here, so disposing of an older manager does not unset a newer
  // one.
  if (instance == this) instance = nullptr;
  LifecycleComp::Dispose();
}

// Makes both managers creatable as components under their script names, each with LifecycleComp as
// its base.
void RegisterAudioComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<AudioManager, LifecycleComp>("AudioManager", "Game.Manager.AudioManager");
  registry.Register<HorseRaceLampManager, LifecycleComp>("HorseRaceLampManager",
                                                         "Game.Manager.HorseRaceLampManager");
}
