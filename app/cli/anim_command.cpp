/*
 * Plays a fixed animation and effect scenario in a small engine world and checks that what was
 * borrowed from the pools goes back. The run first writes its fixtures as bundles into a temporary
 * folder, builds the pools and then drives acts frame by frame. Callbacks from the controller, the
 * skeleton and the effects count what happened, while polling after a frame finds objects and
 * resources that came or went. Snapshots of the pools are taken while playing, after the destroy
 * and after the grace times, and the checks at the end compare them with the counters.
 * Process-wide pool state is reset before and after.
 */
#include "app/cli/anim_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "anim/anim_components.h"
#include "anim/effects/client_effect_comp.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/effects/named_map_effect_play.h"
#include "anim/skeleton/client_skelan_comp.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/unit_animation.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/loom.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_animation.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"
#include "ui/testing/ui_fixture_world.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
namespace Engine = Platform::Engine;

// Both steps are powers of two, so adding them up in a float brings no rounding drift: 32 frames
// make exactly one second.
constexpr float kAnimFrame = 1.0f / 32;
// Once everything is destroyed the clock runs in coarser steps: only the
// pools' grace times are left to pass.
constexpr float kAnimUnloadFrame = 1.0f / 8;
// Five seconds longer than the effect pool's cache time. The last check wants the skeletal pool
// empty as well, so its grace time has to fit in this span too.
constexpr float kAnimUnloadSeconds = ClientEffectResPool::CacheTime + 5;
constexpr const char* kAnimHero = "hero_a";
constexpr const char* kAnimFxPath = "Prefabs/Effect/Fx";
constexpr const char* kAnimLoopFx = "Fx_Loop";
// Named from the effect root, as map scripts name them.
constexpr const char* kAnimMapFx = "Fx/Fx_MapBurst";
// Its child plays once; a named particle is what hides the effect again.
constexpr const char* kAnimMapParticle = "Burst";

// Makes the missing parent folders first, because an ofstream does not create them. An existing
// file is replaced.
void AnimWriteFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string AnimReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The local resource folder: the hero's texts with a texture and a
// material bundle, and each effect template (the map's among them) as
// its own bundle.
void AnimWriteResources(const fs::path& root) {
  // The folders and file names built here have to match the paths the run loads by, such as
  // kAnimFxPath with kAnimLoopFx.
  const fs::path heroFrom = fs::path(TOLVANE_TESTDATA) / "anim/role" / kAnimHero;
  const fs::path heroTo = root / "Role" / kAnimHero;
  fs::create_directories(heroTo);
  // copy_file throws when the target exists or the source is not a regular file, so the target
  // folder must be fresh and the fixture folder flat.
  for (const auto& file : fs::directory_iterator(heroFrom)) fs::copy_file(file.path(), heroTo / file.path().filename());
  const std::string hero = kAnimHero;
  AnimWriteFile(heroTo / (hero + ".asset"), Platform::Assets::BundleBuilder().AddTexture(hero, 8, 8).Build());
  AnimWriteFile(heroTo / (hero + "_Material.asset"),
                Platform::Assets::BundleBuilder().AddMaterial(hero + "_Material", "Spine/Skeleton").Build());
  // Both folders end up in one resource folder, with the file's stem as template name and bundle
  // name. If a stem occurred in both, the anim/cmd one would remain, as it is written last.
  for (const char* folder : {"anim/effects", "anim/cmd"}) {
    for (const auto& file : fs::directory_iterator(fs::path(TOLVANE_TESTDATA) / folder)) {
      const std::string name = file.path().stem().string();
      AnimWriteFile(root / kAnimFxPath / (name + ".asset"),
                    Platform::Assets::BundleBuilder().AddTemplate(name, AnimReadText(file.path())).Build());
    }
  }
}

// Counts the object itself and everything below it: a leaf gives 1, a parent with two leaves gives
// 3.
int32_t AnimCountObjects(const Engine::Transform& transform) {
  int32_t count = 1;
  for (int32_t i = 0; i < transform.ChildCount(); ++i) count += AnimCountObjects(*transform.GetChild(i));
  return count;
}

// A snapshot of what the pools and the scene hold at one moment. It holds plain copies, so it
// stays as it was while the run goes on.
struct AnimCounts {
  int32_t skeletonResources = 0;  // held by the skeletal pool
  int32_t skeletonUses = 0;       // their references
  int32_t skeletonObjects = 0;    // objects counted against them
  int32_t skeletonIdle = 0;       // resources waiting out their grace
  std::map<std::string, int32_t> effectsLoaded;  // name: uses
  std::map<std::string, int32_t> effectsCached;  // name: uses
  int32_t parked = 0;             // ready-pool components
  int32_t destroyQueue = 0;
  int32_t textures = 0;           // shared textures and materials held
  int32_t materials = 0;
  int32_t liveObjects = 0;

  // nlohmann makes an object of a braced list when each element is a pair that starts with a
  // string, so new entries must keep that shape. An empty effect map becomes an empty object.
  nlohmann::json Json() const {
    return {{"skeleton", {{"resources", skeletonResources}, {"uses", skeletonUses},
                          {"objects", skeletonObjects}, {"idle", skeletonIdle}}},
            {"effects", {{"loaded", effectsLoaded}, {"cached", effectsCached}, {"parked", parked},
                         {"destroy_queue", destroyQueue}}},
            {"shared", {{"textures", textures}, {"materials", materials}}},
            {"live_objects", liveObjects}};
  }
  // Each entry brings its own leading space, since Text puts the result straight after a word: one
  // use of Fx_Loop gives " Fx_Loopx1".
  static std::string Uses(const std::map<std::string, int32_t>& uses) {
    std::string text;
    for (const auto& [name, count] : uses) text += fmt::format(" {}x{}", name, count);
    return text.empty() ? " none" : text;
  }
  std::string Text() const {
    return fmt::format(
        "skeleton {} resource(s) {} use(s) {} object(s) {} idle; effects loaded{}, cached{}, {} parked, {} queued; "
        "shared {} texture(s) {} material(s); {} live object(s)",
        skeletonResources, skeletonUses, skeletonObjects, skeletonIdle, Uses(effectsLoaded), Uses(effectsCached),
        parked, destroyQueue, textures, materials, liveObjects);
  }
};

// Puts back the process-wide state the run changes, however it ends.
class AnimScope {
 public:
  // The same reset runs at the start, so state left by earlier code in the process does not reach
  // the run's counts.
  AnimScope() { Reset(); }
  ~AnimScope() { Reset(); }
  AnimScope(const AnimScope&) = delete;
  AnimScope& operator=(const AnimScope&) = delete;

 private:
  static void Reset() {
    ClientEffectResPool::ClearReadyPool();
    ClientEffectResPool::SetShared(nullptr);
    ResourceManager::TEST_Reset();
    GameUsedResComp::ResetForTests();
    Loom::ResetForTests();
  }
};

// One scenario in its own runtime. Its callbacks capture `this`, so the object must stay where it
// is and outlive the acts and effects it starts. Failed checks are counted rather than thrown,
// which lets a run report several of them.
class AnimRun {
 public:
  AnimRun(CommandOutput& out, const fs::path& folder) : mOut(out) {
    // The bundles have to be on disk before the folder is handed to the resource manager and
    // anything is loaded from it.
    AnimWriteResources(folder);
    ResourceManager::SetLocalFolder(folder);
    auto& registry = mRuntime.Registry();
    GameUsedResComp::RegisterType(registry);
    Loom::RegisterType(registry);
    RegisterAnimComponents(registry);
    CoroutineMgr::RegisterType(registry);
    GameUtils::RegisterGameUtilsComponents(registry);
    const auto resMain = mRuntime.CreateObject("ResMain");
    mShared = resMain->AddComponent<GameUsedResComp>().Get();
    mShared->SetResourceType(Resource::ResourceType::Editor);
    mSkelan = resMain->AddComponent<SkelanPool>().Get();
    mEffects = ClientEffectResPool::CreateEffectResPool(*mRuntime.CreateObject("EffectPool")).Get();
    mEffects->SetResPath("Prefabs/Effect/");
    ClientEffectResPool::SetShared(mEffects);
    mRoot = mRuntime.CreateObject("Root");
    mRuntime.CreateObject("Routines")->AddComponent<CoroutineMgr>();
    mMapLayer = mRuntime.CreateObject("EffectLayer");
    mRuntime.Step(kAnimFrame);  // the pools start
    // Loom is initialized after the pools' first frame and gets a frame of its own before the
    // scenario begins.
    Loom::Initialize();
    mRuntime.Step(kAnimFrame);
  }

  int32_t Run() {
    Note("start", Counts().Text());
    LoadHero();
    // Everything below works on the hero, so the run ends here with one failure and without counts
    // or log lines in the output.
    if (mHero == nullptr) return Fail("the hero did not load");
    PlayLoopEffect();
    PlayMapEffect(false);

    Act("Move", "started (looping)");
    mUnit.PlayAnimation(0, std::string("Move"), true, [this] { Act("Move", "completed a loop"); });
    Advance(1.0f);

    Act("Attack", "started (once)");
    // The effect is parked before the attack starts, because the attack's completion callback
    // takes it back.
    ParkLoopEffect();
    mUnit.PlaySignalActOnce("Attack", [this] {
      Act("Attack", "completed");
      ++mAttackCompletions;
      Act("Idle", "started (looping)");
      // Idle is started from inside the attack's completion callback, so no frame has to notice
      // the end of the attack. If the attack never completes, there is no Idle, no map replay and
      // no reused effect, and several checks fail together.
      mUnit.PlayIdle([this] { Act("Idle", "completed a loop"); }, nullptr);
      TakeLoopEffect();
    }, nullptr);
    // 128 frames have to cover the attack, two loops of Idle and the whole of the map effect's
    // replay, which begins only after the first Idle loop.
    Advance(4.0f);

    const AnimCounts playing = Counts();
    Note("playing", playing.Text());
    mOut.Json()["counts"]["playing"] = playing.Json();

    Note("destroy", "the hero and its effect go back to their pools");
    // The loop effect hangs under the hero's transform, so it goes back to its pool before the
    // hero is destroyed.
    mEffects->DestroyEffectComp(mLoopFx);
    mUnit.Destroy();
    EndMapEffects();
    // Frame advances the hero through this raw pointer, so it is cleared before the next frame
    // runs.
    mHero = nullptr;
    // These 16 frames let the queued destroys finish; the snapshot after them must show an empty
    // queue.
    Advance(0.5f);
    const AnimCounts destroyed = Counts();
    Note("destroyed", destroyed.Text());
    mOut.Json()["counts"]["after_destroy"] = destroyed.Json();

    for (float t = 0; t < kAnimUnloadSeconds; t += kAnimUnloadFrame) Frame(kAnimUnloadFrame);
    const AnimCounts unloaded = Counts();
    Note("unloaded", unloaded.Text());
    mOut.Json()["counts"]["after_unload"] = unloaded.Json();

    Check(mMoveLoops >= 2, "Move looped fewer than twice");
    // The two attack counts come from different places: this one from the controller's callback,
    // mCompletes from the skeleton's own complete event. A fault in either layer shows by itself.
    Check(mAttackCompletions == 1, "Attack did not complete exactly once");
    Check(mCompletes["Idle"] >= 2, "Idle looped fewer than twice");
    Check(mCompletes["Attack"] == 1, "the skeleton did not complete Attack once");
    Check(mHits == 1, "the attack's hit event was not seen once");
    Check(mLoopFxReused, "the looping effect was not taken back from the ready pool");
    // One close belongs to the first play and one to the replay after the first Idle loop.
    Check(mMapCloses == 2, "the map effect did not hide itself after each play");
    Check(destroyed.skeletonObjects == 0 && destroyed.parked == 0 && destroyed.destroyQueue == 0,
          "objects are left after the destroy");
    Check(unloaded.skeletonResources == 0 && unloaded.effectsLoaded.empty() && unloaded.effectsCached.empty() &&
              unloaded.textures == 0 && unloaded.materials == 0,
          "resources are held after the pools unloaded");
    // The engine's log of the run, kept with the events so a fault shows.
    const std::vector<std::string> logged = mLog.Lines();
    for (const std::string& line : logged) mOut.Line("log " + line);
    mOut.Json()["log"] = logged;
    return mFailures;
  }

  // Moves the events out, so call it once and after Run.
  nlohmann::json TakeEvents() { return std::move(mEvents); }

 private:
  // Writes one event to the text output and the JSON list with the same frame and time, both read
  // at the moment of the call.
  void Note(const std::string& kind, const std::string& what) {
    const int64_t frame = mRuntime.FrameCount();
    const float time = mRuntime.Time();
    mOut.Line(fmt::format("frame {:5} t={:8.3f} {}: {}", frame, time, kind, what));
    mEvents.push_back({{"frame", frame}, {"time", time}, {"kind", kind}, {"what", what}});
  }
  void Act(const std::string& name, const std::string& what) {
    // The Move check depends on this exact text. Rewording it in Run without changing it here
    // would leave the counter at 0.
    if (name == "Move" && what == "completed a loop") ++mMoveLoops;
    Note("act", name + " " + what);
  }
  int32_t Fail(const std::string& why) {
    ++mFailures;
    Note("FAILED", why);
    return mFailures;
  }
  void Check(bool ok, const std::string& why) {
    if (!ok) Fail(why);
  }

  void LoadHero() {
    const SkelanPool::GameObject object =
        SkelanPool::LoadSkelan(kAnimHero, Engine::HandleOf(&mRoot->GetTransform()), false);
    // A missing object, component or animation all end as a null mHero, so Run needs to test just
    // one pointer.
    mHero = object ? object->GetComponent<ClientSkelanComp>().Get() : nullptr;
    if (mHero == nullptr || mHero->Animation() == nullptr) {
      mHero = nullptr;
      return;
    }
    mUnit.SetSkeletonAnimation(mHero->Animation());
    // The handlers are attached before the first act starts, so its events are already seen.
    auto& handlers = mHero->Animation()->GetAnimationState()->GetHandlers();
    handlers.event.push_back([this](Platform::Skeleton::TrackEntry& entry, const Platform::Skeleton::EventKey& key) {
      if (key.name == "hit") ++mHits;
      Note("skeleton", fmt::format("event \"{}\" in {} at {:.3f}", key.name, entry.AnimationName(), key.time));
    });
    handlers.complete.push_back([this](Platform::Skeleton::TrackEntry& entry) {
      const std::string name = entry.AnimationName();
      // A new name starts at 0, so the first completion counts as 1.
      const int32_t count = ++mCompletes[name];
      Note("skeleton", fmt::format("{} complete ({})", name, count));
      // The map replays its effect once the hero has settled.
      if (name == "Idle" && count == 1) mReplayMap = true;
    });
    Watch();
    Note("skeleton", std::string(kAnimHero) + " taken from the pool; " + Counts().Text());
  }

  // The finished callback is set again on each call, but a handle is listed once. Without that
  // test, a component taken back from the ready pool would be listed twice and its destruction
  // noted twice.
  void WatchEffect(const EffectCompHandle& comp, const std::string& name) {
    if (IClientEffectComp* c = comp.Get())
      c->SetPlayFinished([this, name](const EffectCompHandle&) { Note("effect", name + " finished"); });
    const bool watched = std::any_of(mWatched.begin(), mWatched.end(), [&](const auto& e) { return e.first == comp; });
    if (!watched) mWatched.push_back({comp, name});
  }
  void PlayLoopEffect() {
    mLoopFx = mEffects->PlayerEffectByLocalPath(kAnimLoopFx, kAnimFxPath,
                                                static_cast<int32_t>(AnimationTypeEnum::Particels),
                                                Engine::HandleOf(&mHero->GetTransform()), true);
    if (!mLoopFx) {
      Fail(std::string("no ") + kAnimLoopFx);
      return;
    }
    // Kept apart from the handle, which TakeLoopEffect overwrites, so that the component taken
    // back can be compared with this one.
    mLoopFxId = mLoopFx->GetInstanceID();
    WatchEffect(mLoopFx, kAnimLoopFx);
    Note("effect", std::string(kAnimLoopFx) + " played on the hero (looping)");
  }
  // mLoopFx keeps its value after the Put; TakeLoopEffect replaces it when the attack has
  // completed.
  void ParkLoopEffect() {
    if (!mLoopFx) return;
    ClientEffectResPool::Put(mLoopFx);
    Note("effect", fmt::format("{} returned to the ready pool ({} parked)", kAnimLoopFx,
                               ClientEffectResPool::ParkedCount(kAnimLoopFx)));
  }
  void TakeLoopEffect() {
    mLoopFx = ClientEffectResPool::Get(kAnimLoopFx, kAnimFxPath, static_cast<int32_t>(AnimationTypeEnum::Particels),
                                       Engine::HandleOf(&mHero->GetTransform()), true);
    // A failure here leaves mLoopFxReused false, so the reuse check at the end fails too and the
    // run counts two failures.
    if (!mLoopFx) {
      Fail(std::string("no ") + kAnimLoopFx + " from the ready pool");
      return;
    }
    mLoopFxReused = mLoopFx->GetInstanceID() == mLoopFxId;
    WatchEffect(mLoopFx, kAnimLoopFx);
    mLoopFx->Play(true);
    Note("effect", fmt::format("{} taken from the ready pool ({}) and played again", kAnimLoopFx,
                               mLoopFxReused ? "the same component" : "a new component"));
  }

  // A saved named effect on a map that answers "no map": it loads once,
  // hides itself when its particles end and replays without loading.
  void PlayMapEffect(bool again) {
    // The player is made on the first call and kept, so the replay goes to the one that saved the
    // effect. `again` changes nothing but the note.
    if (mMapPlay == nullptr)
      mMapPlay = MapEffectPlay::CreateEffectPlay(Engine::HandleOf(&mMapLayer->GetTransform()), "MapSorting", 300);
    Note("map effect", std::string(kAnimMapFx) + (again ? " replayed" : " requested (saved)"));
    mMapPlay->PlayEffectInMap(kAnimMapFx, kAnimMapParticle, {1, 2}, {1, 1, 1}, 0, true, [this](const std::shared_ptr<EffectRes>&) {
      Note("map effect", std::string(kAnimMapFx) + " playing");
    });
  }
  // Hides the effect and lets go of the player before its layer object is destroyed. With mMapPlay
  // null, WatchMapEffect reads the effect as hidden from then on.
  void EndMapEffects() {
    if (mMapPlay == nullptr) return;
    mMapPlay->HideMapEffectByEffectName(kAnimMapFx);
    mMapPlay.reset();
    mRuntime.Destroy(mMapLayer.Get());
    Note("map effect", "the map's effect layer destroyed");
  }
  // Compares the effect's active state with that of the last frame and counts the change from
  // shown to hidden, so ten hidden frames in a row add one close. As mMapShown starts false, the
  // time before the effect first appears adds none.
  void WatchMapEffect() {
    const std::shared_ptr<EffectRes> res = mMapPlay != nullptr ? mMapPlay->GetMapEffectResByEffectName(kAnimMapFx)
                                                               : nullptr;
    const bool shown = res != nullptr && res->gameObject && res->gameObject->ActiveSelf();
    if (shown == mMapShown) return;
    mMapShown = shown;
    if (!shown) ++mMapCloses;
    Note("map effect", std::string(kAnimMapFx) + (shown ? " shown" : " hidden"));
  }

  // One frame: the skeleton advanced as its view would, the map effect's
  // life counted as its map would, then the engine frame.
  void Frame(float dt) {
    // The hero's callbacks run before the engine step, so their notes carry the frame and time
    // from before it, while Watch and WatchMapEffect note what they find after it.
    if (mHero != nullptr && !mHero->IsDestroy()) mHero->UpdateAnimation(dt);
    // The exchange reads and clears the flag at once, so one request gives one replay.
    if (std::exchange(mReplayMap, false)) PlayMapEffect(true);
    mRuntime.Step(dt);
    Watch();
    WatchMapEffect();
  }
  void Advance(float seconds) {
    // Rounds to the nearest whole frame: 0.5 s gives 16.5, cut to 16 frames, while 0.01 s gives
    // 0.82 and no frame at all.
    const int frames = static_cast<int>(seconds / kAnimFrame + 0.5f);
    for (int i = 0; i < frames; ++i) Frame(kAnimFrame);
  }

  // Objects and resources that went since the last frame.
  void Watch() {
    // A handle turns false once its object is gone; erasing the entry makes this a single note per
    // object.
    std::erase_if(mWatched, [this](const auto& entry) {
      if (entry.first) return false;
      Note("effect", entry.second + " object destroyed");
      return true;
    });
    // Loaded and cached resources share one set of names, so moving from one state to the other is
    // no event; an unload is noted when the name is in neither. The "skeleton " prefix keeps
    // skeleton names apart from effect names.
    std::set<std::string> names;
    for (const auto& [name, res] : mEffects->AllLoadedRes()) names.insert(name);
    for (const auto& [name, res] : mEffects->AllCachedRes()) names.insert(name);
    for (const auto& [name, res] : mSkelan->allUsedSkelanRes) names.insert("skeleton " + name);
    for (const auto& res : mSkelan->allInvalidSkelanRes) names.insert("skeleton " + res->fileName);
    for (const std::string& name : mResources)
      if (!names.contains(name)) Note("unload", name + " resource unloaded");
    for (const std::string& name : names)
      if (!mResources.contains(name)) Note("load", name + " resource loaded");
    // Replaced only after both comparisons, which need the names of the previous call.
    mResources = std::move(names);
  }

  AnimCounts Counts() const {
    AnimCounts counts;
    counts.skeletonResources = static_cast<int32_t>(mSkelan->allUsedSkelanRes.size());
    for (const auto& [name, res] : mSkelan->allUsedSkelanRes) counts.skeletonUses += res->refCount;
    for (const auto& [name, objects] : mSkelan->allUsedSkelanObj)
      counts.skeletonObjects += static_cast<int32_t>(objects.size());
    counts.skeletonIdle = static_cast<int32_t>(mSkelan->allInvalidSkelanRes.size());
    for (const auto& [name, res] : mEffects->AllLoadedRes()) counts.effectsLoaded[name] = res->RefCount();
    for (const auto& [name, res] : mEffects->AllCachedRes()) counts.effectsCached[name] = res->RefCount();
    // Counts parked components of the looping effect alone, the one effect this run parks.
    counts.parked = static_cast<int32_t>(ClientEffectResPool::ParkedCount(kAnimLoopFx));
    counts.destroyQueue = static_cast<int32_t>(mEffects->WillDestroyCount());
    counts.textures = mShared->AllUsedTextureRes().Count();
    counts.materials = mShared->AllUsedMaterialRes().Count();
    for (const auto& root : mRuntime.RootObjects()) counts.liveObjects += AnimCountObjects(root->GetTransform());
    return counts;
  }

  CommandOutput& mOut;
  // Declared before the runtime, so it is destroyed after it. The members that use the world, such
  // as mUnit and mMapPlay, come later and go first.
  Engine::LogCapture mLog;
  Engine::Runtime mRuntime;
  // This pointer and the two after it refer to components on the runtime's objects and own
  // nothing.
  GameUsedResComp* mShared = nullptr;
  SkelanPool* mSkelan = nullptr;
  ClientEffectResPool* mEffects = nullptr;
  Engine::Handle<Engine::SceneObject> mRoot;
  ClientSkelanComp* mHero = nullptr;
  UnitAnimation mUnit;
  EffectCompHandle mLoopFx;
  int32_t mLoopFxId = 0;
  bool mLoopFxReused = false;
  Engine::Handle<Engine::SceneObject> mMapLayer;
  std::shared_ptr<MapEffectPlay> mMapPlay;
  bool mMapShown = false;
  int32_t mMapCloses = 0;
  std::vector<std::pair<EffectCompHandle, std::string>> mWatched;
  std::set<std::string> mResources;
  std::map<std::string, int32_t> mCompletes;
  bool mReplayMap = false;
  int32_t mMoveLoops = 0, mAttackCompletions = 0, mHits = 0;
  int32_t mFailures = 0;
  nlohmann::json mEvents = nlohmann::json::array();
};

}  // namespace

// Runs the scenario in an inner block, so its runtime and objects are gone before the folder is
// removed and AnimScope resets the shared state. The events are moved out first because they would
// go with the run.
int32_t RunAnimCommand(CommandOutput& out) {
  AnimScope scope;
  UiTesting::WorldFolder folder;
  int32_t failures = 0;
  nlohmann::json events;
  {
    AnimRun run(out, folder.Path());
    failures = run.Run();
    events = run.TakeEvents();
  }
  out.Line(fmt::format("failures: {}", failures));
  out.Json()["events"] = std::move(events);
  out.Json()["failures"] = failures;
  return failures;
}

}  // namespace tolvane
