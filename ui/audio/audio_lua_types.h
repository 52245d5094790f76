#pragma once

// What scripts reach of the sound: Game.Manager.AudioManager (its
// instance, volumes, switch, named and instance sounds, bulk stops and the
// SetSoundResHandler hook), its AudioInfo records (made and filled by the
// hook), and the hook type Game.Manager.AudioManager::HandlerSetSoundRes.
// A handler from a script state is dropped when the state is replaced.

namespace Platform::Lua {
class LuaTypeRegistry;
}

// REQUIRES: the engine's types are registered (RegisterEngineLuaTypes).
void RegisterAudioLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
