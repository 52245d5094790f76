#pragma once

// MapUITextBubble: the text bubble over a map object (the template
// "Prefabs/Map/UITextBubble"). It scales from 0.5 at camera size 1.5 to
// 0.2 at 2.2 (unclamped between), floats at 0.55 × its height, and shows
// only while the camera layer is at most its visibleLayer. Given back, it
// is pooled while fewer than 30 wait, else destroyed.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "map_view/map_ui_base.h"

class LangText;

class MapUITextBubble : public MapUIBase {
 public:
  static constexpr const char* PrefabPath = "Prefabs/Map/UITextBubble";
  static constexpr int32_t MaxCacheCount = 30;
  static constexpr float MaxScale = 0.5f;
  static constexpr float MinScale = 0.2f;
  static inline std::vector<Platform::Engine::Handle<MapUITextBubble>> allUse;

  // Serves PrefabPath from code: a UI object "UITextBubble" with a bubble
  // and a child label "Text".
  static void RegisterTemplate();
  static Platform::Engine::Handle<MapUITextBubble> GetBubble(Platform::Engine::Transform* parent);
  static void ResetAllUse();
  // Each bubble in use is active iff layer <= its visibleLayer.
  static void OnCameraLayerChanged(int32_t layer);

  // Below 1 `textId` shows `text`; otherwise the language text of textId.
  void SetText(int32_t textId, const std::string& text);
  void Recover() override;
  float ScaleUI() override { return RangeScale(CameraSize()); }
  float Height() override { return height * 0.55f; }

  Platform::Engine::Handle<LangText> langText;

 protected:
  void Awake() override;

 private:
  static float CameraSize();
};
