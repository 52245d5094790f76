/*
 * Plays animations on one bound skeleton and runs follow-up work when they complete. The play
 * methods go through the two PlayAnimation overloads, which remember the current name and one
 * callback; AddAnimation only appends entries behind them. The complete handler posts the finished
 * name to the main thread, where OnCompleted runs the callback if the name is still current.
 * Returning to idle, counted plays and chains are all built as such callbacks. A skeleton has to
 * be bound first, and Destroy gives its object back to the pool.
 */
#include "anim/skeleton/unit_animation.h"

#include <exception>

#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/unit_animation_tools.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/skeleton/skeleton_animation.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Skeleton::TrackEntry;

namespace {

// Every entry this controller starts cuts in at once.
void UnitAnimSetTrack(Platform::Skeleton::AnimationState& state, int32_t track, const std::string& name, bool loop) {
  if (const std::shared_ptr<TrackEntry> entry = state.SetAnimation(track, name, loop)) {
    // These settings reach only entries started through SetAnimation; those queued by AddAnimation
    // don't pass through here.
    entry->SetAttachmentThreshold(0.5f);
    entry->SetMixDuration(0);
  }
}

}  // namespace

// With loopCount 3, the first two calls raise playCount to 1 and 2 and return false; the third
// reaches 3, runs the callback and returns true. The callback runs before the return, so the
// caller must keep this object alive across the call.
bool PlayLoopCountAction::OnPlayed() {
  ++playCount;
  if (playCount < loopCount) return false;
  if (playFinishedCallback) playFinishedCallback();
  return true;
}

// The token is the sole strong reference to this pointer, so it expires with the controller and
// weak copies in skeleton handlers then fail to lock.
UnitAnimation::UnitAnimation() : mToken(std::make_shared<UnitAnimation*>(this)) { RunActionName = "Move"; }

UnitAnimation::~UnitAnimation() = default;

// The names are the animation names looked up in the skeleton data, and some differ from the
// enumerators: Run is "Move", Dead is "Death" and Hurt is "Damaged".
std::string UnitAnimation::GetAnimationName(UnitAnimationState state) {
  switch (state) {
    case UnitAnimationState::Idle: return "Idle";
    case UnitAnimationState::Run: return "Move";
    case UnitAnimationState::Attack: return "Attack";
    case UnitAnimationState::Skill_0: return "Skill_0";
    case UnitAnimationState::Skill_1: return "Skill_1";
    case UnitAnimationState::Skill_2: return "Skill_2";
    case UnitAnimationState::Skill_3: return "Skill_3";
    case UnitAnimationState::Dizzy: return "Dizzy";
    case UnitAnimationState::Dead: return "Death";
    case UnitAnimationState::Victory: return "Victory";
    case UnitAnimationState::Hurt: return "Damaged";
    case UnitAnimationState::Fall: return "Fall";
    case UnitAnimationState::Cheer: return "Cheer";
  }
  // Reached by a number cast to the enum that matches no enumerator; the name is then empty.
  return {};
}

// --- binding ---

void UnitAnimation::SetSkeletonAnimation(const SkeletonHandle& skeleton) {
  skeletonAnimation = skeleton;
  SkeletonComp* animation = skeleton.Get();
  if (animation == nullptr) return;
  Platform::Engine::SceneObject& object = animation->GetSceneObject();
  ID = animation->GetInstanceID();
  skelanComp = object.GetComponent<ClientSkelanComp>();
  meshRenderer = object.GetComponent<Platform::Engine::MeshRenderer>();
  // Applies a speed that was set before any skeleton was bound.
  animation->SetTimeScale(timeScale);
  // The skeleton may be advanced on another thread, so its state and handler lists are touched
  // only under the lock.
  const auto lock = animation->Lock();
  Platform::Skeleton::AnimationState* state = animation->GetAnimationState();
  if (state == nullptr) return;
  auto& handlers = state->GetHandlers();
  handlers.start.push_back([](TrackEntry&) {});
  handlers.end.push_back([](TrackEntry&) {});
  handlers.interrupt.push_back([](TrackEntry&) {});
  // Runs wherever the skeleton is advanced: only the name crosses over.
  handlers.complete.push_back([token = std::weak_ptr<UnitAnimation*>(mToken)](TrackEntry& entry) {
    Loom::QueueOnMainThread([token, name = entry.AnimationName()] {
      if (const std::shared_ptr<UnitAnimation*> self = token.lock()) (*self)->OnCompleted(name);
    });
  });
}

// A name that no longer matches belongs to a play that was replaced before its posted completion
// arrived, and is dropped. The callback is not cleared after running: it stays until a later play
// replaces it.
void UnitAnimation::OnCompleted(const std::string& name) {
  if (name != curAnimationName || !curAnimationCallBack) return;
  // The callback may replace itself (counted plays, chains).
  const Action callback = curAnimationCallBack;
  // Running the copy matters because a nested play assigns curAnimationCallBack, which would
  // otherwise destroy the closure, and its captured values, while it is still executing.
  callback();
}

// --- plays ---

void UnitAnimation::PlayAnimation(int32_t track, const std::string& name, bool loop, Action callback) {
  // Asking for the current name again swaps the callback. A looping request then leaves the
  // running entry alone, while a one-shot starts over; CountedStep depends on that restart to play
  // the same name repeatedly.
  SkeletonComp* animation = skeletonAnimation.Get();
  if (name == curAnimationName) {
    curAnimationCallBack = std::move(callback);
    if (loop || animation == nullptr || animation->IsSkeletonDestroyed()) return;
    const auto lock = animation->Lock();
    if (Platform::Skeleton::AnimationState* state = animation->GetAnimationState())
      UnitAnimSetTrack(*state, track, name, loop);
    return;
  }
  curAnimationName = name;
  if (animation == nullptr || animation->IsSkeletonDestroyed()) return;
  const auto lock = animation->Lock();
  Platform::Skeleton::AnimationState* state = animation->GetAnimationState();
  // A name the data lacks ends here, before pose and tracks are touched.
  if (state == nullptr || state->Data() == nullptr || state->Data()->FindAnimation(name) == nullptr) return;
  curAnimationCallBack = std::move(callback);
  // The setup pose comes first so that values left by the previous animation, which the new one
  // may not set, do not linger. Clearing the tracks also removes follow-ups queued earlier.
  animation->GetSkeleton()->SetToSetupPose();
  state->ClearTracks();
  UnitAnimSetTrack(*state, track, name, loop);
}

// Differs from the overload by name in two ways. Asking for the current name only swaps the
// callback and never restarts a one-shot, and a successful start also records State, which plays
// by name leave as it was.
void UnitAnimation::PlayAnimation(int32_t track, UnitAnimationState state, bool loop, Action callback) {
  const std::string name = GetAnimationName(state);
  if (name == curAnimationName) {
    curAnimationCallBack = std::move(callback);
    return;
  }
  SkeletonComp* animation = skeletonAnimation.Get();
  if (animation == nullptr || animation->IsSkeletonDestroyed()) return;
  const auto lock = animation->Lock();
  Platform::Skeleton::AnimationState* animState = animation->GetAnimationState();
  if (animState == nullptr || animState->Data() == nullptr || animState->Data()->FindAnimation(name) == nullptr)
    return;
  // Name, callback and State change only once the animation is known to exist, so a failed request
  // leaves the running play and its callback intact.
  curAnimationName = name;
  curAnimationCallBack = std::move(callback);
  animation->GetSkeleton()->SetToSetupPose();
  animState->ClearTracks();
  UnitAnimSetTrack(*animState, track, name, loop);
  State = state;
}

// Leaves curAnimationName and the callback alone. After playing "Attack" and queueing "Idle", the
// completion of "Idle" therefore does not match and runs nothing.
void UnitAnimation::AddAnimation(int32_t track, const std::string& name, bool loop, float delay) {
  SkeletonComp* animation = skeletonAnimation.Get();
  if (animation == nullptr || animation->IsSkeletonDestroyed()) return;
  const auto lock = animation->Lock();
  if (Platform::Skeleton::AnimationState* state = animation->GetAnimationState())
    state->AddAnimation(track, name, loop, delay);
}

// Both arguments are ignored, as the loop is started without a callback. If "Idle" is already
// current, it simply goes on.
void UnitAnimation::PlayIdle(ActFinished, ActKeyFrame) { PlayAnimation(0, std::string("Idle"), true, nullptr); }

// Uses RunActionName instead of the fixed name for Run, so a different run animation can be set.
void UnitAnimation::PlayRun(ActFinished, ActKeyFrame) { PlayAnimation(0, RunActionName, true, nullptr); }

// A looping act ignores actFinished. A one-shot calls it on completion and then returns to idle.
void UnitAnimation::PlaySignalAct(const std::string& actName, bool isLoop, ActFinished actFinished, ActKeyFrame) {
  if (isLoop) {
    PlayAnimation(0, actName, true, nullptr);
    return;
  }
  PlayAnimation(0, actName, false, [this, actFinished = std::move(actFinished)] {
    if (actFinished) actFinished();
    // Idle starts after actFinished, so it replaces a play begun inside that callback unless
    // IsDead is set. If actFinished calls PlayDead, the flag is already true here and "Death"
    // keeps playing.
    if (!IsDead) PlayIdle(nullptr, nullptr);
  });
}

// Unlike PlaySignalAct, nothing follows the act by itself; actFinished may start the next play
// without idle replacing it.
void UnitAnimation::PlaySignalActOnce(const std::string& actName, ActFinished actFinished, ActKeyFrame) {
  PlayAnimation(0, actName, false, std::move(actFinished));
}

// The one-shot form does not return to idle, and the looping form ends in PlaySignalAct, which
// drops actFinished.
void UnitAnimation::PlayAct(const std::string& name, bool loop, ActFinished actFinished) {
  if (loop) {
    PlaySignalAct(name, true, std::move(actFinished), nullptr);
    return;
  }
  PlayAnimation(0, name, false, std::move(actFinished));
}

void UnitAnimation::PlayHurt() { PlaySignalAct("Damaged", false, nullptr, nullptr); }
void UnitAnimation::PlayFall() { PlaySignalAct("Fall", false, nullptr, nullptr); }
void UnitAnimation::PlayCheer() { PlaySignalAct("Cheer", false, nullptr, nullptr); }

// The flag is set first and no callback is given, so nothing follows the death animation. It holds
// back the return to idle in PlaySignalAct but does not block new plays; Reset clears it.
void UnitAnimation::PlayDead() {
  IsDead = true;
  PlayAnimation(0, std::string("Death"), false, nullptr);
}

// A count of -1 loops without end and never calls actFinished. Otherwise a count of 3 plays once
// here and twice more from CountedStep, and the third completion calls actFinished. A new count
// replaces the record of an unfinished one, whose callback is then dropped.
void UnitAnimation::PlaySignalActUseLoopCount(const std::string& name, int32_t loopCount, ActFinished actFinished) {
  if (loopCount == -1) {
    PlayAnimation(0, name, true, nullptr);
    return;
  }
  loopAction = std::make_shared<PlayLoopCountAction>(name, loopCount, std::move(actFinished));
  PlayAnimation(0, name, false, [this] { CountedStep(); });
}

void UnitAnimation::CountedStep() {
  if (loopAction == nullptr) return;
  // Keeps the record alive while its callback may start another count.
  const std::shared_ptr<PlayLoopCountAction> action = loopAction;
  // A replay happens only when OnPlayed returns false, that is, before the finishing callback has
  // run, so it can't override a count which that callback started.
  if (!action->OnPlayed()) PlayAnimation(0, action->name, false, [this] { CountedStep(); });
}

// The first name replaces what is playing and the others line up behind it on the same track. No
// callback is set, so the caller isn't told when the queue ends.
void UnitAnimation::PlayQueueActs(const std::vector<std::string>& names) {
  if (names.empty()) return;
  PlayAnimation(0, names.front(), false, nullptr);
  for (size_t i = 1; i < names.size(); ++i) AddAnimation(0, names[i], false, 0);
}

void UnitAnimation::PlayQueueActs(const std::vector<PlayerActionData>& actions) {
  if (actions.empty()) return;
  PlayAnimation(0, actions.front().actionName, actions.front().isLoop, nullptr);
  for (size_t i = 1; i < actions.size(); ++i) AddAnimation(0, actions[i].actionName, actions[i].isLoop, 0);
}

// Chains through completions instead of queued entries: for two names and index 0 it plays the
// first, then the second, then idle. An index outside the list does nothing. The closure owns a
// copy of the list, since the caller's may be gone by the time a completion arrives.
void UnitAnimation::PlayMoreAni(const std::vector<std::string>& names, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= names.size()) return;
  PlayAnimation(0, names[static_cast<size_t>(index)], false, [this, names, index] {
    if (static_cast<size_t>(index) + 1 < names.size()) PlayMoreAni(names, index + 1);
    else PlayIdle(nullptr, nullptr);
  });
}

// --- speed, sorting, rendering ---

void UnitAnimation::SetTimeScale(float ts) {
  timeScale = ts;
  if (SkeletonComp* animation = skeletonAnimation.Get()) animation->SetTimeScale(ts);
}

// Multiplies the base speed without storing the result, so factors do not pile up: with a base of
// 2, a factor of 1.5 gives 3 however often it is applied, and ResetTimeScale returns to 2.
void UnitAnimation::ChangeTimeScale(float actionSpeed) {
  if (SkeletonComp* animation = skeletonAnimation.Get()) animation->SetTimeScale(timeScale * actionSpeed);
}

void UnitAnimation::ResetTimeScale() {
  if (SkeletonComp* animation = skeletonAnimation.Get()) animation->SetTimeScale(timeScale);
}

void UnitAnimation::SetOrderIndex(int32_t index) {
  if (Platform::Engine::MeshRenderer* renderer = meshRenderer.Get()) renderer->SetSortingOrder(index);
}

void UnitAnimation::SetOrderLayer(const std::string& name) {
  if (Platform::Engine::MeshRenderer* renderer = meshRenderer.Get()) renderer->SetSortingLayerName(name);
}

// Without a renderer the result is 0, which a caller can't tell from a real order of 0.
int32_t UnitAnimation::SortingOrder() const {
  const Platform::Engine::MeshRenderer* renderer = meshRenderer.Get();
  return renderer != nullptr ? renderer->GetSortingOrder() : 0;
}

std::string UnitAnimation::SortingLayerName() const {
  const Platform::Engine::MeshRenderer* renderer = meshRenderer.Get();
  return renderer != nullptr ? renderer->GetSortingLayerName() : std::string();
}

// Looks the renderer up on the skeleton's object each time instead of using the stored
// meshRenderer handle.
Handle<Platform::Engine::Renderer> UnitAnimation::GetRenderer() const {
  SkeletonComp* animation = skeletonAnimation.Get();
  if (animation == nullptr) return {};
  return animation->GetSceneObject().GetComponent<Platform::Engine::MeshRenderer>();
}

ClientSkelanComp* UnitAnimation::SkelanComp() const { return skelanComp.Get(); }

bool UnitAnimation::RenderEnabled() const {
  ClientSkelanComp* comp = skelanComp.Get();
  return comp != nullptr && comp->RenderEnable();
}

void UnitAnimation::SetRenderEnabled(bool enabled) {
  if (ClientSkelanComp* comp = skelanComp.Get()) comp->SetRenderEnable(enabled);
}

void UnitAnimation::SetSkin(const std::string& name) {
  SkeletonComp* animation = skeletonAnimation.Get();
  if (animation == nullptr) return;
  const auto lock = animation->Lock();
  if (Platform::Skeleton::Skeleton* skeleton = animation->GetSkeleton()) skeleton->SetSkin(name);
}

// The bone's coordinates are relative to the skeleton object, so they go through its transform.
// The lock keeps them from changing while another thread advances the skeleton. A missing skeleton
// or bone gives a default vector.
Platform::Engine::Vector3 UnitAnimation::GetBonePosition(const std::string& boneName) const {
  SkeletonComp* animation = skeletonAnimation.Get();
  if (animation == nullptr) return {};
  const auto lock = animation->Lock();
  const Platform::Skeleton::Skeleton* skeleton = animation->GetSkeleton();
  const Platform::Skeleton::Bone* bone = skeleton != nullptr ? skeleton->FindBone(boneName) : nullptr;
  if (bone == nullptr) return {};
  const Platform::Engine::Transform& transform = animation->GetTransform();
  return transform.TransformPoint({bone->worldX, bone->worldY, transform.GetPosition().z});
}

// The old data is released through the pool before the new data is assigned, and the lock is held
// from there to the mesh refresh so that no other thread advances a half-swapped skeleton.
void UnitAnimation::ChangeRender(const SkeletonData& data) {
  SkeletonComp* animation = skeletonAnimation.Get();
  if (animation == nullptr) return;
  const auto lock = animation->Lock();
  SkelanPool::UnloadSkeletonDataAsset(animation->GetSkeletonDataAsset());
  animation->SetSkeletonDataAsset(data);
  try {
    // The parse is dropped so the swapped data is read afresh; the atlases
    // are shared with the file's other objects and stay as they are.
    if (data != nullptr) {
      data->Clear();
      data->GetSkeletonData();
    }
    // Initialize carries the old state's subscribers over to the new one.
    animation->Initialize(true);
  } catch (const std::exception& e) {
    // Errors from parsing or initializing are logged and do not reach the caller.
    Fun::LogErr(std::string("ChangeRender : ") + e.what());
    return;
  }
  animation->RefreshMesh();
}

// With no usable skeleton the callback runs at once, so a caller waiting for the fade still
// continues. During a fade it belongs to the tween, not to curAnimationCallBack, so a new play
// does not replace it.
void UnitAnimation::DOFade(float time, float value, Action callback) {
  SkeletonComp* animation = skeletonAnimation.Get();
  if (animation == nullptr || animation->IsSkeletonDestroyed()) {
    if (callback) callback();
    return;
  }
  const Platform::Engine::TweenHandle tween = SkelanTools::DoHideFade(skeletonAnimation, value, time);
  if (tween != nullptr) tween->OnComplete(std::move(callback));
}

// --- reuse cycle ---

void UnitAnimation::Reset() {
  IsDead = false;
  IsReset = true;
  if (SkeletonComp* animation = skeletonAnimation.Get()) {
    Platform::Engine::Transform& transform = animation->GetTransform();
    transform.SetPosition({9999, 9999, 9999});
    transform.SetLocalScale({0, 0, 0});
  }
  if (ClientSkelanComp* comp = skelanComp.Get()) comp->UseSelfMesh = true;
  SkelanTools::ResetAlpha(skeletonAnimation);
  if (ClientSkelanComp* comp = skelanComp.Get()) comp->EnableRender(false);
  State = UnitAnimationState::Idle;
  // Passing no callback also drops the one left by the previous user when "Idle" starts or is
  // already current.
  PlayAnimation(0, UnitAnimationState::Idle, true, nullptr);
}

void UnitAnimation::Destroy() {
  // A second call stops here, because the first one empties skeletonAnimation.
  if (!IsValid()) return;
  Reset();
  // Taken before the handles are cleared, since GameObject finds the object through
  // skeletonAnimation. Reset needs those handles too and therefore runs earlier.
  const Handle<Platform::Engine::SceneObject> object = GameObject();
  meshRenderer = {};
  skeletonAnimation = {};
  curAnimationCallBack = nullptr;
  skelanComp = {};
  loopAction = nullptr;
  // Through the pool, so the file's count and object list stay true.
  SkelanPool::DestroySkelanObject(object);
}

// Only lets go of the skeleton: nothing is reset or returned to the pool, and a later Destroy does
// nothing because IsValid is then false.
void UnitAnimation::ClearSkeletonAnimation() { skeletonAnimation = {}; }

// --- queries ---

bool UnitAnimation::IsValid() const {
  const SkeletonComp* animation = skeletonAnimation.Get();
  return animation != nullptr && !animation->IsSkeletonDestroyed();
}

Handle<Platform::Engine::SceneObject> UnitAnimation::GameObject() const {
  SkeletonComp* animation = skeletonAnimation.Get();
  return animation != nullptr ? HandleOf(&animation->GetSceneObject()) : Handle<Platform::Engine::SceneObject>();
}

// The pointer is valid only while the skeleton's object lives, so fetch it again instead of
// keeping it.
Platform::Engine::Transform* UnitAnimation::Transform() const {
  SkeletonComp* animation = skeletonAnimation.Get();
  return animation != nullptr ? &animation->GetTransform() : nullptr;
}
