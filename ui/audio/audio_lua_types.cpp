/*
 * Describes the audio manager and its sound records to the script registry and ties the script-set
 * handler to the life of the script state. RegisterAudioLuaTypes hands over the two binder
 * functions and the handler type, and installs a clear hook. That hook runs when the script
 * environment is replaced, so that SetSoundResHandler does not keep a function of the old state.
 */
#include "ui/audio/audio_lua_types.h"

#include <memory>
#include <string>
#include <utility>

#include "frame/lua_env_manager.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/audio/audio_manager.h"

namespace {

using Platform::Lua::ClassBinder;
using A = AudioManager;
using AudioLuaHandlerSig = std::shared_ptr<A::AudioInfo>(std::string);

// SetSoundResHandler is static and outlives a script state, so a script function left in it would
// be called into a state that is gone.
void AudioLuaForgetScriptHooks() {
  // ScriptOf tells a script function from a native one; a handler set from C++ gives null and
  // stays in place.
  if (Platform::Lua::Delegate<AudioLuaHandlerSig>::ScriptOf(A::SetSoundResHandler) != nullptr)
    A::SetSoundResHandler = nullptr;
}

// The default constructor is bound because the script's handler makes these records itself and
// fills in the fields before returning them.
ClassBinder<A::AudioInfo> AudioLuaInfoBinder() {
  using I = A::AudioInfo;
  ClassBinder<I> b("AudioInfo");
  b.Constructor<>()
      .Field("IsCache", &I::IsCache)
      .Field("IsLoops", &I::IsLoops)
      .Field("PlayInterval", &I::PlayInterval)
      .Field("resourcePath", &I::resourcePath);
  return b;
}

ClassBinder<A> AudioLuaManagerBinder() {
  ClassBinder<A> b("AudioManager");
  // Members given only a getter, such as Instance and the default volumes, are read-only to
  // scripts. SetAudioVolume is overloaded, so a lambda picks the version for a named sound; the
  // version for the overall volume is reached by assigning the AudioVolume property.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return A::Instance(); })
      .StaticProperty(
          "SetSoundResHandler", [] { return A::SetSoundResHandler; },
          [](A::HandlerSetSoundRes handler) { A::SetSoundResHandler = std::move(handler); })
      .StaticProperty("DefaultMusicVolume", [] { return A::DefaultMusicVolume(); })
      .StaticProperty("DefaultAudioVolume", [] { return A::DefaultAudioVolume(); })
      .Property(
          "MusicVolume", [](A& a) { return a.MusicVolume(); },
          [](A& a, float v) { a.SetMusicVolume(v); })
      .Property(
          "AudioVolume", [](A& a) { return a.AudioVolume(); },
          [](A& a, float v) { a.SetAudioVolume(v); })
      .Property(
          "SwitchAudio", [](const A& a) { return a.SwitchAudio(); },
          [](A& a, bool v) { a.SetSwitchAudio(v); })
      .Method("Play", &A::Play, {"name"})
      .Method("StopAudioPlay", &A::StopAudioPlay, {"name"})
      .Method("PauseAudioPlay", &A::PauseAudioPlay, {"name"})
      .Method("ResumeAudioPlay", &A::ResumeAudioPlay, {"name"})
      .Method("Pause", &A::Pause, {"name", "isClear"})
      .Method("SetAudioPlaySpeed", &A::SetAudioPlaySpeed, {"name", "speed"})
      .Method("SetAudioVolume",
              [](A& a, const std::string& name, float v) { a.SetAudioVolume(name, v); },
              {"name", "volume"})
      .Method("PlayLocalPath", &A::PlayLocalPath,
              {"instanceId", "localPath", "isLoop", "speed", "volume"})
      .Method("StopLocalAudioPlay", &A::StopLocalAudioPlay, {"instanceId"})
      .Method("PauseLocalAudioPlay", &A::PauseLocalAudioPlay, {"instanceId"})
      .Method("ResumeLocalAudioPlay", &A::ResumeLocalAudioPlay, {"instanceId"})
      .Method("SetLocalAudioPlaySpeed", &A::SetLocalAudioPlaySpeed, {"instanceId", "speed"})
      .Method("SetLocalAudioVolume", &A::SetLocalAudioVolume, {"instanceId", "volume"})
      .Method("StopAllPlayingLocalAudioSources", &A::StopAllPlayingLocalAudioSources)
      .Method("PauseBGM", &A::PauseBGM, {"isClear"})
      .Method("PlayBGM", &A::PlayBGM)
      .Method("PauseMusic", &A::PauseMusic, {"isClear"})
      .Method("PlayMusic", &A::PlayMusic)
      .Method("StopAllAudio", &A::StopAllAudio)
      .Method("StopAllAudioWhitoutBackGround", &A::StopAllAudioWhitoutBackGround);
  return b;
}

}  // namespace

void RegisterAudioLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static local makes the hook register once, however often this function is called.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&AudioLuaForgetScriptHooks);
  registry.AddBinder("Game.Manager.AudioManager", &AudioLuaManagerBinder);
  registry.AddBinder("Game.Manager.AudioManager::AudioInfo", &AudioLuaInfoBinder);
  registry.AddHook<A::HandlerSetSoundRes>("Game.Manager.AudioManager::HandlerSetSoundRes");
}
