/*
 * Drives a scene graph through its life: objects are made or copied, their behaviours are woken,
 * enabled, started and updated frame by frame, and destruction passes through a graveyard before
 * memory is let go. Objects get into the tree through MakeObject and then Link; Created gives
 * behaviours their Awake, and RefreshLive decides on OnEnable, OnDisable and the queue for Start.
 * Step runs the phases of a frame and ends in EndOfFrame, where deferred destroys, a requested
 * quit and Collect follow in that order. User callbacks may create, destroy or disable objects at
 * any moment, so the loops work on snapshots, or by index with the element held or copied, and
 * flags are set before the callback they describe.
 */
#include "platform/engine/runtime.h"

#include <algorithm>
#include <utility>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/routine_scheduler.h"
#include "platform/engine/scene_clock.h"

namespace Platform::Engine {
namespace {

// Claimed by the constructor with a compare-exchange and released by the destructor of the runtime
// that holds it.
std::atomic<Runtime*> gLiveRuntime{nullptr};
// Only one runtime lives at a time, so its scene-load time can sit here.
float gSceneLoadTime = 0;

constexpr const char* kTransformDestroyRefused =
    "A Transform cannot be destroyed; destroy its object instead.";

// Turns a reference into a shared owner of the same object. The object must already be held by a
// shared_ptr, or shared_from_this throws. The casts undo the const and the base type that
// shared_from_this brings in.
template <class T>
std::shared_ptr<T> OwnerOf(const T& object) {
  return std::static_pointer_cast<T>(
      std::const_pointer_cast<EngineObject>(object.shared_from_this()));
}

}  // namespace

Runtime::Runtime()
    : mRoutines(std::make_unique<RoutineScheduler>(*this)),
      mMainThread(std::this_thread::get_id()),
      mPool(std::make_unique<ThreadPool>()) {
  // The component types are registered before the slot is claimed, so whoever finds this runtime
  // through Current() finds the registry filled.
  RegisterEngineComponents(mRegistry);
  Runtime* none = nullptr;
  // On failure `none` receives the other runtime and the slot is left as it was. A throwing
  // constructor runs no ~Runtime, so the first runtime stays current, and its scene-load time
  // below is not reset either.
  if (!gLiveRuntime.compare_exchange_strong(none, this))
    throw CommonLang::InvalidOperationException("Another runtime exists already.");
  gSceneLoadTime = 0;
}

Runtime::~Runtime() {
  // Copied into owning pointers first, because DestroyTrees detaches each root from mRoots as it
  // works.
  std::vector<std::shared_ptr<SceneObject>> roots;
  for (Transform* root : mRoots) roots.push_back(OwnerOf(root->GetSceneObject()));
  DestroyTrees(roots);
  // Comes after DestroyTrees, which still calls StopAll on the scheduler.
  mRoutines.reset();
  mPool.reset();
  mStartQueue.clear();
  mDestroyQueue.clear();
  mUpdaters.clear();
  mBehaviours.clear();
  mObjects.clear();
  mGraveyard.clear();
  mFrameTickers.clear();
  // Services go last, newest first: they may hold what older ones made.
  while (!mServices.empty()) mServices.pop_back();
  // The slot is emptied last, so Current() still answers while behaviours, objects and services
  // are torn down above. The exchange clears it if it holds this runtime and leaves it alone
  // otherwise.
  Runtime* self = this;
  gLiveRuntime.compare_exchange_strong(self, nullptr);
}

Runtime* Runtime::Current() noexcept {
  return gLiveRuntime.load();
}

bool Runtime::IsRunning() noexcept {
  const Runtime* runtime = gLiveRuntime.load();
  return runtime != nullptr && runtime->IsPlaying();
}

// Runs one callback and logs what it throws as type name, dot, `what`, as in "Door.Awake" for a
// type Door. A failing behaviour thus ends its own callback, not the phase or the behaviours after
// it.
template <class F>
void Runtime::Call(Behaviour& behaviour, const char* what, F&& callback) {
  try {
    callback();
  } catch (...) {
    EngineLog::CurrentException(behaviour.GetComponentType().ShortName() + "." + what);
  }
}

template <class F>
void Runtime::TellBehaviours(const char* what, F&& callback) {
  // Behaviours made meanwhile hear it from the next time on.
  const size_t count = mBehaviours.size();
  // By index, since a callback may append to mBehaviours and move its storage. The reference below
  // is to the behaviour itself, which does not move with the vector.
  for (size_t i = 0; i < count; ++i) {
    Behaviour& behaviour = *mBehaviours[i];
    if (!behaviour.mDestroyed) Call(behaviour, what, [&] { callback(behaviour); });
  }
}

// --- objects ---

Handle<SceneObject> Runtime::CreateObject(std::string name, Transform* parent) {
  // Checked before MakeObject, which already enters the object in mObjects; a refused parent
  // therefore leaves nothing behind.
  RequireLiveParent(parent);
  std::shared_ptr<SceneObject> object = MakeObject(std::move(name));
  Link(*object->mTransform, parent);
  return object;
}

Handle<SceneObject> Runtime::CreateUIObject(std::string name, Transform* parent) {
  RequireLiveParent(parent);
  std::shared_ptr<SceneObject> object = MakeObject(std::move(name), true);
  Link(*object->mTransform, parent);
  return HandleOf(object.get());
}

// Works in three steps: CopyTree builds the whole copy without any life cycle call, the copy is
// linked under its parent, and then Created wakes the collected behaviours. An Awake can therefore
// look up other parts of the copy and its final place in the tree.
Handle<SceneObject> Runtime::Instantiate(const SceneObject& model, Transform* parent) {
  if (model.mRuntime != this)
    throw CommonLang::ArgumentException("The model belongs to another runtime.", "model");
  if (model.mDestroyed || model.mDestroying)
    throw CommonLang::ArgumentException("The model is destroyed.", "model");
  RequireLiveParent(parent);
  std::vector<std::shared_ptr<Behaviour>> behaviours;
  // Linked only once whole, so a `parent` inside the model is not walked into.
  const std::shared_ptr<SceneObject> copy = CopyTree(model, nullptr, behaviours);
  if (auto* rect = dynamic_cast<RectTransform*>(copy->mTransform.get())) {
    // The rectangles below keep their anchored places; the copy takes the
    // model's own anchored position in its new parent.
    rect->KeepAnchorsAcross([&] { Link(*rect, parent); });
    // CopyTree set this position while the copy had no parent, so it is set again under the real
    // one. The cast holds because CopyTree makes a RectTransform only when the model has one.
    rect->SetAnchoredPosition(static_cast<const RectTransform&>(*model.mTransform).GetAnchoredPosition());
  } else {
    Link(*copy->mTransform, parent);
  }
  for (const std::shared_ptr<Behaviour>& behaviour : behaviours)  // an Awake may destroy others
    if (!behaviour->mDestroyed && !behaviour->mDestroying) Created(behaviour);
  return copy;
}

// Copies an object, then its components, then its children by recursion, which gives `behaviours`
// its depth-first order. With behaviour a on the model, b1 and b2 on its first child and c on its
// second, the list is a, b1, b2, c. The behaviours made here have mAwoken unset, so RefreshLive
// ignores them until Created.
std::shared_ptr<SceneObject> Runtime::CopyTree(
    const SceneObject& original, Transform* parent,
    std::vector<std::shared_ptr<Behaviour>>& behaviours) {
  const auto* fromRect = dynamic_cast<const RectTransform*>(original.mTransform.get());
  std::shared_ptr<SceneObject> copy = MakeObject(original.mName, fromRect != nullptr);
  copy->mActiveSelf = original.mActiveSelf;
  copy->mLayer = original.mLayer;
  Transform& to = *copy->mTransform;
  const Transform& from = *original.mTransform;
  to.mLocalPosition = from.mLocalPosition;
  to.mLocalRotation = from.mLocalRotation;
  to.mLocalScale = from.mLocalScale;
  if (fromRect != nullptr) {
    auto& toRect = static_cast<RectTransform&>(to);
    toRect.mAnchorMin = fromRect->mAnchorMin;
    toRect.mAnchorMax = fromRect->mAnchorMax;
    toRect.mPivot = fromRect->mPivot;
    toRect.mSizeDelta = fromRect->mSizeDelta;
  }
  // Descendants are linked as they are made, after the parent's rectangle has been copied, so the
  // anchored position below is set against a finished parent. The top object comes with null and
  // is linked by Instantiate.
  if (parent != nullptr) Link(to, parent);
  if (fromRect != nullptr)
    static_cast<RectTransform&>(to).SetAnchoredPosition(fromRect->GetAnchoredPosition());
  for (const std::shared_ptr<Component>& component : original.mComponents) {
    // The transform is skipped because MakeObject has already made the copy's own.
    if (component.get() == &from || component->mDestroyed || component->mDestroying) continue;
    const std::shared_ptr<Component> made = copy->AdoptNew(*component->mType);
    if (made == nullptr) continue;
    try {
      // A component whose CloneInto throws stays on the copy with whatever settings it got so far,
      // and a behaviour among these still goes on to its Awake.
      component->CloneInto(*made);
    } catch (...) {
      EngineLog::CurrentException(component->mType->ShortName() + ".CloneInto");
    }
    if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(made)) {
      if (const auto* model = dynamic_cast<const Behaviour*>(component.get()))
        behaviour->mEnabled = model->mEnabled;
      behaviours.push_back(std::move(behaviour));
    }
  }
  for (const Transform* child : from.mChildren)
    if (!child->mSceneObject->mDestroying) CopyTree(*child->mSceneObject, &to, behaviours);
  return copy;
}

// Enters the object in mObjects and makes its transform the first component. It runs no life
// cycle, and the caller has to Link the result before it is part of the tree.
std::shared_ptr<SceneObject> Runtime::MakeObject(std::string name, bool rect) {
  std::shared_ptr<SceneObject> object(new SceneObject(*this, std::move(name)));
  std::shared_ptr<Transform> transform(rect ? new RectTransform() : new Transform());
  transform->mSceneObject = object.get();
  transform->mOwner = object;
  transform->mType = rect ? mRegistry.Of<RectTransform>() : mRegistry.Of<Transform>();
  object->mTransform = transform;
  object->mComponents.push_back(transform);
  mObjects.push_back(object);
  return object;
}

// Appends without looking for an earlier place, so the transform must be in no sibling list yet;
// otherwise it would be listed twice. The epoch moves on because a new parent can change whether
// the objects below count as active.
void Runtime::Link(Transform& transform, Transform* parent) {
  transform.mParent = parent;
  ++mHierarchyEpoch;
  (parent != nullptr ? parent->mChildren : mRoots).push_back(&transform);
}

void Runtime::RequireLiveParent(const Transform* parent) {
  if (parent == nullptr) return;
  const SceneObject& above = parent->GetSceneObject();
  if (above.mDestroyed || above.mDestroying)
    throw CommonLang::ArgumentException("The parent is destroyed.", "parent");
}

// Queues the object and marks nothing on it, so it goes on living normally until EndOfFrame. The
// queue's shared pointer keeps it in memory even if DestroyImmediate takes it first; the queued
// entry then does nothing, as the object already reads as destroyed.
void Runtime::Destroy(EngineObject* object) {
  if (object == nullptr || object->mDestroyed || object->mDestroying) return;
  if (dynamic_cast<Transform*>(object) != nullptr) {
    EngineLog::Error(kTransformDestroyRefused);
    return;
  }
  const auto due =
      std::find_if(mDestroyQueue.begin(), mDestroyQueue.end(),
                   [object](const std::shared_ptr<EngineObject>& o) { return o.get() == object; });
  if (due == mDestroyQueue.end()) mDestroyQueue.push_back(object->shared_from_this());
}

// The order of the tests matters: what is neither a scene object nor a Transform is taken to be
// another component, and the static_cast relies on that.
void Runtime::DestroyImmediate(EngineObject* object) {
  if (object == nullptr || object->mDestroyed || object->mDestroying) return;
  if (auto* sceneObject = dynamic_cast<SceneObject*>(object)) {
    DestroyTrees({OwnerOf(*sceneObject)});
  } else if (dynamic_cast<Transform*>(object) != nullptr) {
    EngineLog::Error(kTransformDestroyRefused);
  } else {
    DestroyComponent(*static_cast<Component*>(object));
  }
}

Handle<SceneObject> Runtime::FindObject(std::string_view name) const {
  for (const std::shared_ptr<SceneObject>& object : mObjects)
    if (!object->IsDestroyed() && object->GetName() == name && object->ActiveInHierarchy())
      return object;
  return {};
}

std::vector<Handle<Component>> Runtime::FindObjectsOfType(const ComponentType& type) const {
  std::vector<Handle<Component>> found;
  for (const std::shared_ptr<SceneObject>& object : mObjects)
    if (!object->IsDestroyed() && object->ActiveInHierarchy())
      for (Handle<Component>& c : object->GetComponents(type)) found.push_back(std::move(c));
  return found;
}

std::vector<Handle<SceneObject>> Runtime::RootObjects() const {
  std::vector<Handle<SceneObject>> roots;
  for (Transform* root : mRoots) roots.push_back(HandleOf(&root->GetSceneObject()));
  return roots;
}

// --- scenes ---

void Runtime::LoadScene(const Scene& scene) {
  // Gathered before anything is destroyed, since DestroyTrees changes mRoots.
  std::vector<std::shared_ptr<SceneObject>> leaving;
  for (Transform* root : mRoots)
    if (!root->GetSceneObject().IsPersistent()) leaving.push_back(OwnerOf(root->GetSceneObject()));
  DestroyTrees(leaving);
  // Set after the destruction, so OnDisable and OnDestroy of the leaving objects still read the
  // old scene name, while the factories below read the new one.
  mSceneName = scene.name;
  gSceneLoadTime = mTime;
  for (const std::function<void(Runtime&)>& build : scene.objects) {
    try {
      if (build) build(*this);
    } catch (...) {
      EngineLog::CurrentException("scene \"" + scene.name + "\"");
    }
  }
}

// Counts on the scaled clock: a scene loaded at Time() 12.5 gives 0 at once and 0.5 after a step
// of 0.5 at time scale 1. At time scale 0 it stands still.
float TimeSinceSceneLoad() noexcept {
  const Runtime* runtime = Runtime::Current();
  return runtime != nullptr ? runtime->Time() - gSceneLoadTime : 0;
}

// --- frames ---

bool Runtime::Step(float dt) {
  if (mInFrame) throw CommonLang::InvalidOperationException("Step was called from inside a frame.");
  if (!IsPlaying()) return false;
  mInFrame = true;
  // Resets the flag on every way out of the frame, an exception included; otherwise each later
  // Step would throw.
  struct FrameScope {
    bool& inFrame;
    ~FrameScope() { inFrame = false; }
  } scope{mInFrame};
  mUnscaledDeltaTime = dt;
  // With dt 0.5 and scale 0.5 the scaled clock gains 0.25 and the unscaled one 0.5. At scale 0 the
  // phases still run, with a delta of 0.
  mDeltaTime = dt * mTimeScale;
  mTime += mDeltaTime;
  mUnscaledTime += dt;
  ++mFrameCount;
  RunStarts();
  RunUpdates(false);
  mRoutines->ResumeDue();
  RunUpdates(true);
  RunFrameTickers();
  EndOfFrame();
  return IsPlaying();
}

int64_t Runtime::AddFrameTicker(std::function<void()> ticker) {
  const int64_t token = mNextTickerToken++;
  mFrameTickers.emplace_back(token, std::move(ticker));
  return token;
}

// During the ticker phase the entry is only blanked, because RunFrameTickers walks by index up to
// a count taken beforehand and erasing would shift the entries under it. The blank is skipped
// there and swept at the end of the phase.
void Runtime::RemoveFrameTicker(int64_t token) {
  for (auto& entry : mFrameTickers)
    if (entry.first == token) entry.second = nullptr;  // swept after the phase
  if (!mInTickers) std::erase_if(mFrameTickers, [](const auto& e) { return !e.second; });
}

void Runtime::RunFrameTickers() {
  mInTickers = true;
  // By index: a ticker may add others (they run from the next frame).
  const size_t count = mFrameTickers.size();
  for (size_t i = 0; i < count; ++i) {
    if (!mFrameTickers[i].second) continue;
    // A copy, because removing the ticker blanks the stored function while it runs, and adding one
    // may move the vector's storage.
    const std::function<void()> ticker = mFrameTickers[i].second;  // may remove itself
    try {
      ticker();
    } catch (...) {
      EngineLog::CurrentException("FrameTicker");
    }
  }
  mInTickers = false;
  std::erase_if(mFrameTickers, [](const auto& e) { return !e.second; });
}

void Runtime::RunStarts() {
  // The size is read anew each pass, which lets late arrivals in: if the Start of the single
  // queued behaviour makes a second live one, the queue grows from 1 to 2 and the second starts in
  // this same loop.
  for (size_t i = 0; i < mStartQueue.size(); ++i) {
    const std::shared_ptr<Behaviour> behaviour = mStartQueue[i];
    // Cleared before the test, so a behaviour skipped as not live can be queued again by
    // RefreshLive.
    behaviour->mStartQueued = false;
    if (behaviour->mStarted || !behaviour->IsActiveAndEnabled())
      continue;  // enabling queues it again
    // Set before the call, so a Start that throws is not repeated, and a behaviour that goes off
    // and on inside its own Start is not queued a second time.
    behaviour->mStarted = true;
    Call(*behaviour, "Start", [&] { behaviour->Start(); });
  }
  mStartQueue.clear();
}

void Runtime::RunUpdates(bool late) {
  // mUpdaters only grows during a frame, so its entries stay put (and
  // mBehaviours keeps them alive until Collect).
  const size_t count = mUpdaters.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour& behaviour = *mUpdaters[i];
    if (late ? behaviour.mNoLateUpdate : behaviour.mNoUpdate) continue;
    // Every change of liveness passes RefreshLive, so its record answers
    // without a walk to the object.
    if (!behaviour.mStarted || !behaviour.mEnableSent) continue;
    if (late) {
      Call(behaviour, "LateUpdate", [&] { behaviour.LateUpdate(); });
    } else {
      Call(behaviour, "Update", [&] { behaviour.Update(); });
    }
    // Both flags are needed: a behaviour that still wants one of the two calls keeps its entry and
    // is passed over in the other phase.
    if (behaviour.mNoUpdate && behaviour.mNoLateUpdate) mUpdatersStale = true;
  }
}

void Runtime::EndOfFrame() {
  // An OnDestroy may ask for further destroys, which land at the end of this queue and are handled
  // in the same loop. The local shared pointer is needed because such a push can move the storage.
  for (size_t i = 0; i < mDestroyQueue.size(); ++i) {
    const std::shared_ptr<EngineObject> object = mDestroyQueue[i];
    DestroyImmediate(object.get());
  }
  mDestroyQueue.clear();
  // Comes after the deferred destroys, so objects already due do not hear OnApplicationQuit.
  // HandleQuit clears mPlaying, which keeps it from running twice.
  if (mQuitRequested && IsPlaying()) HandleQuit();
  Collect();
}

void Runtime::HandleQuit() {
  TellBehaviours("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
  // A copy, so handlers may add or remove entries while they run. One added meanwhile is not
  // called, and one removed meanwhile still is.
  const auto handlers = mQuitting;
  for (const auto& entry : handlers) {
    try {
      entry.second();
    } catch (...) {
      EngineLog::CurrentException("quitting handler");
    }
  }
  std::vector<std::shared_ptr<SceneObject>> roots;
  for (Transform* root : mRoots) roots.push_back(OwnerOf(root->GetSceneObject()));
  DestroyTrees(roots);
  // Cleared last, so the quit callbacks and each OnDestroy above still see IsPlaying() as true.
  mPlaying = false;
}

void Runtime::Collect() {
  // Frames in which nothing went stale skip both scans. The pruning must come before the graveyard
  // is emptied, since mUpdaters holds raw pointers and the test reads through them.
  if (mUpdatersStale) {
    mUpdatersStale = false;
    std::erase_if(mUpdaters, [](const Behaviour* b) {
      return b->mDestroyed || (b->mNoUpdate && b->mNoLateUpdate);
    });
    std::erase_if(mBehaviours, [](const std::shared_ptr<Behaviour>& b) { return b->mDestroyed; });
  }
  std::vector<std::shared_ptr<EngineObject>> freed;
  // What a destructor causes to be destroyed goes into the now empty mGraveyard and waits for the
  // next Collect.
  freed.swap(mGraveyard);
  freed.clear();  // destructors may touch the engine, so not inside mGraveyard's own clear
}

// --- application ---

int64_t Runtime::AddQuitting(std::function<void()> handler) {
  const int64_t token = mNextQuittingToken++;
  mQuitting.emplace_back(token, std::move(handler));
  return token;
}

void Runtime::RemoveQuitting(int64_t token) {
  std::erase_if(mQuitting, [token](const auto& entry) { return entry.first == token; });
}

void Runtime::Pause(bool paused) {
  // Set before the callbacks, so IsPaused() agrees with what they are told. Repeated calls are not
  // filtered: Pause(true) twice tells the behaviours twice.
  mPaused = paused;
  TellBehaviours("OnApplicationPause", [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Runtime::Focus(bool focused) {
  mFocused = focused;
  TellBehaviours("OnApplicationFocus", [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

// --- life cycle ---

void Runtime::Created(const std::shared_ptr<Component>& component) {
  const auto behaviour = std::dynamic_pointer_cast<Behaviour>(component);
  if (behaviour == nullptr) return;
  mBehaviours.push_back(behaviour);
  // Both lists are filled in the same step, which keeps them in one order.
  mUpdaters.push_back(behaviour.get());
  // Set before Awake, so a behaviour whose Awake throws still counts as awoken and gets its
  // OnDestroy.
  behaviour->mAwoken = true;
  Call(*behaviour, "Awake", [&] { behaviour->Awake(); });
  RefreshLive(*behaviour);
}

// Compares the present state with the last one reported in mEnableSent and sends a callback on a
// difference only. OnEnable and OnDisable therefore alternate, and calling this without a change
// does nothing.
void Runtime::RefreshLive(Behaviour& behaviour) {
  if (!behaviour.mAwoken) return;  // a copy still being set up: its Awake comes first
  const bool live = behaviour.IsActiveAndEnabled();
  if (live == behaviour.mEnableSent) return;
  // Recorded before the callback, so a change made inside OnEnable or OnDisable is compared with
  // the new state.
  behaviour.mEnableSent = live;
  if (!live) {
    Call(behaviour, "OnDisable", [&] { behaviour.OnDisable(); });
    return;
  }
  // A behaviour switched off and on again before its Start keeps its one queue entry and its place
  // in it.
  if (!behaviour.mStarted && !behaviour.mStartQueued) {
    behaviour.mStartQueued = true;
    mStartQueue.push_back(OwnerOf(behaviour));
  }
  Call(behaviour, "OnEnable", [&] { behaviour.OnEnable(); });
}

void Runtime::ChangeActive(SceneObject& object, const std::function<void()>& change) {
  // The effective state of the whole subtree is noted before the change. If an inactive parent is
  // switched on while its child's own flag is off, the parent goes from false to true and is
  // touched; the child reads false both times and is left out.
  std::vector<std::shared_ptr<SceneObject>> subtree;
  std::vector<bool> wasActive;
  for (const SceneObject* o : object.Subtree(true)) {
    subtree.push_back(OwnerOf(*o));
    wasActive.push_back(o->ActiveInHierarchy());
  }
  change();
  // Has to stand between the change and the next ActiveInHierarchy, whose cached answers hold only
  // for one epoch.
  ++mHierarchyEpoch;
  // Collected in full before any callback runs, since a callback may alter the component lists
  // being walked.
  std::vector<std::shared_ptr<Behaviour>> touched;
  for (size_t i = 0; i < subtree.size(); ++i) {
    if (wasActive[i] == subtree[i]->ActiveInHierarchy()) continue;
    for (const std::shared_ptr<Component>& c : subtree[i]->mComponents)
      if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(c))
        touched.push_back(std::move(behaviour));
  }
  for (const std::shared_ptr<Behaviour>& behaviour : touched) {
    const SceneObject* owner = behaviour->mSceneObject;
    // Read again here because an earlier callback may have switched the object back. Routines stop
    // before OnDisable is sent.
    if (!owner->ActiveInHierarchy()) mRoutines->StopAll(*behaviour);
    RefreshLive(*behaviour);
  }
}

// Works in passes over the whole set: mark everything, stop routines and send OnDisable, send
// OnDestroy, flag as destroyed, detach, and hand over to the graveyard. Each OnDisable thus comes
// before the first OnDestroy, even across several roots.
void Runtime::DestroyTrees(const std::vector<std::shared_ptr<SceneObject>>& roots) {
  std::vector<std::shared_ptr<SceneObject>> doomed;
  for (const std::shared_ptr<SceneObject>& root : roots) {
    if (root->mDestroyed || root->mDestroying) continue;
    for (const SceneObject* o : root->Subtree(true)) {
      if (o->mDestroying) continue;
      doomed.push_back(OwnerOf(*o));
      // Marked before any callback, so a Destroy of the same object from within one returns early.
      // It also keeps an object from being taken twice when one root lies below another.
      doomed.back()->mDestroying = true;
    }
  }
  if (doomed.empty()) return;
  std::vector<std::shared_ptr<Behaviour>> behaviours;
  for (const std::shared_ptr<SceneObject>& o : doomed)
    for (const std::shared_ptr<Component>& c : o->mComponents) {
      if (c->mDestroying || c->mDestroyed) continue;
      c->mDestroying = true;
      if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(c))
        behaviours.push_back(std::move(behaviour));
    }
  for (const std::shared_ptr<Behaviour>& behaviour : behaviours) {
    mRoutines->StopAll(*behaviour);
    RefreshLive(*behaviour);
  }
  for (const std::shared_ptr<Behaviour>& behaviour : behaviours)
    if (behaviour->mAwoken) Call(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
  for (const std::shared_ptr<SceneObject>& o : doomed) {
    for (const std::shared_ptr<Component>& c : o->mComponents) c->mDestroyed = true;
    o->mDestroyed = true;
    mUpdatersStale = true;
  }
  for (const std::shared_ptr<SceneObject>& o : doomed) {
    const Transform* parent = o->mTransform->mParent;
    // Detaches only the top of each destroyed tree. For a root R with child C, R leaves mRoots,
    // while C stays in R's child list and the dead tree keeps its shape until it is freed.
    if (parent == nullptr || !parent->mSceneObject->mDestroyed) Detach(*o);
  }
  std::erase_if(mObjects, [](const std::shared_ptr<SceneObject>& o) { return o->mDestroyed; });
  mGraveyard.insert(mGraveyard.end(), doomed.begin(), doomed.end());
}

void Runtime::DestroyComponent(Component& component) {
  // Keeps the component alive once it is erased from its object's list below; the graveyard then
  // holds it until Collect.
  const std::shared_ptr<Component> held = OwnerOf(component);
  component.mDestroying = true;
  if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(held)) {
    mRoutines->StopAll(*behaviour);
    RefreshLive(*behaviour);
    if (behaviour->mAwoken) Call(*behaviour, "OnDestroy", [&] { behaviour->OnDestroy(); });
  }
  component.mDestroyed = true;
  mUpdatersStale = true;
  std::vector<std::shared_ptr<Component>>& list = component.GetSceneObject().mComponents;
  // The object lives on here, unlike in DestroyTrees, so its list must lose the component.
  std::erase(list, held);
  mGraveyard.push_back(held);
}

// Takes the transform out of its sibling list and leaves mParent as it is. mParent must still name
// the list the transform is in, since SiblingsOf goes by it.
void Runtime::Detach(SceneObject& object) {
  std::vector<Transform*>& siblings = SiblingsOf(*object.mTransform);
  std::erase(siblings, object.mTransform.get());
}

std::vector<Transform*>& Runtime::SiblingsOf(const Transform& transform) {
  return transform.mParent != nullptr ? transform.mParent->mChildren : mRoots;
}

}  // namespace Platform::Engine
