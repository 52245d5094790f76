/*
 * Plays sounds on a queue of reusable engine sources and tracks the busy ones by id in three
 * containers: the source, the finish callback and the play order. PlayBattleAudio finds or loads
 * the clip, then PlayClip takes a source and registers it in all three. A sound leaves through
 * StopAudio or through OnUpdate noticing its end; both give the source back with ReturnSource,
 * unlist the id and then run CallFinished. Callbacks may re-enter this class, so the bookkeeping
 * is finished before they run, and loops that call them walk a copy of the ids.
 */
#include "battle_view/battle_audio_comp.h"

#include <algorithm>
#include <utility>

#include "battle_view/base_battle_object.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "ui/audio/audio_clamp.h"
#include "ui/audio/audio_manager.h"

namespace {

using Platform::Engine::AudioClip;
using Platform::Engine::AudioSource;

// A sound starts at volume 1, so after three later starts it plays at 0.94. PlayClip sets the
// volume back to 1 when the source is used again.
constexpr float kVolumeStepDown = 0.02f;

// Does nothing for an id that is not listed, so callers need not check first.
void RemoveId(std::deque<int32_t>& ids, int32_t id) {
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

void BattleAudioComp::ResetForTests() { allUsedAudioClip.clear(); }

void BattleAudioComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleAudioComp, Platform::Engine::Behaviour>("BattleAudioComp",
                                                                  "Game.Battle.BattleAudioComp");
}

BaseBattleObject* BattleAudioComp::BattleObject() const { return battleObject.Get(); }

void BattleAudioComp::SetBattleObject(BaseBattleObject* view) {
  battleObject = Platform::Engine::HandleOf(view);
  SetAllAudioSource();
}

// Without a live view a sound whose clip is cached can still start, but PlayClip starts it muted.
bool BattleAudioComp::IsInBackGround() const {
  const BaseBattleObject* view = battleObject.Get();
  return view == nullptr || view->InBackGround;
}

void BattleAudioComp::SetAllAudioSource() {
  // Binding again while idle sources remain adds none. If all of them are in use, a new batch of
  // totalSourceCount is created.
  if (!idleAudioSource.empty()) return;
  for (int32_t i = 0; i < totalSourceCount; ++i) idleAudioSource.push_back(CreateAudioSource());
}

BattleAudioComp::Source BattleAudioComp::CreateAudioSource() {
  const Platform::Engine::Handle<Platform::Engine::SceneObject> object =
      GetSceneObject().GetRuntime().CreateObject(std::string(kSourceName), &GetTransform());
  Source source = object->GetComponent<AudioSource>();
  if (!source) source = object->AddComponent<AudioSource>();
  // Playback must begin with PlayClip's explicit Play, not when the object becomes active.
  source->SetPlayOnAwake(false);
  return source;
}

void BattleAudioComp::PlayBattleAudio(const std::string& path, bool isLoop, float speed,
                                      AudioCallback callback, AudioCallback finishCallback) {
  // Only a live manager can switch sound off.
  if (const AudioManager* manager = AudioManager::Instance(); manager != nullptr && !manager->SwitchAudio())
    return;
  // With a cached clip the sound starts inside this call, so `callback` runs before it returns;
  // otherwise it runs later, from the load. A null cache entry counts as not cached.
  if (const auto cached = allUsedAudioClip.find(path); cached != allUsedAudioClip.end() && cached->second) {
    PlayClip(cached->second, isLoop, speed, callback, std::move(finishCallback));
    return;
  }
  // The view is needed here for its loader, so an uncached path stays silent when no view is
  // bound.
  BaseBattleObject* view = battleObject.Get();
  if (view == nullptr) return;
  // The view (and this component) may be gone by the time the clip arrives.
  view->assetLoader.LoadAssetAsync(
      path, [self = Platform::Engine::HandleOf(this), path, isLoop, speed, callback = std::move(callback),
             finishCallback = std::move(finishCallback)](std::shared_ptr<AssetLoader::Asset> asset) mutable {
        std::shared_ptr<AudioClip> clip = AudioClip::FromAsset(asset.get());
        if (clip == nullptr) return;
        // Cached before the component is checked, so the loaded clip serves later requests even if
        // this component has gone.
        allUsedAudioClip[path] = clip;
        if (BattleAudioComp* comp = self.Get()) comp->PlayClip(clip, isLoop, speed, callback, std::move(finishCallback));
      });
}

void BattleAudioComp::PlayClip(const std::shared_ptr<AudioClip>& clip, bool isLoop, float speed,
                               const AudioCallback& callback, AudioCallback finishCallback) {
  Source source;
  // Handles whose source has been destroyed are dropped on the way. When the queue runs dry a new
  // source is made, so the pool can grow past totalSourceCount.
  while (!source && !idleAudioSource.empty()) {
    source = idleAudioSource.front();
    idleAudioSource.pop_front();
  }
  if (!source) source = CreateAudioSource();
  source->SetClip(clip);
  source->SetPitch(AudioClampSpeed(speed));
  source->SetLoop(isLoop);
  source->SetVolume(1);
  source->SetPlayOnAwake(false);
  // SetMuteAll reaches just the sounds already listed, so a sound started in the background has to
  // take its mute here.
  source->SetMute(IsInBackGround());
  source->Play();
  // The new id is not listed yet, so the sound being started keeps its full volume.
  for (const int32_t other : playingInstance) {
    const auto it = playingAudioSource.find(other);
    if (it == playingAudioSource.end()) continue;
    if (AudioSource* playing = it->second.Get()) playing->SetVolume(playing->GetVolume() - kVolumeStepDown);
  }
  const int32_t id = source.InstanceId();
  playingAudioSource[id] = source;
  playingAudioFinished[id] = std::move(finishCallback);
  playingInstance.push_front(id);
  source->GetSceneObject().SetName(std::string(kSourceName) + std::to_string(id));
  // Called last, when the id is fully registered, so the callback may stop or pause the sound at
  // once.
  if (callback) callback(id);
}

// An unknown id passes through without effect. If the source was destroyed, the finish callback
// still runs.
void BattleAudioComp::StopAudio(int32_t id) {
  if (const auto it = playingAudioSource.find(id); it != playingAudioSource.end()) {
    const Source source = it->second;
    playingAudioSource.erase(it);
    ReturnSource(source);
  }
  // Unlisted before the callback, which may start a sound on this source.
  RemoveId(playingInstance, id);
  CallFinished(id);
}

void BattleAudioComp::PauseAudio(int32_t id) {
  if (const auto it = playingAudioSource.find(id); it != playingAudioSource.end())
    if (AudioSource* source = it->second.Get()) source->Pause();
}

void BattleAudioComp::ResumeAudio(int32_t id) {
  if (const auto it = playingAudioSource.find(id); it != playingAudioSource.end())
    if (AudioSource* source = it->second.Get()) source->UnPause();
}

void BattleAudioComp::SetTimeScale(float timeScale) {
  if (playingInstance.empty()) return;
  const float pitch = AudioClampSpeed(timeScale);
  // A copy, because CallFinished below may run code that starts or stops sounds and so changes
  // playingInstance.
  const std::deque<int32_t> ids = playingInstance;
  for (const int32_t id : ids) {
    const auto it = playingAudioSource.find(id);
    if (AudioSource* source = it != playingAudioSource.end() ? it->second.Get() : nullptr) {
      // Replaces the pitch set from the `speed` the sound was started with; the two are not
      // multiplied.
      source->SetPitch(pitch);
      continue;
    }
    RemoveId(playingInstance, id);
    CallFinished(id);
  }
}

void BattleAudioComp::ToBackGround() { SetMuteAll(true); }

void BattleAudioComp::ToForeGround() { SetMuteAll(false); }

void BattleAudioComp::SetMuteAll(bool mute) {
  // Ids without a live source are gathered first and reported after the loop, since their
  // callbacks may change the list being walked.
  std::deque<int32_t> gone;
  for (const int32_t id : playingInstance) {
    const auto it = playingAudioSource.find(id);
    if (AudioSource* source = it != playingAudioSource.end() ? it->second.Get() : nullptr)
      source->SetMute(mute);
    else
      gone.push_back(id);
  }
  for (const int32_t id : gone) {
    RemoveId(playingInstance, id);
    CallFinished(id);
  }
}

void BattleAudioComp::OnUpdate() {
  if (playingInstance.empty()) return;
  // Finish callbacks may start or stop sounds: walk a copy, and drop each
  // ended id before its callback, so a new sound that reuses the freed
  // source (and so the id) stays listed.
  const std::deque<int32_t> ids = playingInstance;
  for (const int32_t id : ids) {
    const auto it = playingAudioSource.find(id);
    AudioSource* source = it != playingAudioSource.end() ? it->second.Get() : nullptr;
    // Also reached for an id that an earlier callback in this loop has stopped; its callback is
    // already gone, so nothing is called twice.
    if (source == nullptr) {
      if (it != playingAudioSource.end()) playingAudioSource.erase(it);
      RemoveId(playingInstance, id);
      CallFinished(id);
      continue;
    }
    // A looping sound is never ended here; it runs until StopAudio or until its source is
    // destroyed.
    if (source->GetLoop()) continue;
    const bool atEnd = source->IsPlaying() && source->GetClip() != nullptr &&
                       source->GetTime() >= source->GetClip()->GetLength();
    // The engine stops a play that reaches the clip's end by itself (time
    // back to 0), so a source neither playing nor paused has ended too.
    const bool stoppedItself = !source->IsPlaying() && !source->IsPaused();
    if (!atEnd && !stoppedItself) continue;
    // Copied before the erase, which destroys the map's own handle.
    const Source handle = it->second;
    playingAudioSource.erase(it);
    ReturnSource(handle);
    RemoveId(playingInstance, id);
    CallFinished(id);
  }
}

void BattleAudioComp::Outer() {
  playingInstance.clear();
  playingAudioFinished.clear();
  for (const auto& [id, source] : playingAudioSource) {
    // Sources go back to the queue with clip and name as they are, unlike in ReturnSource;
    // PlayClip sets both anew on the next use. The search keeps a source from being queued twice.
    if (std::find(idleAudioSource.begin(), idleAudioSource.end(), source) == idleAudioSource.end())
      idleAudioSource.push_back(source);
  }
  playingAudioSource.clear();
}

// Freed sources join at the back while PlayClip takes from the front, so the one idle longest is
// used next. A destroyed source is not queued.
void BattleAudioComp::ReturnSource(const Source& source) {
  AudioSource* audio = source.Get();
  if (audio == nullptr) return;
  audio->Stop();
  audio->SetClip(nullptr);
  audio->GetSceneObject().SetName(std::string(kSourceName));
  idleAudioSource.push_back(source);
}

void BattleAudioComp::CallFinished(int32_t id) {
  const auto it = playingAudioFinished.find(id);
  if (it == playingAudioFinished.end()) return;
  // Moved out and erased before the call, so it runs at most once and the callback can register a
  // new sound under the same id without losing its entry.
  AudioCallback finished = std::move(it->second);
  playingAudioFinished.erase(it);
  if (finished) finished(id);
}
