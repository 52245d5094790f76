/*
 * Keeps three act slots and turns them into one sprite per update. The base act yields to the
 * current act, and the change act is drawn over either. Set has to come before the calls that
 * install acts, since those look up their frame counts in FramesAnimationPool by resName. Acts
 * call back into game code while UpdateAnimation runs, and that code may replace any slot.
 */
#include "anim/frame_sprite_animation.h"

#include <utility>

#include "anim/frame_sprite_pool.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"

using Platform::Engine::Handle;

namespace {

// A static object, so the reference that Frames returns stays valid when no tables are set.
const UnitFramesData& FrameSpriteNoFrames() {
  static const UnitFramesData none;
  return none;
}

}  // namespace

void FrameAnimation::Awake() { spriteRenderer = GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>(); }

Handle<Platform::Engine::SpriteRenderer> FrameAnimation::GetSpriteRenderer() const {
  if (spriteRenderer) return spriteRenderer;
  // Added after this component: the object's renderer all the same.
  return GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
}

const UnitFramesData& FrameAnimation::Frames() const {
  return unitFramesData != nullptr ? *unitFramesData : FrameSpriteNoFrames();
}

void FrameAnimation::Init(int32_t layer, const std::string& sortingLayerName) {
  try {
    // A layer out of range is logged and the renderer is still set up below.
    GetSceneObject().SetLayer(layer);
  } catch (const CommonLang::ArgumentOutOfRangeException&) {
    Platform::Engine::EngineLog::CurrentException("FrameAnimation::Init");
  }
  if (const auto renderer = GetSpriteRenderer()) {
    renderer->SetSortingLayerName(sortingLayerName);
    renderer->SetSortingOrder(0);
  }
}

void FrameAnimation::Set(const std::string& fileName, FramesPtr framesData) {
  resName = fileName;
  unitFramesData = std::move(framesData);
}

void FrameAnimation::Change(const std::string& fileName, FramesPtr framesData) {
  Set(fileName, std::move(framesData));
  FramePlayAct* act = currentPlayAct != nullptr  ? currentPlayAct.get()
                      : changePlayAct != nullptr ? changePlayAct.get()
                                                 : normalPlayAct.get();
  if (act == nullptr) return;
  act->playFrameIndex = 0;
  // Counted in the tables just set, not in the pool. Without tables the count is 0, and the act
  // then shows frame 0 and never finishes.
  act->actFrameCount = Frames().GetActFrameCount(act->actName);
}

void FrameAnimation::SetNormalPlayAct(const std::string& actName, int32_t startIndex,
                                      ActorAnimation::ActKeyFrame actKeyFrame) {
  const int32_t start = startIndex == -1 ? FramesAnimationPool::GetRandomStartFrameIndex(resName, actName) : 0;
  // The base act loops and has no finish callback, so UpdateAnimation never has to drop it.
  auto act = std::make_shared<FramePlayAct>(actName, start, true, std::move(actKeyFrame), nullptr);
  act->actFrameCount = FramesAnimationPool::GetActFrameCount(resName, actName);
  normalPlayAct = std::move(act);
}

void FrameAnimation::PlayAct(ActPtr act) {
  if (act == nullptr) return;
  if (normalPlayAct != nullptr && act->actName == normalPlayAct->actName) {
    // The act passed in is discarded here together with its callbacks.
    StopPlayAct();
    return;
  }
  if (currentPlayAct != nullptr && act->actName == currentPlayAct->actName) {
    // The position is kept: asking for "Run" again at position 5 goes on from 5, with the new
    // callbacks.
    currentPlayAct->actKeyFrame = std::move(act->actKeyFrame);
    currentPlayAct->actFinished = std::move(act->actFinished);
    currentPlayAct->isLoop = act->isLoop;
    return;
  }
  act->actFrameCount = FramesAnimationPool::GetActFrameCount(resName, act->actName);
  currentPlayAct = std::move(act);
  // The base act stands still while a current act plays, so it starts from the beginning once that
  // act is gone.
  if (normalPlayAct != nullptr) normalPlayAct->playFrameIndex = 0;
}

void FrameAnimation::SetChangePlayAct(ActPtr act) {
  if (act == nullptr) return;
  // A looping act never sets isFinished, so it would stay over the other acts for good.
  act->isLoop = false;
  act->actFrameCount = FramesAnimationPool::GetActFrameCount(resName, act->actName);
  changePlayAct = std::move(act);
}

// The dropped act's actFinished is not called.
void FrameAnimation::StopPlayAct() { currentPlayAct = nullptr; }

void FrameAnimation::UpdateAnimation() {
  if (currentPlayAct == nullptr && normalPlayAct == nullptr && changePlayAct == nullptr) return;
  // The tables stay alive through callbacks that swap them.
  const FramesPtr tables = unitFramesData;
  const UnitFramesData& frames = tables != nullptr ? *tables : FrameSpriteNoFrames();
  int32_t frame = playFrame;
  // Callbacks may replace any act: each step holds its own, and drops it
  // only while it is still the one in place.
  if (const ActPtr current = currentPlayAct) {
    // Current and change act both advance in the same update. With a turn over a run, the run
    // moves on and fires its callbacks unseen, and the turn's frame replaces its frame below.
    frame = current->Play(frames);
    if (current->isFinished && currentPlayAct == current) currentPlayAct = nullptr;
  } else if (const ActPtr normal = normalPlayAct) {
    frame = normal->Play(frames);
  }
  if (const ActPtr change = changePlayAct) {
    frame = change->Play(frames);
    if (change->isFinished && changePlayAct == change) changePlayAct = nullptr;
  }
  playFrame = frame;
  if (const auto renderer = GetSpriteRenderer()) {
    const auto sprite = FramesAnimationPool::GetSprite(resName, frame);
    // A frame without a sprite clears the renderer's sprite name instead of leaving the last
    // picture up.
    renderer->SetSprite(sprite != nullptr ? sprite->GetName() : std::string());
  }
}

void FrameAnimation::SetSortingOrder(int32_t order) {
  if (const auto renderer = GetSpriteRenderer()) renderer->SetSortingOrder(order);
}

int32_t FrameAnimation::SortingOrder() const {
  const auto renderer = GetSpriteRenderer();
  return renderer ? renderer->GetSortingOrder() : 0;
}

void FrameAnimation::SetSortingLayer(const std::string& name) {
  if (const auto renderer = GetSpriteRenderer()) renderer->SetSortingLayerName(name);
}

std::string FrameAnimation::CurrentPlayActName() const {
  if (changePlayAct != nullptr) return changePlayAct->actName;
  if (currentPlayAct != nullptr) return currentPlayAct->actName;
  if (normalPlayAct != nullptr) return normalPlayAct->actName;
  return {};
}

void FrameAnimation::Recover() {
  resName.clear();
  normalPlayAct = nullptr;
  currentPlayAct = nullptr;
  changePlayAct = nullptr;
  playFrame = 0;
}

void RegisterAnimFrameSpriteComponents(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<FrameAnimation, Platform::Engine::Behaviour>("FrameAnimation", "Game.FrameAnimation");
}
