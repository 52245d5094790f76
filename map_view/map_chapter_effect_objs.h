#pragma once

// MapChapterEffectObjs: the looped effects marking the effect cells of one
// area ("chapter") of a stage map view, pooled by key (choice type × 100 +
// effect type). They show only inside the view area and while the camera
// layer is at most ShowLayer.
//
// View sync runs in two steps: TaskDoSyncViewArea sorts the shown cells
// into two queues (any thread; it only reads the registry, under its
// lock), DoSyncViewArea applies them on the main thread.
//
// Threading: main thread except TaskDoSyncViewArea.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>

#include "base/containers/sync_message_queue.h"
#include "platform/engine/engine_object.h"

class ChapterEffectObj;
class MapBasicData;
class MapObject;
class MapViewData;
class ViewArea;

class MapChapterEffectObjs {
 public:
  using EffectHandle = Platform::Engine::Handle<ChapterEffectObj>;

  static constexpr const char* BasePath = "Prefabs/Effect/Stage_MapEffect";
  static constexpr const char* FormatName = "Stage_MapEffect_{0}_{1}";
  static constexpr int32_t ShowLayer = 2;
  static constexpr int32_t kEffectOrder = 319;
  static constexpr int32_t kShownLayer = 9;
  static constexpr int32_t kParkedLayer = 10;

  // REQUIRES: `mapObject` outlives this.
  explicit MapChapterEffectObjs(MapObject& mapObject) : mapObject(mapObject) {}

  // "Stage_MapEffect_{effectType}_{choiceType}".
  static std::string EffectName(int32_t effectType, int32_t choiceType);
  // Serves that effect from code (a looped particle effect) under BasePath.
  static void RegisterEffectTemplate(int32_t effectType, int32_t choiceType);

  // Clears, then shows the effect cells of area `chapterId` for
  // `choiceType` (none for 0). `choiceFinishTime` is not used.
  void SetCurrentChapter(int32_t chapterId, int32_t choiceType, int64_t choiceFinishTime);
  void ClearAllEffects();
  void TaskDoSyncViewArea(ViewArea& area);
  void DoSyncViewArea();
  void OnCameraLayerChanged(int32_t layer);

  ::MapViewData* ViewData() const;
  ::MapBasicData* BasicData() const;
  int32_t ChapterId() const noexcept { return chapterId; }
  int32_t ChoiceType() const noexcept { return choiceType; }
  // The effect shown on `cell`; empty when none.
  EffectHandle Shown(int32_t cell) const;
  size_t ShownCount() const;
  size_t IdleCount(int32_t key) const;

 private:
  // An idle effect of `key`, or a new one; empty when none plays.
  EffectHandle TakeEffect(int32_t key, int32_t effectType);

  MapObject& mapObject;
  int32_t chapterId = 0;
  int32_t choiceType = 0;
  std::map<int32_t, uint8_t> configEffectPoints;
  mutable std::mutex mShownLock;  // guards allChapterEffects
  std::map<int32_t, EffectHandle> allChapterEffects;
  std::map<int32_t, std::deque<EffectHandle>> allEffectCompPool;
  CommonLang::SyncMessageQueue<int32_t> inViewObjs;
  CommonLang::SyncMessageQueue<int32_t> outViewObjs;
};
