/*
 * Describes the animation and effect classes to Lua, with one binder function per class. A binder
 * lists the statics, methods, properties and fields a script may use, and its lambdas do little
 * more than forward arguments to the C++ call. RegisterAnimLuaTypes is the entry point and hands
 * the binder functions over as pointers, so a description is built when the registry calls for it.
 * AnimationTypeEnum takes another path and is pushed as a plain Lua table. Where parameter names
 * are given, they follow the order of the lambda's arguments, without the object a method is
 * called on.
 */
#include "anim/anim_lua_types.h"

#include <lua.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/effects/client_effect_comp.h"
#include "anim/effects/client_effect_comp_pool.h"
#include "anim/effects/client_effect_res_pool.h"
#include "anim/skeleton/skelan_pool.h"
#include "anim/skeleton/unit_animation.h"
#include "anim/skeleton/unit_animation_tools.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/tween.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/skeleton/skeleton_animation.h"

namespace {

using Platform::Lua::ClassBinder;
using AnimLuaParent = Platform::Engine::Handle<Platform::Engine::Transform>;
using AnimLuaObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
using AnimLuaSkeleton = UnitAnimation::SkeletonHandle;
using AnimLuaFinished = ActorAnimation::ActFinished;
using AnimLuaKeyFrame = ActorAnimation::ActKeyFrame;
using U = UnitAnimation;

// The pool is reached through static functions, so a script needs no instance to load or destroy a
// skeleton. The async loaders return nothing and take a callback, while LoadSkelan hands its
// result straight back.
ClassBinder<SkelanPool> AnimLuaSkelanPoolBinder() {
  using P = SkelanPool;
  ClassBinder<P> b("SkelanPool");
  // The binders of SkelanPool, IClientEffectComp and ClientEffectResPool build on the engine
  // behaviour binder; the other three stand alone. Instance is bound through a getter, so it is
  // read when the getter runs and not when this description is built.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return Platform::Engine::HandleOf(P::Instance); })
      .Static("LoadSkelanAsync",
              [](const std::string& fileName, const AnimLuaParent& parent, std::function<void(AnimLuaObject)> done,
                 bool useDayNight) { P::LoadSkelanAsync(fileName, parent, std::move(done), useDayNight); },
              {"fileName", "parent", "callback", "useDayNight"})
      .Static("LoadSkelanAsyncByUnitAnimation",
              [](const std::string& fileName, const AnimLuaParent& parent,
                 std::function<void(std::shared_ptr<U>)> done, bool useDayNight) {
                // The callback receives a shared_ptr, so whoever keeps it shares ownership of the
                // UnitAnimation; LoadSkelanAsync passes a scene-object handle instead. The
                // callback arrives by value and is moved on, which avoids a second copy of its
                // captured state.
                P::LoadSkelanAsyncByUnitAnimation(fileName, parent, std::move(done), useDayNight);
              },
              {"fileName", "parent", "callback", "useDayNight"})
      .Static("LoadSkelan",
              [](const std::string& fileName, const AnimLuaParent& parent, bool useDayNight) {
                return P::LoadSkelan(fileName, parent, useDayNight);
              },
              {"fileName", "parent", "useDayNight"})
      .Static("LoadSkeletonDataAssetSync",
              [](const std::string& fileName, const std::function<void(P::SkeletonData)>& done, bool useDayNight) {
                // The skeleton data comes through the callback, since nothing is returned.
                // UnloadSkeletonDataAsset takes the same data type, so a script that wants to
                // unload the data later has to keep what the callback gave it.
                P::LoadSkeletonDataAssetSync(fileName, done, useDayNight);
              },
              {"fileName", "callback", "useDayNight"})
      .Static("UnloadSkeletonDataAsset", [](const P::SkeletonData& data) { P::UnloadSkeletonDataAsset(data); },
              {"data"})
      .Static("DestroySkelanObject", [](const AnimLuaObject& object) { P::DestroySkelanObject(object); }, {"obj"})
      .Static("RemoveDayNightMat", [](const std::string& fileName) { P::RemoveDayNightMat(fileName); },
              {"fileName"})
      .Static("HasIdleAnimation", [](const P::SkeletonData& data) { return P::HasIdleAnimation(data); }, {"data"})
      .Static("Clean", [] { P::Clean(); });
  // The chained calls change b in place and their final result is dropped, so b itself is what
  // carries the description out.
  return b;
}

// The ActorAnimation slots, with the trailing callbacks optional.
void AnimLuaUnitSlots(ClassBinder<U>& b) {
  // A lambda has a fixed number of parameters, so an optional trailing callback needs one overload
  // for each argument count. PlayIdle, for example, is bound with none, one or two callbacks, and
  // the shorter forms pass a default-constructed handler, {}, for what is left out. Properties
  // given one lambda have no setter here; RenderEnabled gets two and can be written as well.
  b.Property("ResType", [](const U& u) { return u.ResType(); })
      .Method("CurrentPlayActName", [](const U& u) { return u.CurrentPlayActName(); })
      .Property("GameObject", [](const U& u) { return u.GameObject(); })
      .Method("PlayIdle", [](U& u) { u.PlayIdle({}, {}); })
      .Method("PlayIdle", [](U& u, AnimLuaFinished f) { u.PlayIdle(std::move(f), {}); }, {"actFinished"})
      .Method("PlayIdle", [](U& u, AnimLuaFinished f, AnimLuaKeyFrame k) { u.PlayIdle(std::move(f), std::move(k)); },
              {"actFinished", "actKeyFrame"})
      .Method("PlayRun", [](U& u) { u.PlayRun({}, {}); })
      .Method("PlayRun", [](U& u, AnimLuaFinished f) { u.PlayRun(std::move(f), {}); }, {"actFinished"})
      .Method("PlayRun", [](U& u, AnimLuaFinished f, AnimLuaKeyFrame k) { u.PlayRun(std::move(f), std::move(k)); },
              {"actFinished", "actKeyFrame"})
      .Method("PlayTurn", [](U& u, const std::string& name, AnimLuaFinished f) { u.PlayTurn(name, std::move(f)); },
              {"actName", "actFinished"})
      .Method("PlaySignalAct", [](U& u, const std::string& name, bool loop) { u.PlaySignalAct(name, loop, {}, {}); },
              {"actName", "isLoop"})
      .Method("PlaySignalAct",
              [](U& u, const std::string& name, bool loop, AnimLuaFinished f) {
                // The middle form: the finish handler comes from the script and the key-frame
                // handler stays empty. A script that wants key frames has to use the four-argument
                // form, where the finish handler comes first.
                u.PlaySignalAct(name, loop, std::move(f), {});
              },
              {"actName", "isLoop", "actFinished"})
      .Method("PlaySignalAct",
              [](U& u, const std::string& name, bool loop, AnimLuaFinished f, AnimLuaKeyFrame k) {
                // Both handlers are owned by this call and are moved into it, so they must not be
                // read again after this line.
                u.PlaySignalAct(name, loop, std::move(f), std::move(k));
              },
              {"actName", "isLoop", "actFinished", "actKeyFrame"})
      .Method("PlaySignalActOnce", [](U& u, const std::string& name) { u.PlaySignalActOnce(name, {}, {}); },
              {"actName"})
      .Method("PlaySignalActOnce",
              [](U& u, const std::string& name, AnimLuaFinished f) { u.PlaySignalActOnce(name, std::move(f), {}); },
              {"actName", "actFinished"})
      .Method("PlaySignalActOnce",
              [](U& u, const std::string& name, AnimLuaFinished f, AnimLuaKeyFrame k) {
                // The once variant has no isLoop argument, so its handlers sit one position
                // earlier than in PlaySignalAct: second and third instead of third and fourth.
                u.PlaySignalActOnce(name, std::move(f), std::move(k));
              },
              {"actName", "actFinished", "actKeyFrame"})
      .Method("SetTimeScale", [](U& u, float scale) { u.SetTimeScale(scale); }, {"ts"})
      .Method("SetOrderIndex", [](U& u, int32_t index) { u.SetOrderIndex(index); }, {"index"})
      .Method("SetOrderLayer", [](U& u, const std::string& name) { u.SetOrderLayer(name); }, {"name"})
      .Property("SortingOrder", [](const U& u) { return u.SortingOrder(); })
      .Method("GetRenderer", [](const U& u) { return u.GetRenderer(); })
      .Property(
          "RenderEnabled", [](const U& u) { return u.RenderEnabled(); },
          [](U& u, bool enabled) { u.SetRenderEnabled(enabled); })
      .Field("ResName", &U::ResName)
      .Field("RunActionName", &U::RunActionName);
}

// Adds the second part of the UnitAnimation description to the caller's binder. It takes the
// binder by reference because entries added to a copy would be lost on return. The plain actions
// such as PlayHurt are bound by member pointer, which compiles only while the name has a single
// overload; an overloaded name needs a lambda that picks one.
void AnimLuaUnitPlays(ClassBinder<U>& b) {
  // The skeleton is passed as a handle, the same type that the SkelanTools functions take, so a
  // script can use one value with both.
  b.Method("SetSkeletonAnimation", [](U& u, const AnimLuaSkeleton& s) { u.SetSkeletonAnimation(s); },
           {"skeletonAnimation"})
      .Method("PlayAnimation",
              [](U& u, int32_t track, const std::string& name, bool loop, U::Action done) {
                // This form and the next take the same number of arguments and differ only in the
                // second, a string here and a UnitAnimationState there. The argument count
                // therefore cannot tell them apart; the type has to.
                u.PlayAnimation(track, name, loop, std::move(done));
              },
              {"trackIndex", "name", "loop", "callback"})
      .Method("PlayAnimation",
              [](U& u, int32_t track, UnitAnimationState state, bool loop, U::Action done) {
                // The state goes on as an enum value and no name is looked up here. A script that
                // needs the name for a state can call GetAnimationName, which is bound in
                // AnimLuaUnitCycle.
                u.PlayAnimation(track, state, loop, std::move(done));
              },
              {"trackIndex", "state", "loop", "callback"})
      .Method("AddAnimation",
              [](U& u, int32_t track, const std::string& name, bool loop, float delay) {
                // Unlike PlayAnimation, this takes a delay as its last argument and no callback,
                // so a script gets no finish notice through this call.
                u.AddAnimation(track, name, loop, delay);
              },
              {"trackIndex", "name", "loop", "delay"})
      .Method("PlayHurt", &U::PlayHurt)
      .Method("PlayDead", &U::PlayDead)
      .Method("PlayFall", &U::PlayFall)
      .Method("PlayCheer", &U::PlayCheer)
      .Method("PlayAct", [](U& u, const std::string& name, bool loop) { u.PlayAct(name, loop, {}); },
              {"actName", "isLoop"})
      .Method("PlayAct",
              [](U& u, const std::string& name, bool loop, AnimLuaFinished f) { u.PlayAct(name, loop, std::move(f)); },
              {"actName", "isLoop", "actFinished"})
      .Method("PlaySignalActUseLoopCount",
              [](U& u, const std::string& name, int32_t count, AnimLuaFinished f) {
                // An integer count stands where the PlayAct and PlaySignalAct forms have the
                // isLoop flag. There is one overload only, so the finish handler is part of the
                // signature here, not an optional extra.
                u.PlaySignalActUseLoopCount(name, count, std::move(f));
              },
              {"actName", "loopCount", "actFinished"})
      .Method("PlayQueueActs", [](U& u, const std::vector<std::string>& names) { u.PlayQueueActs(names); },
              {"actNames"})
      .Method("PlayMoreAni", [](U& u, const std::vector<std::string>& names, int32_t index) {
        // The index is forwarded as given. Nothing here converts between Lua's usual 1-based table
        // positions and the 0-based positions of the vector.
        u.PlayMoreAni(names, index);
      }, {"aniNames", "index"})
      .Method("ChangeTimeScale", [](U& u, float speed) { u.ChangeTimeScale(speed); }, {"actionSpeed"})
      .Method("ResetTimeScale", &U::ResetTimeScale)
      .Property("TimeScale", [](const U& u) { return u.TimeScale(); })
      .Property("SortingLayerName", [](const U& u) { return u.SortingLayerName(); })
      .Method("SetSkin", [](U& u, const std::string& name) { u.SetSkin(name); }, {"skinName"})
      .Method("GetBonePosition", [](const U& u, const std::string& bone) { return u.GetBonePosition(bone); },
              {"boneName"})
      .Method("ChangeRender", [](U& u, const U::SkeletonData& data) { u.ChangeRender(data); }, {"skeletonData"})
      .Method("DOFade", [](U& u, float time, float value, U::Action done) { u.DOFade(time, value, std::move(done)); },
              {"time", "value", "callback"})
      .Method("SetColor", [](U& u, const Platform::Engine::Color& color) { u.SetColor(color); }, {"color"});
}

// Adds the last part of the UnitAnimation description: life cycle, identity and state flags.
// UnitState goes through a getter and has no setter here, whereas State, IsDead and IsReset are
// bound as the data members themselves.
void AnimLuaUnitCycle(ClassBinder<U>& b) {
  // These are bound by member pointer, so giving one of them a second overload in C++ makes the
  // expression ambiguous and stops this from compiling until a lambda selects one.
  b.Method("Reset", &U::Reset)
      .Method("Resume", &U::Resume)
      .Method("Destroy", &U::Destroy)
      .Method("ClearSkeletonAnimation", &U::ClearSkeletonAnimation)
      .Method("IsValid", [](const U& u) { return u.IsValid(); })
      .Property("Transform", [](const U& u) { return Platform::Engine::HandleOf(u.Transform()); })
      .Property("UnitState", [](const U& u) { return u.UnitState(); })
      .Property("ID", [](const U& u) { return u.GetID(); })
      .Property("SkeletonAnimation", [](const U& u) { return u.SkeletonAnimation(); })
      .Field("State", &U::State)
      .Field("IsDead", &U::IsDead)
      .Field("IsReset", &U::IsReset)
      .Static("GetAnimationName", [](UnitAnimationState state) { return U::GetAnimationName(state); }, {"state"});
}

// Puts the UnitAnimation description together from three helpers that fill the same binder. No
// name appears in more than one helper, so all overloads of a method sit side by side; keep that
// when adding one, or the set becomes hard to see.
ClassBinder<U> AnimLuaUnitAnimationBinder() {
  using S = UnitAnimationState;
  ClassBinder<U> b("UnitAnimation");
  // This is the one binder here with a constructor, so a script can create a UnitAnimation without
  // arguments and give it a skeleton through SetSkeletonAnimation. The enum table is written by
  // hand: a new enumerator has to be added to it before scripts can use it by name.
  b.Constructor<>().Enum<S>("UnitAnimationState", {{"Idle", S::Idle},
                                                   {"Run", S::Run},
                                                   {"Attack", S::Attack},
                                                   {"Skill_0", S::Skill_0},
                                                   {"Skill_1", S::Skill_1},
                                                   {"Skill_2", S::Skill_2},
                                                   {"Skill_3", S::Skill_3},
                                                   {"Dizzy", S::Dizzy},
                                                   {"Dead", S::Dead},
                                                   {"Victory", S::Victory},
                                                   {"Hurt", S::Hurt},
                                                   {"Fall", S::Fall},
                                                   {"Cheer", S::Cheer}});
  // Each helper adds to b through a reference, so after the three calls b holds the constructor,
  // the enum and all three groups of members.
  AnimLuaUnitSlots(b);
  AnimLuaUnitPlays(b);
  AnimLuaUnitCycle(b);
  return b;
}

// These are static helpers that act on a skeleton handle, which is the first argument of each.
// Scripts keep no SkelanTools object, and the binder offers no constructor for one.
ClassBinder<SkelanTools> AnimLuaSkelanToolsBinder() {
  using T = SkelanTools;
  using Tween = T::TweenHandle;
  ClassBinder<T> b("SkelanTools");
  // The three-argument fades return a tween handle, which lets the script hold on to the running
  // fade. The five-argument forms return nothing and report through a callback.
  b.Static("ResetAlpha", [](const AnimLuaSkeleton& s) { T::ResetAlpha(s); }, {"skeleton"})
      .Static("SetAlpha", [](const AnimLuaSkeleton& s, float alpha) { T::SetAlpha(s, alpha); }, {"skeleton", "alpha"})
      .Static("SetAlphaLua", [](const AnimLuaSkeleton& s, float alpha) { T::SetAlphaLua(s, alpha); },
              {"skeleton", "alpha"})
      .Static("DoHideFade", [](const AnimLuaSkeleton& s, float to, float time) -> Tween { return T::DoHideFade(s, to, time); },
              {"skeleton", "finalValue", "time"})
      .Static("DoAnimationFade",
              [](const AnimLuaSkeleton& s, float to, float time) -> Tween { return T::DoAnimationFade(s, to, time); },
              {"skeleton", "finalValue", "time"})
      .Static("DoFade", [](const AnimLuaSkeleton& s, float to, float time) -> Tween { return T::DoFade(s, to, time); },
              {"skeleton", "finalValue", "time"})
      .Static("DoFade",
              [](const AnimLuaSkeleton& s, float from, float to, float time, T::TweenCallback done) {
                // The second argument changes its meaning with the form. DoFade(s, 0, 1) fades to
                // 0 over a time of 1, while DoFade(s, 1, 0, 0.5, f) starts at 1, ends at 0, takes
                // 0.5 and passes f along.
                T::DoFade(s, from, to, time, std::move(done));
              },
              {"skeleton", "startValue", "finalValue", "time", "callback"})
      .Static("DoSkelanFade",
              [](const AnimLuaSkeleton& s, float to, float time) -> Tween { return T::DoSkelanFade(s, to, time); },
              {"skeleton", "finalValue", "time"})
      .Static("DoSkelanFade",
              [](const AnimLuaSkeleton& s, float from, float to, float time, T::TweenCallback done) {
                // The argument order is the same as in the long DoFade form, start value before
                // final value, so a script can switch between the two by changing the name alone.
                T::DoSkelanFade(s, from, to, time, std::move(done));
              },
              {"skeleton", "startValue", "finalValue", "time", "callback"})
      .Static("SetColor",
              [](const AnimLuaSkeleton& s, float r, float g, float bl, float a) { T::SetColor(s, r, g, bl, a); },
              {"skeleton", "r", "g", "b", "a"});
  return b;
}

// Leaves exactly one new value on the Lua stack, the finished table, for the caller to take over.
void AnimLuaPushEffectTypes(lua_State* L) {
  using E = AnimationTypeEnum;
  // Scripts look values up by these strings, and the table has no metatable, so a key that is
  // renamed or left out here reads as nil in a script instead of raising an error at the lookup.
  const std::pair<const char*, E> kinds[] = {{"Animator", E::Animator}, {"Particels", E::Particels}, {"Line", E::Line}};
  // Reserves no array slots and three hash slots, one for each entry of kinds. The numbers are
  // only a size hint: a fourth entry would still be stored, at the cost of a rehash.
  lua_createtable(L, 0, 3);
  for (const auto& [name, value] : kinds) {
    // The value goes on top of the table, which moves the table from index -1 to -2.
    Platform::Lua::Push(L, value);
    // Stores the value under the name and pops it, so the table is on top again and the next pass
    // starts from the same stack. This relies on Push leaving exactly one value.
    lua_setfield(L, -2, name);
  }
}

// Binds the effect interface, so a script handles different kinds of effect through one set of
// calls. No constructor is offered. PlayFinished is the one property with a setter; the handler is
// moved into the component. Copy unwraps its parent handle with Get before the call, whereas other
// functions in these binders pass the parent handle on as it is.
ClassBinder<IClientEffectComp> AnimLuaEffectCompBinder() {
  using C = IClientEffectComp;
  ClassBinder<C> b("IClientEffectComp");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("FileName", [](const C& c) { return c.FileName(); })
      .Property("IsDestroy", [](const C& c) { return c.IsDestroy(); })
      .Property("IsPlaying", [](const C& c) { return c.IsPlaying(); })
      .Property("EffectType", [](const C& c) { return c.EffectType(); })
      .Property("gameObject", [](const C& c) { return c.Object(); })
      .Property(
          "PlayFinished", [](const C& c) { return c.PlayFinished(); },
          [](C& c, GameEffectPlay::EffectPlayFinishedHandler h) { c.SetPlayFinished(std::move(h)); })
      .Method("SetSortingOrder", [](C& c, const std::string& layer, int32_t order) { c.SetSortingOrder(layer, order); },
              {"sortingLayer", "order"})
      .Method("SetLifePlayCount", [](C& c, int32_t count) { c.SetLifePlayCount(count); }, {"count"})
      .Method("SetLifeTime", [](C& c, float time) { c.SetLifeTime(time); }, {"time"})
      .Method("Play", [](C& c, bool loop) { return c.Play(loop); }, {"isLoop"})
      .Method("Stop", [](C& c) { c.Stop(); })
      .Method("StopAndClear", [](C& c) { c.StopAndClear(); })
      .Method("Destroy", [](C& c) { c.Destroy(); })
      .Method("EnableRender", [](C& c, bool enable) { return c.EnableRender(enable); }, {"enable"})
      .Method("ResetEffectComp", [](C& c) { c.ResetEffectComp(); })
      .Method("Copy", [](C& c, const AnimLuaParent& parent) { return c.Copy(parent.Get()); }, {"parent"})
      .Method("SetTimeScale", [](C& c, float scale) { c.SetTimeScale(scale); }, {"timeScale"});
  return b;
}

// Mixes calls on a pool instance with statics. Shared gives the instance for methods such as
// PlayEffect, while Get, Put, ParkedCount and ClearReadyPool are called on the class itself. Both
// counts are cast to int64_t, so the Lua side gets one integer type whatever type the C++ count
// has.
ClassBinder<ClientEffectResPool> AnimLuaEffectResPoolBinder() {
  using P = ClientEffectResPool;
  ClassBinder<P> b("ClientEffectResPool");
  // CreateEffectResPool takes its object by reference and not as a handle, so the argument has to
  // resolve to a live scene object before the lambda can run.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Shared", [] { return Platform::Engine::HandleOf(P::Shared()); })
      .Constant("CacheTime", P::CacheTime)
      .Constant("MaxOnceDestroyCount", P::MaxOnceDestroyCount)
      .Static("CreateEffectResPool",
              [](Platform::Engine::SceneObject& object) { return P::CreateEffectResPool(object); }, {"gameObject"})
      .Method("PlayerEffectByLocalPath",
              [](P& p, const std::string& fileName, const std::string& localPath, int32_t type,
                 const AnimLuaParent& parent, bool loop) {
                // The animation type travels as a plain int32_t and not as AnimationTypeEnum, here
                // and in the other effect calls that take a type.
                return p.PlayerEffectByLocalPath(fileName, localPath, type, parent, loop);
              },
              {"fileName", "localPath", "animationType", "parent", "isLoop"})
      .Method("ASyncPlayEffectByLocalPath",
              [](P& p, const std::string& fileName, const std::string& filePath, int32_t type,
                 const AnimLuaParent& parent, bool loop, P::CompCallback done) {
                // The async form has the same first five arguments and adds the callback at the
                // end. It returns nothing, so the script has to continue in the callback and not
                // after the call.
                p.ASyncPlayEffectByLocalPath(fileName, filePath, type, parent, loop, std::move(done));
              },
              {"fileName", "filePath", "animationType", "parent", "isLoop", "callback"})
      .Method("PlayEffect",
              [](P& p, const std::string& fileName, int32_t type, const AnimLuaParent& parent, bool loop) {
                // Takes no path argument, unlike the two local-path calls above, so the animation
                // type moves up to second place.
                return p.PlayEffect(fileName, type, parent, loop);
              },
              {"fileName", "animationType", "parent", "isLoop"})
      .Method("DestroyEffectComp", [](P& p, const EffectCompHandle& comp) { p.DestroyEffectComp(comp); },
              {"effectComp"})
      .Method("GetEffectResFromPool", [](P& p, const std::string& fileName) { return p.GetEffectResFromPool(fileName); },
              {"fileName"})
      .Static("Get",
              [](const std::string& fileName, const std::string& filePath, int32_t type, const AnimLuaParent& parent,
                 bool loop) { return P::Get(fileName, filePath, type, parent, loop); },
              {"fileName", "filePath", "type", "parent", "isLoop"})
      .Static("Put", [](const EffectCompHandle& comp) { P::Put(comp); }, {"effectComp"})
      .Static("ParkedCount", [](const std::string& fileName) { return static_cast<int64_t>(P::ParkedCount(fileName)); },
              {"fileName"})
      .Static("ClearReadyPool", [] { P::ClearReadyPool(); })
      .Property("IsDestroy", [](const P& p) { return p.IsDestroy(); })
      .Property("IsRunning", [](const P& p) { return p.IsRunning(); })
      .Property(
          "ResPath", [](const P& p) { return p.ResPath(); }, [](P& p, std::string path) { p.SetResPath(std::move(path)); })
      .Property("WillDestroyCount", [](const P& p) { return static_cast<int64_t>(p.WillDestroyCount()); });
  return b;
}

// Binds a pool that serves one effect: the file name, path and type are members of the pool, which
// is why Get and CreateEffect need no arguments. Those three are public data members but are
// exposed through getters alone, so no setter is bound for them, in contrast to the fields of
// UnitAnimation. Get and Put are methods on an instance here, while ClientEffectResPool has
// statics with the same names.
ClassBinder<ClientEffectCompPool> AnimLuaEffectCompPoolBinder() {
  using P = ClientEffectCompPool;
  ClassBinder<P> b("ClientEffectCompPool");
  b.Static("CreateByLua",
           [](const AnimLuaParent& root, const std::string& fileName, const std::string& filePath, int32_t type) {
             // The short form leaves out the four handlers and leaves the choice of behaviour to
             // the matching C++ overload.
             return P::CreateByLua(root, fileName, filePath, type);
           },
           {"rootTrans", "fileName", "filePath", "effectType"})
      .Static("CreateByLua",
              [](const AnimLuaParent& root, const std::string& fileName, const std::string& filePath, int32_t type,
                 P::CreateHandler create, P::ResetHandler reset, P::CheckValidHandler valid,
                 P::DestroyHandler destroy) {
                // The handlers come as a full set or not at all, because only the four- and
                // eight-argument forms are bound. Their order is create, reset, checkValid,
                // destroy, and each is moved on to the pool's factory.
                return P::CreateByLua(root, fileName, filePath, type, std::move(create), std::move(reset),
                                      std::move(valid), std::move(destroy));
              },
              {"rootTrans", "fileName", "filePath", "effectType", "create", "reset", "checkValid", "destroy"})
      .Method("Get", [](P& p) { return p.Get(); })
      .Method("Put", [](P& p, const EffectCompHandle& comp) { p.Put(comp); }, {"t"})
      .Method("Clear", [](P& p) { p.Clear(); })
      .Method("CreateEffect", [](P& p) { return p.CreateEffect(); })
      .Property("IdleCount", [](const P& p) { return p.IdleCount(); })
      .Property("EffectFileName", [](const P& p) { return p.EffectFileName; })
      .Property("EffectFilePath", [](const P& p) { return p.EffectFilePath; })
      .Property("EffectType", [](const P& p) { return p.EffectType; });
  return b;
}

}  // namespace

// Passes function addresses and calls no binder itself. The registered name is the class name
// given in the binder with "Game." in front; keep the two in step when renaming.
void RegisterAnimLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.SkelanPool", &AnimLuaSkelanPoolBinder);
  registry.AddBinder("Game.UnitAnimation", &AnimLuaUnitAnimationBinder);
  registry.AddBinder("Game.SkelanTools", &AnimLuaSkelanToolsBinder);
  // An enum table has no class binder, so it goes through the general Add with a callback that
  // puts the table into the target.
  registry.Add("Game.AnimationTypeEnum", [](Platform::Lua::LuaTypeTarget& target) {
    // The function pointer is what is handed over here; the table comes into being when that
    // function runs with a Lua state.
    target.Put("AnimationTypeEnum", &AnimLuaPushEffectTypes);
  });
  registry.AddBinder("Game.IClientEffectComp", &AnimLuaEffectCompBinder);
  registry.AddBinder("Game.ClientEffectResPool", &AnimLuaEffectResPoolBinder);
  registry.AddBinder("Game.ClientEffectCompPool", &AnimLuaEffectCompPoolBinder);
}
