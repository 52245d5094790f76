#pragma once

// PrayerAltarRenderer: gives scripts the LuaScript of the prayer-altar
// renderer's object. The form manager adds it to that object once the
// config tables have loaded; the latest one made is the instance.
//
// Threading: main thread only.

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class LuaScript;

class PrayerAltarRenderer : public Platform::Engine::Behaviour {
 public:
  static inline Platform::Engine::Handle<PrayerAltarRenderer> instance;

  Platform::Engine::Handle<LuaScript> luaScript;

  LuaScript* GetLuaScript() const { return luaScript.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
};
