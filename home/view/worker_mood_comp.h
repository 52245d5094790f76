#pragma once

// WorkerMoodComp: the speech bubble above a production worker that shows
// the worker's mood as an emoji now and then, by chance: 1 hungry, 2 angry,
// 3 unhappy, 4 happy, 5 income (sprite only). When to show, for how long
// and how long to wait between tries are draws from the engine random
// bounded by the constant table's ranges (lower bound included, upper
// excluded). One delayed call at a time is pending; a mood change cancels
// it and starts over.
//
// Turning unhappy from another mood always shows for WokerUnHappyKeepTime;
// otherwise a passed chance check shows the emoji (unhappy and happy hide
// again after their show time, hungry and angry stay) and a failed one
// waits and tries again.
//
// The show time after a passed check is drawn from WokerChatKeepTime (the
// same reversed order as the chance and wait lists); a mood without one
// shows until the next change.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace CommonLang {
class Random;
}
namespace Platform::Engine {
class SpriteRenderer;
class Transform;
}  // namespace Platform::Engine

class HomeWorkUnitObj;

class WorkerMoodComp : public LifecycleComp {
 public:
  struct IntRange {
    int32_t Minimum = 0;
    int32_t Maximum = 0;
  };

  static constexpr const char* kObjectName = "UI_WorkerMoodBubble";
  static constexpr const char* kTemplatePath = "Prefabs/Map/UI_WorkerMoodBubble";
  static constexpr const char* kBgSprite = "UIAtlas/Home/Map/Home_Bubble_Bg_Emoji";
  static constexpr const char* kBgSprite1 = "UIAtlas/Home/Map/Home_Bubble_Img_Bubble1";
  static constexpr const char* kEmojiPrefix = "UIAtlas/ChatEmoji/";
  static constexpr int32_t kHungry = 1;
  static constexpr int32_t kAngry = 2;
  static constexpr int32_t kUnhappy = 3;
  static constexpr int32_t kHappy = 4;
  static constexpr int32_t kIncome = 5;

  // The emoji key of a mood type (empty: no emoji); set by the config layer.
  static inline std::function<std::string(int32_t moodType)> GetWorkerMoodPathKey;

  // The engine random the bubble draws from; null restores the built-in
  // one. Not owned.
  static void SetRandom(CommonLang::Random* random);
  static void SeedRandom(int32_t seed);

  // Builds the bubble object under `parent` (children "BG", "BG_1" and
  // "Mood" with sprite renderers) and sets it up for `unitObj`.
  static Platform::Engine::Handle<WorkerMoodComp> CreateWorkerMood(Platform::Engine::Transform* parent,
                                                                   const std::string& layer, int32_t order,
                                                                   int32_t transLayer, HomeWorkUnitObj* unitObj);

  void InitData();
  void ChangeLayer(int32_t layer);
  void ResetOrder(const std::string& layer, int32_t order);
  void ChangeVisible(bool visible);
  void ChangeForce(int32_t /*force*/) {}
  void SetMoodShow(int32_t moodType);
  void StopCheckTween();
  void ShowHangry();
  void ShowAngry();
  void ShowUnhappy();
  void ShowHappy();
  void RefreshShow() {}
  void Hide();
  void Show_Check();
  void SetMoodSprite(int32_t moodType);
  void Show_WithTime();
  void SetHomeUnitObj(HomeWorkUnitObj* unitObj);
  void Wiat_WithTime();
  void CheckShowMood_Incomd();
  void WaitShowIncome(float waitTime);
  void ShowIncomeMood();
  void StopMood_Income();
  void RemoveMood() { StopCheckTween(); }

  int32_t CurMoodType() const noexcept { return curMoodType; }
  int32_t CheckShowStatus() const noexcept { return checkShowStatus; }
  float CurShowTime() const noexcept { return curShowTime; }
  bool HasPendingCall() const;
  bool IsShown() const;
  Platform::Engine::SpriteRenderer* MoodSprite() const;
  Platform::Engine::SpriteRenderer* MoodBGSprite() const;

  Platform::Engine::Vector2 moodBgSize{1.2f, 1.0f};

 protected:
  void OnRemoved() override;

 private:
  // Runs `action` after `seconds` (at once for 0 or less) as the one
  // pending call.
  void After(float seconds, std::function<void()> action);
  void ShowBubble();
  void RunMoodShow();
  void ShowMood(int32_t mood);
  static int32_t Draw(int32_t minValue, int32_t maxValue);

  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> moodBGSprite;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> moodBGSprite_1;
  Platform::Engine::Handle<Platform::Engine::SpriteRenderer> moodSprite;
  int32_t curMoodType = 0;
  Platform::Engine::TweenHandle tween_check;
  bool show_Check = false;
  int32_t checkNum_Min = 1;
  int32_t moodCount = 4;
  std::map<int32_t, IntRange> checkShowPer;
  std::map<int32_t, IntRange> checkShowWaitTime;
  std::map<int32_t, IntRange> checkShowTime;
  int32_t showTime_MoodToUnHappy = 0;
  float curShowTime = 0;
  bool moodToUnHappy = false;
  int32_t checkShowStatus = 0;
  IntRange incomeShowPre;
  IntRange incomeWaitTime;
  int32_t incomeShowTime = 0;
  Platform::Engine::Handle<HomeWorkUnitObj> homeUnitObj;
  // Tells a late delayed call from the pending one.
  uint64_t callGeneration = 0;
};
