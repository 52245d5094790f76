// The engine's effect and render components as scripts reach them, with
// the skeletal runtime's animation component and the UI mask package's
// mask.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/playable_director.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/ui_mask_package.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_listener.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/lua/platform_lua_types.h"
#include "platform/skeleton/skeleton_animation.h"

namespace Platform::Lua {

namespace {

// Only the off-screen update switch is added here; the members common to renderers come from the
// base binder.
ClassBinder<Engine::SkinnedMeshRenderer> EffectSkinnedMeshBinder() {
  using Engine::SkinnedMeshRenderer;
  ClassBinder<SkinnedMeshRenderer> b("SkinnedMeshRenderer");
  b.Base(EngineRendererBinder())
      .Property("updateWhenOffscreen", &SkinnedMeshRenderer::GetUpdateWhenOffscreen,
                &SkinnedMeshRenderer::SetUpdateWhenOffscreen);
  return b;
}

// Adds the trail's time, its emitting switch and Clear to the renderer members. The values go
// directly to the component's setters, with no range check in this binder.
ClassBinder<Engine::TrailRenderer> EffectTrailBinder() {
  using Engine::TrailRenderer;
  ClassBinder<TrailRenderer> b("TrailRenderer");
  b.Base(EngineRendererBinder())
      .Property("time", &TrailRenderer::GetTime, &TrailRenderer::SetTime)
      .Property("emitting", &TrailRenderer::GetEmitting, &TrailRenderer::SetEmitting)
      .Method("Clear", &TrailRenderer::Clear);
  return b;
}

// Play and Stop are each bound twice, as lambdas, so scripts may leave out withChildren; the short
// form then gets whatever the component's own call without arguments does. The playing state, time
// and particle count are read-only and change through Play, Stop and Simulate or as the system
// runs.
ClassBinder<Engine::ParticleSystem> EffectParticleSystemBinder() {
  using Engine::ParticleSystem;
  ClassBinder<ParticleSystem> b("ParticleSystem");
  b.Base(EngineBehaviourBinder())
      .Method("Play", [](ParticleSystem& p) { p.Play(); })
      .Method("Play", [](ParticleSystem& p, bool withChildren) { p.Play(withChildren); }, {"withChildren"})
      .Method("Stop", [](ParticleSystem& p) { p.Stop(); })
      .Method("Stop", [](ParticleSystem& p, bool withChildren) { p.Stop(withChildren); }, {"withChildren"})
      .Method("Simulate", &ParticleSystem::Simulate, {"t"})
      .Property("isPlaying", &ParticleSystem::IsPlaying)
      .Property("isStopped", [](const ParticleSystem& p) { return !p.IsPlaying(); })
      .Property("time", &ParticleSystem::GetTime)
      .Property("particleCount", &ParticleSystem::GetParticleCount)
      .Property("duration", &ParticleSystem::GetDuration, &ParticleSystem::SetDuration)
      .Property("loop", &ParticleSystem::GetLoop, &ParticleSystem::SetLoop)
      .Property("startDelay", &ParticleSystem::GetStartDelay, &ParticleSystem::SetStartDelay)
      .Property("simulationSpeed", &ParticleSystem::GetSimulationSpeed, &ParticleSystem::SetSimulationSpeed)
      .Property("maxParticles", &ParticleSystem::GetMaxParticles, &ParticleSystem::SetMaxParticles)
      .Property("emissionRate", &ParticleSystem::GetEmissionRate, &ParticleSystem::SetEmissionRate);
  return b;
}

// Type and shadow kind are exposed as named enums, but their setters take integers, which lets
// each be checked before the cast. The other properties go straight to the light.
ClassBinder<Engine::Light> EffectLightBinder() {
  using Engine::Light;
  ClassBinder<Light> b("Light");
  b.Base(EngineBehaviourBinder())
      .Enum<Light::Type>("LightType",
                         {{"Spot", Light::Type::Spot}, {"Directional", Light::Type::Directional}, {"Point", Light::Type::Point}})
      .Enum<Light::Shadows>("LightShadows", {{"None", Light::Shadows::None},
                                             {"Hard", Light::Shadows::Hard},
                                             {"Soft", Light::Shadows::Soft}})
      .Property(
          "type", [](const Light& l) { return l.GetType(); },
          [](Light& l, int32_t type) {
            // Spot, Directional and Point are the values accepted, so 2 is stored and 3 or -1
            // throws before the light is touched. The limit is a literal: a further light type
            // needs the enum list, this test and its message changed together.
            if (type < 0 || type > 2) throw CommonLang::ArgumentOutOfRangeException("type", "A light type is 0 to 2.");
            l.SetType(static_cast<Light::Type>(type));
          })
      .Property("color", &Light::GetColor, &Light::SetColor)
      .Property("intensity", &Light::GetIntensity, &Light::SetIntensity)
      .Property("range", &Light::GetRange, &Light::SetRange)
      .Property("spotAngle", &Light::GetSpotAngle, &Light::SetSpotAngle)
      .Property(
          "shadows", [](const Light& l) { return l.GetShadows(); },
          [](Light& l, int32_t shadows) {
            // The same check for None, Hard and Soft: a value outside 0 to 2 throws and the
            // current shadow kind stays. This limit is also a literal, separate from the enum list
            // above.
            if (shadows < 0 || shadows > 2)
              throw CommonLang::ArgumentOutOfRangeException("shadows", "A shadow kind is 0 to 2.");
            l.SetShadows(static_cast<Light::Shadows>(shadows));
          })
      .Property("shadowStrength", &Light::GetShadowStrength, &Light::SetShadowStrength)
      .Property("cullingMask", &Light::GetCullingMask, &Light::SetCullingMask);
  return b;
}

// Lets scripts create a texture as well as use one handed to them. Sizes are unsigned in the asset
// but signed on the script side, so they are cast in both directions.
ClassBinder<Assets::Texture> EffectTextureBinder() {
  using Assets::Texture;
  ClassBinder<Texture> b("Texture");
  b.Static("New",
           [](int32_t width, int32_t height) {
             // Must come before the casts below: a width of -1 turned into uint32_t would be
             // 4294967295. Zero is refused too, so 1 x 1 is the smallest size that gets through.
             if (width <= 0 || height <= 0)
               throw CommonLang::ArgumentOutOfRangeException("width", "A texture is at least 1 x 1.");
             return std::make_shared<Texture>("", static_cast<uint32_t>(width), static_cast<uint32_t>(height));
           },
           {"width", "height"})
      .Property("name", [](const Texture& t) { return t.GetName(); })
      .Property("width", [](const Texture& t) { return static_cast<int32_t>(t.Width()); })
      .Property("height", [](const Texture& t) { return static_cast<int32_t>(t.Height()); })
      .Method("GetInstanceID", &Texture::GetInstanceID)
      .Method("GetPixel", &Texture::GetPixel, {"x", "y"})
      .Method("SetPixel", &Texture::SetPixel, {"x", "y", "color"})
      .Method("Apply", &Texture::Apply);
  return b;
}

// Playback is driven through Play, Pause and Stop; state, time and duration can only be read, and
// loop is the one property a script may set.
ClassBinder<Engine::PlayableDirector> EffectDirectorBinder() {
  using Engine::PlayableDirector;
  using PlayState = PlayableDirector::PlayState;
  ClassBinder<PlayableDirector> b("PlayableDirector");
  b.Base(EngineBehaviourBinder())
      .Enum<PlayState>("PlayState", {{"Paused", PlayState::Paused}, {"Playing", PlayState::Playing}})
      .Method("Play", &PlayableDirector::Play)
      .Method("Pause", &PlayableDirector::Pause)
      .Method("Stop", &PlayableDirector::Stop)
      .Property("state", &PlayableDirector::GetState)
      .Property("time", &PlayableDirector::GetTime)
      .Property("duration",
                [](const PlayableDirector& d) {
                  const auto& asset = d.GetPlayableAsset();
                  // The asset's length is in milliseconds and scripts get seconds. Casting before
                  // the division keeps the fraction, so 2500 reads as 2.5. A director without an
                  // asset reports 0 instead of failing.
                  return asset != nullptr ? static_cast<double>(asset->DurationMs()) / 1000 : 0.0;
                })
      .Property("loop", &PlayableDirector::GetLoop, &PlayableDirector::SetLoop);
  return b;
}

// The skeleton's state is read and played under the component's lock, as
// its animation may advance on another thread.
ClassBinder<Skeleton::SkeletonAnimation> EffectSkeletonBinder() {
  using Skeleton::SkeletonAnimation;
  using Skeleton::TrackEntry;
  ClassBinder<SkeletonAnimation> b("SkeletonAnimation");
  b.Base(EngineBehaviourBinder())
      .Property(
          "AnimationName",
          [](SkeletonAnimation& s) {
            // Taken before the state is fetched and held until the function returns. The name is
            // copied into the returned string before the lock is released, so the caller never
            // reads text the animation thread may be changing.
            const auto lock = s.Lock();
            Skeleton::AnimationState* state = s.GetAnimationState();
            // Only track 0 counts for this property; an animation playing on track 1 does not show
            // up. A missing state and an empty track both read as an empty string.
            std::shared_ptr<TrackEntry> current = state != nullptr ? state->GetCurrent(0) : nullptr;
            return current != nullptr ? current->AnimationName() : std::string();
          },
          [](SkeletonAnimation& s, const std::string& name) {
            const auto lock = s.Lock();
            Skeleton::AnimationState* state = s.GetAnimationState();
            // Writing is stricter than reading: without a state the getter gives an empty string,
            // but the setter throws, so a script learns that its animation was not started.
            if (state == nullptr) throw CommonLang::InvalidOperationException("The skeleton is not initialised.");
            // An empty name means stop: it clears track 0 and leaves other tracks running. Any
            // other name starts on track 0 with the loop field as it stands at that moment, so a
            // script must set loop before AnimationName; setting it afterwards only counts for the
            // next assignment.
            if (name.empty()) {
              state->ClearTrack(0);
            } else if (state->SetAnimation(0, name, s.Loop) == nullptr) {
              // A null entry means the skeleton did not accept the name. The lock is released as
              // the exception leaves the function.
              throw CommonLang::ArgumentException("Animation not found: " + name, "AnimationName");
            }
          })
      .Field("loop", &SkeletonAnimation::Loop)
      .Property("timeScale", &SkeletonAnimation::TimeScale, &SkeletonAnimation::SetTimeScale)
      .Property("valid", &SkeletonAnimation::IsValid)
      .Method("Initialize", &SkeletonAnimation::Initialize, {"overwrite"})
      .Method("SetAnimation",
              [](SkeletonAnimation& s, int32_t track, const std::string& name, bool loop) {
                // Takes any track and its own loop flag, ignoring the loop field. Failure is
                // reported by the result, not by an exception: false means either that there is no
                // state yet or that the animation could not be set.
                const auto lock = s.Lock();
                Skeleton::AnimationState* state = s.GetAnimationState();
                return state != nullptr && state->SetAnimation(track, name, loop) != nullptr;
              },
              {"trackIndex", "animationName", "loop"})
      .Method("AddAnimation",
              [](SkeletonAnimation& s, int32_t track, const std::string& name, bool loop, float delay) {
                // Works like SetAnimation, including the false result on failure, but queues the
                // animation through AddAnimation with the given delay.
                const auto lock = s.Lock();
                Skeleton::AnimationState* state = s.GetAnimationState();
                return state != nullptr && state->AddAnimation(track, name, loop, delay) != nullptr;
              },
              {"trackIndex", "animationName", "loop", "delay"})
      .Method("ClearTracks",
              [](SkeletonAnimation& s) {
                const auto lock = s.Lock();
                // Clears every track, unlike an empty AnimationName, which clears only track 0.
                // Before initialisation there is nothing to clear and the call does nothing.
                if (Skeleton::AnimationState* state = s.GetAnimationState()) state->ClearTracks();
              })
      // The completion callback: (track index, animation name) each time an
      // entry reaches the end of its animation; it stays for the
      // component's life, re-initialisations included, silent once its
      // script state is gone.
      .Method("AddCompleteListener",
              [](SkeletonAnimation& s, const LuaRef& fn) {
                // The script function is wrapped before the lock is taken, so the lock covers only
                // the work on the animation state.
                std::function<void(int32_t, const std::string&)> listener =
                    ScriptListener<int32_t, const std::string&>(fn, "'SkeletonAnimation' complete listener");
                const auto lock = s.Lock();
                Skeleton::AnimationState* state = s.GetAnimationState();
                // The handler list is reached through the state, so a listener can only be added
                // once the state exists; an earlier call throws and adds nothing.
                if (state == nullptr) throw CommonLang::InvalidOperationException("The skeleton is not initialised.");
                // Adapts the runtime's handler, which gets a track entry, to the script listener,
                // which gets only the index and the name; the entry itself never reaches the
                // script. Each call appends, so adding the same function twice makes it run twice
                // per completion.
                state->GetHandlers().complete.push_back(
                    [listener = std::move(listener)](TrackEntry& entry) { listener(entry.TrackIndex(), entry.AnimationName()); });
              },
              {"listener"});
  return b;
}

// The mask texture can be replaced by a script and uses the same type as the Texture class bound
// above. The clip rectangle is read-only.
ClassBinder<Engine::UIMask> EffectMaskBinder() {
  using Engine::UIMask;
  ClassBinder<UIMask> b("UIMask");
  b.Base(EngineBehaviourBinder())
      .Property("mainTexture", [](const UIMask& m) { return m.GetMainTexture(); },
                [](UIMask& m, std::shared_ptr<Assets::Texture> texture) { m.SetMainTexture(std::move(texture)); })
      .Property("rect", &UIMask::GetClipRect);
  return b;
}

}  // namespace

void RegisterEngineEffectLuaTypes(LuaTypeRegistry& registry) {
  registry.AddBinder("engine: skinned-mesh renderer", "", &EffectSkinnedMeshBinder);
  registry.AddBinder("engine: trail renderer", "", &EffectTrailBinder);
  registry.AddBinder("engine: particle system", "", &EffectParticleSystemBinder);
  registry.AddBinder("engine: light", "", &EffectLightBinder);
  // Uses Add instead of AddBinder because it needs the target itself: one binding is made and then
  // given a second name, so Texture and Texture2D are the same class to scripts and a change to
  // the binder shows under both.
  registry.Add("engine: texture", "", [](LuaTypeTarget& target) {
    target.Bind(EffectTextureBinder());
    target.Alias("Texture2D");
  });
  registry.AddBinder("engine: timeline director", "", &EffectDirectorBinder);
  registry.AddBinder("package: animation component", "", &EffectSkeletonBinder);
  registry.AddBinder("package: mask component", "", &EffectMaskBinder);
}

}  // namespace Platform::Lua
