/*
 * Gives battle render objects their shared facing, layer and sound handling. PlaySound hands the
 * view's audio component two callbacks: one adds the started sound's id to allAudioInstanceId, the
 * other takes it out when the sound ends. Pause, resume and stop all run through ForEachSound over
 * a copy of that list. SetBattleObject has to come before any sound, because without a view
 * PlaySound does nothing and SoundVolume is 0.
 */
#include "battle_view/render_base.h"

#include "battle_flow/battle_main.h"
#include "battle_view/base_battle_object.h"
#include "battle_view/battle_audio_comp.h"
#include "game_utils/list_int_pool.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

void RenderBase::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<RenderBase, Platform::Engine::Behaviour>("RenderBase", "Game.Battle.RenderBase");
}

void RenderBase::Awake() { instanceId = GetInstanceID(); }

void RenderBase::OnDestroy() { IsDestroy = true; }

void RenderBase::IsPause(bool value) {
  mIsPause = value;
  if (value)
    PauseSound();
  else
    ResumeSound();
}

void RenderBase::SetBattleObject(BaseBattleObject* view) { battleObject = view; }

void RenderBase::FaceTo(FaceToEnum faceToEnum, float scale) {
  const float s = scale == 0 ? 1.0f : scale;
  // Only x carries the mirroring: Left with scale 2 gives (-2, 2, 2).
  const Platform::Engine::Vector3& face = faceToEnum != FaceToEnum::Right ? VFaceLeft : VFaceRight;
  GetTransform().SetLocalScale({face.x * s, face.y * s, face.z * s});
}

bool RenderBase::IsVisible() const {
  Platform::Engine::SceneObject* root = BattleMain::Root.Get();
  // Compares this object's own layer only, so SetLayer can show or hide it without changing its
  // active state. Without a host root nothing counts as visible.
  return root != nullptr && GetSceneObject().GetLayer() == root->GetLayer();
}

bool RenderBase::IsActive() const { return !IsDestroy && GetSceneObject().ActiveInHierarchy(); }

void RenderBase::SetLayer(int32_t layer) { SetLayer(GetTransform(), layer); }

void RenderBase::SetLayer(Platform::Engine::Transform& transform, int32_t layer) {
  transform.GetSceneObject().SetLayer(layer);
  for (int32_t i = 0; i < transform.ChildCount(); ++i) {
    Platform::Engine::Handle<Platform::Engine::Transform> child = transform.GetChild(i);
    // Goes down the whole subtree; an empty child handle is skipped.
    if (child) SetLayer(*child, layer);
  }
}

float RenderBase::SoundVolume() const {
  if (battleObject == nullptr) return 0;
  return battleObject->InBackGround ? 0.0f : 1.0f;
}

void RenderBase::PlaySound(const std::string& soundPath, bool isLoop, float speed) {
  if (battleObject == nullptr) return;
  BattleAudioComp* audio = battleObject->audioComp.Get();
  if (audio == nullptr) return;
  // The callbacks hold a handle, not `this`, because a sound can outlast its render. Once the
  // render is gone, Get gives null and they do nothing.
  const Platform::Engine::Handle<RenderBase> self = Platform::Engine::HandleOf(this);
  audio->PlayBattleAudio(
      soundPath, isLoop, speed,
      [self](int32_t id) {
        if (RenderBase* render = self.Get()) render->allAudioInstanceId.push_back(id);
      },
      [self](int32_t id) {
        if (RenderBase* render = self.Get()) render->PlayAudioFinished(id);
      });
}

void RenderBase::PlayAudioFinished(int32_t id) {
  for (auto it = allAudioInstanceId.begin(); it != allAudioInstanceId.end(); ++it) {
    if (*it == id) {
      // Erasing invalidates the iterator, so the search must stop here. An id that is not in the
      // list is ignored.
      allAudioInstanceId.erase(it);
      return;
    }
  }
}

void RenderBase::PauseSound() { ForEachSound(SoundOp::Pause); }
void RenderBase::ResumeSound() { ForEachSound(SoundOp::Resume); }
void RenderBase::StopSound() { ForEachSound(SoundOp::Stop); }

void RenderBase::ForEachSound(SoundOp op) {
  // A snapshot: the audio component may report ends while we go.
  std::shared_ptr<CommonLang::List<int32_t>> ids = ListIntPool::Instance().Get();
  for (int32_t id : allAudioInstanceId) ids->Add(id);
  for (int32_t i = 0; i < ids->Count(); ++i) {
    const int32_t id = (*ids)[i];
    BattleAudioComp* audio = battleObject != nullptr ? battleObject->audioComp.Get() : nullptr;
    // Skips instead of returning, so the borrowed list still reaches the Put below. The audio
    // component is looked up anew for each id, as a call may change what is there.
    if (audio == nullptr) continue;
    switch (op) {
      case SoundOp::Pause:
        audio->PauseAudio(id);
        break;
      case SoundOp::Resume:
        audio->ResumeAudio(id);
        break;
      case SoundOp::Stop:
        audio->StopAudio(id);
        break;
    }
  }
  ListIntPool::Instance().Put(std::move(ids));
}
