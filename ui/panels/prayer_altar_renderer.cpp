/*
 * Publishes the object's script on Awake and withdraws it on destroy.
 */
#include "ui/panels/prayer_altar_renderer.h"

#include "frame/lua_script.h"
#include "platform/engine/scene_object.h"

void PrayerAltarRenderer::Awake() {
  instance = Platform::Engine::HandleOf(this);
  luaScript = GetSceneObject().GetComponent<LuaScript>();
}

void PrayerAltarRenderer::OnDestroy() {
  // A newer instance's registration survives this one's end.
  if (instance.Get() == this) instance = nullptr;
  luaScript = nullptr;
}
