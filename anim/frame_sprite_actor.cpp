/*
 * Translates the actor animation calls into acts of one FrameAnimation. Runs and signal acts go to
 * PlayAct, turns to SetChangePlayAct, and idling drops the current act so that the base act shows.
 * The component handle is tested in each call, because the component can go away while this object
 * lives on.
 */
#include "anim/frame_sprite_actor.h"

#include <memory>
#include <utility>

#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

std::string ActorFrameAnimation::CurrentPlayActName() const {
  return frameAnimation ? frameAnimation->CurrentPlayActName() : std::string();
}

Platform::Engine::Handle<Platform::Engine::SceneObject> ActorFrameAnimation::GameObject() const {
  if (!frameAnimation) return nullptr;
  return Platform::Engine::HandleOf(&frameAnimation->GetSceneObject());
}

// Neither callback is kept, so a caller waiting for the idle act to finish is never told.
void ActorFrameAnimation::PlayIdle(ActFinished /*actFinished*/, ActKeyFrame /*actKeyFrame*/) {
  if (frameAnimation) frameAnimation->StopPlayAct();
}

void ActorFrameAnimation::PlayRun(ActFinished actFinished, ActKeyFrame actKeyFrame) {
  // If "Run" is already showing, the new callbacks are dropped and the old ones stay. During a
  // turn the name is "IdleTurn", so the call goes on to PlayAct, which hands the callbacks to a
  // run already under way.
  if (!frameAnimation || frameAnimation->CurrentPlayActName() == kRunActName) return;
  frameAnimation->PlayAct(
      std::make_shared<FramePlayAct>(kRunActName, 0, true, std::move(actKeyFrame), std::move(actFinished)));
}

void ActorFrameAnimation::PlayTurn(const std::string& /*actName*/, ActFinished actFinished) {
  if (!frameAnimation) return;
  // The turn has its own slot, so the current act stays in place and shows again afterwards.
  frameAnimation->SetChangePlayAct(
      std::make_shared<FramePlayAct>(kTurnActName, 0, false, nullptr, std::move(actFinished)));
}

void ActorFrameAnimation::PlaySignalAct(const std::string& actName, bool isLoop, ActFinished actFinished,
                                        ActKeyFrame actKeyFrame) {
  if (!frameAnimation) return;
  // With isLoop set, actFinished is called at the end of every round, not once.
  frameAnimation->PlayAct(
      std::make_shared<FramePlayAct>(actName, 0, isLoop, std::move(actKeyFrame), std::move(actFinished)));
}

void ActorFrameAnimation::PlaySignalActOnce(const std::string& actName, ActFinished actFinished,
                                            ActKeyFrame actKeyFrame) {
  PlaySignalAct(actName, false, std::move(actFinished), std::move(actKeyFrame));
}

void ActorFrameAnimation::SetOrderIndex(int32_t index) {
  if (frameAnimation) frameAnimation->SetSortingOrder(index);
}

void ActorFrameAnimation::SetOrderLayer(const std::string& name) {
  if (frameAnimation) frameAnimation->SetSortingLayer(name);
}

int32_t ActorFrameAnimation::SortingOrder() const { return frameAnimation ? frameAnimation->SortingOrder() : 0; }

Platform::Engine::Handle<Platform::Engine::Renderer> ActorFrameAnimation::GetRenderer() const {
  if (!frameAnimation) return nullptr;
  return frameAnimation->GetSpriteRenderer();
}
