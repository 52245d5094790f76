/*
 * Owns a map's touch handler and polls it from Update, unless the map is in the background, no
 * handler has been set or an earlier step threw. The error flag links the methods: Update raises
 * it, Set and ToBackGround lower it.
 */
#include "map_view/map_finger_touch_comp.h"

#include <exception>

#include <string>
#include "game_utils/fun.h"
#include "map_view/map_touch_finger.h"
#include "platform/engine/component_registry.h"

void MapFingerTouchComp::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapFingerTouchComp, Platform::Engine::Behaviour>(
      "MapFingerTouchComp", "Game.Map.MapFingerTouchComp");
}

// Defined here, where MapTouchFinger is a complete type, because the unique_ptr member cannot
// delete a type that is only forward declared.
MapFingerTouchComp::MapFingerTouchComp() = default;
MapFingerTouchComp::~MapFingerTouchComp() = default;

void MapFingerTouchComp::Set(IMapFingerTouch* fingerTouch, BasicLayer* basicLayer,
                             const MapObjectConfigParam& configParam, bool canLongPress) {
  if (touchFinger == nullptr) touchFinger = std::make_unique<MapTouchFinger>();
  touchFinger->Set(fingerTouch, basicLayer, configParam, canLongPress);
  // Entering the map again gives touch another chance, from no touch: one
  // a throwing step cut off must not end as a click.
  if (isError) touchFinger->ClearTouch();
  isError = false;
}

void MapFingerTouchComp::ToBackGround() {
  isError = false;
  if (touchFinger != nullptr) touchFinger->ToBackGround();
}

void MapFingerTouchComp::Update() {
  if (isError || touchFinger == nullptr || IsBackGround) return;
  try {
    touchFinger->PollFrame();
  } catch (const std::exception& e) {
    // Stops the polling, so a failure that would repeat is logged once and not every frame.
    isError = true;
    Fun::LogErr(std::string("MapFingerTouchComp.Update: ") + e.what());
  } catch (...) {
    isError = true;
    Fun::LogErr("MapFingerTouchComp.Update: unknown exception");
  }
}
