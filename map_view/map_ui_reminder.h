#pragma once

// MapUIReminder: the reminder over a map object (the template
// "Prefabs/Map/Map_Reminder"). It scales from 0.65 at camera size 0.5 to
// 0.6 at 1.5 (clamped), floats at 1.5 × its height and 0.1 to the side.
// Given back, it is pooled while fewer than 30 wait, else destroyed.
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "map_view/map_ui_base.h"

class MapUIReminder : public MapUIBase {
 public:
  static constexpr const char* PrefabPath = "Prefabs/Map/Map_Reminder";
  static constexpr int32_t MaxCacheCount = 30;
  static constexpr float MaxScale = 0.65f;
  static constexpr float MinScale = 0.6f;
  static inline std::vector<Platform::Engine::Handle<MapUIReminder>> allUse;

  // Serves PrefabPath from code: a UI object "Map_Reminder" with a
  // reminder.
  static void RegisterTemplate();
  // A reminder under `parent`, counted in use; empty when none loads.
  static Platform::Engine::Handle<MapUIReminder> GetReminder(Platform::Engine::Transform* parent);
  // Recovers every reminder in use, the last first.
  static void ResetAllUse();

  void Recover() override;
  float ScaleUI() override;
  float Height() override { return height * changeHeightScale; }
  float Weight() override { return (weight + 0.1f) * changeWeightScale; }

  float changeHeightScale = 1.5f;
  float changeWeightScale = 1;

 protected:
  void Awake() override;
};
