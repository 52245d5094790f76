/*
 * Runs a worker's mood bubble as a small state machine driven by one delayed call. SetMoodShow
 * stores the mood and starts a round; RunMoodShow picks the mood's show method, which draws a show
 * time, makes the chance check and then, through After, schedules either the end of the show or
 * the next try. checkShowStatus holds the state: 0 after a failed check or an ended show, 1 after
 * a passed check, 2 while an income emoji is awaited or shown. InitData must fill the ranges
 * before the first round, as CreateWorkerMood does.
 */
#include "home/view/worker_mood_comp.h"

#include <utility>

#include "base/math/random.h"
#include "config/config_main.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "home/view/home_work_unit_obj.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;

namespace {

CommonLang::Random* gRandom = nullptr;

CommonLang::Random& OwnRandom() {
  static CommonLang::Random random;
  return random;
}

CommonLang::Random& MoodRandom() { return gRandom != nullptr ? *gRandom : OwnRandom(); }

WorkerMoodComp::IntRange ToRange(const CommonLang::Ref<RangeDataStruct>& range) {
  if (range == nullptr) return {};
  return {range->Minimum, range->Maximum};
}

void SetLayerDeep(Platform::Engine::Transform& trans, int32_t layer) {
  trans.GetSceneObject().SetLayer(layer);
  for (int32_t i = 0; i < trans.ChildCount(); ++i) {
    if (auto child = trans.GetChild(i)) SetLayerDeep(*child, layer);
  }
}

}  // namespace

void WorkerMoodComp::SetRandom(CommonLang::Random* random) { gRandom = random; }

void WorkerMoodComp::SeedRandom(int32_t seed) { OwnRandom() = CommonLang::Random(seed); }

int32_t WorkerMoodComp::Draw(int32_t minValue, int32_t maxValue) {
  // An empty or reversed range gives its lower bound without a draw.
  if (maxValue <= minValue) return minValue;
  return MoodRandom().Next(minValue, maxValue);
}

Handle<WorkerMoodComp> WorkerMoodComp::CreateWorkerMood(Platform::Engine::Transform* parent, const std::string& layer,
                                                        int32_t order, int32_t transLayer, HomeWorkUnitObj* unitObj) {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  if (runtime == nullptr) return {};
  auto object = runtime->CreateObject(kObjectName, parent);
  auto makeSprite = [&](const char* name) {
    auto child = runtime->CreateObject(name, &object->GetTransform());
    return child->AddComponent<SpriteRenderer>();
  };
  auto bg = makeSprite("BG");
  auto bg1 = makeSprite("BG_1");
  auto mood = makeSprite("Mood");
  auto comp = object->AddComponent<WorkerMoodComp>();
  comp->moodBGSprite = bg;
  comp->moodBGSprite_1 = bg1;
  comp->moodSprite = mood;
  bg->SetSprite(kBgSprite);
  bg1->SetSprite(kBgSprite1);
  comp->InitData();
  comp->homeUnitObj = Platform::Engine::HandleOf(unitObj);
  // Runs after the three sprites exist, since it walks the children; homeUnitObj is set before
  // ChangeVisible so the unit is told as well.
  comp->ChangeLayer(transLayer);
  comp->ResetOrder(layer, order);
  comp->ChangeVisible(true);
  return comp;
}

void WorkerMoodComp::InitData() {
  checkShowPer.clear();
  checkShowWaitTime.clear();
  checkShowTime.clear();
  const ConstantConfig* constant = ConfigMain::constant.get();
  if (constant == nullptr) return;
  const auto& per = constant->WokerChatPer;
  const auto& wait = constant->WokerChatTime;
  const auto& keep = constant->WokerChatKeepTime;
  const int32_t n = per != nullptr ? per->Count() : 0;
  moodCount = n;
  for (int32_t i = 0; i < n; ++i) {
    // The first entry belongs to the highest mood number.
    checkShowPer[n - i] = ToRange((*per)[i]);
    // Shorter lists leave moods without an entry. With n = 4 the first entry goes to mood 4; three
    // wait entries cover moods 4, 3 and 2, and mood 1 gets none.
    if (wait != nullptr && i < wait->Count()) checkShowWaitTime[n - i] = ToRange((*wait)[i]);
    if (keep != nullptr && i < keep->Count()) checkShowTime[n - i] = ToRange((*keep)[i]);
  }
  incomeShowPre = ToRange(constant->WokerStageChatPer);
  incomeWaitTime = ToRange(constant->WokerStageRndTime);
  incomeShowTime = constant->WokerStageKeepTime;
  showTime_MoodToUnHappy = constant->WokerUnHappyKeepTime;
}

void WorkerMoodComp::ChangeLayer(int32_t layer) { SetLayerDeep(GetTransform(), layer); }

void WorkerMoodComp::ResetOrder(const std::string& layer, int32_t order) {
  if (SpriteRenderer* sprite = moodSprite.Get()) {
    sprite->SetSortingLayerName(layer);
    sprite->SetSortingOrder(order);
  }
}

// Hides by scale 0 rather than by deactivating, and IsShown reads that scale back. The unit is
// told too, which Hide does not do.
void WorkerMoodComp::ChangeVisible(bool visible) {
  if (HomeWorkUnitObj* unit = homeUnitObj.Get()) unit->ChangeVisible(visible);
  const float s = visible ? 1.0f : 0.0f;
  GetTransform().SetLocalScale({s, s, s});
}

void WorkerMoodComp::Hide() { GetTransform().SetLocalScale({0, 0, 0}); }

bool WorkerMoodComp::IsShown() const { return GetTransform().GetLocalScale().x != 0; }

SpriteRenderer* WorkerMoodComp::MoodSprite() const { return moodSprite.Get(); }
SpriteRenderer* WorkerMoodComp::MoodBGSprite() const { return moodBGSprite.Get(); }

void WorkerMoodComp::ShowBubble() { ChangeVisible(true); }

void WorkerMoodComp::SetHomeUnitObj(HomeWorkUnitObj* unitObj) { homeUnitObj = Platform::Engine::HandleOf(unitObj); }

bool WorkerMoodComp::HasPendingCall() const { return tween_check != nullptr && tween_check->IsActive(); }

void WorkerMoodComp::StopCheckTween() {
  // Raised even with nothing pending, so a callback made under an earlier number is recognised as
  // stale in After.
  ++callGeneration;
  if (tween_check != nullptr && tween_check->IsActive()) tween_check->Kill();
  tween_check = nullptr;
}

void WorkerMoodComp::After(float seconds, std::function<void()> action) {
  StopCheckTween();
  const uint64_t generation = callGeneration;
  if (seconds <= 0) {
    // Runs before After returns, so callers must have their state in place before they call.
    action();
    return;
  }
  auto clock = std::make_shared<float>(0.0f);
  tween_check = Platform::Engine::Tweens::To([clock] { return *clock; }, [clock](float v) { *clock = v; }, 1.0f,
                                             seconds);
  tween_check->SetEase(Platform::Engine::Ease::Linear);
  tween_check->SetTarget(Platform::Engine::HandleOf(static_cast<Platform::Engine::EngineObject*>(this)));
  Handle<WorkerMoodComp> self = Platform::Engine::HandleOf(this);
  tween_check->OnComplete([self, generation, action = std::move(action)] {
    WorkerMoodComp* comp = self.Get();
    if (comp == nullptr || comp->IsDestroy() || comp->callGeneration != generation) return;
    // Cleared before the action, because the action may schedule the next call; clearing
    // afterwards would drop that new tween.
    comp->tween_check = nullptr;
    action();
  });
}

void WorkerMoodComp::SetMoodShow(int32_t moodType) {
  // Must be read before curMoodType changes: 4 to 3 sets the flag, 3 to 3 clears it.
  moodToUnHappy = curMoodType != kUnhappy && moodType == kUnhappy;
  curMoodType = moodType;
  StopCheckTween();
  RunMoodShow();
}

void WorkerMoodComp::RunMoodShow() {
  switch (curMoodType) {
    case kHungry:
      ShowHangry();
      break;
    case kAngry:
      ShowAngry();
      break;
    case kUnhappy:
      ShowUnhappy();
      break;
    case kHappy:
      ShowHappy();
      break;
    // Other values start nothing; SetMoodShow has already cancelled the earlier call, and the
    // bubble stays as it was.
    default:
      break;
  }
}

void WorkerMoodComp::ShowMood(int32_t mood) {
  if (curMoodType != mood) return;
  auto keep = checkShowTime.find(mood);
  if (keep == checkShowTime.end()) {
    // -1 stands for no time limit; Show_WithTime then schedules no end.
    curShowTime = -1;
  } else {
    // Drawn before Show_Check, which hands over to Show_WithTime and so needs it ready. A draw of
    // 4200 ms gives 4.2 seconds.
    curShowTime = static_cast<float>(Draw(keep->second.Minimum, keep->second.Maximum)) / 1000.0f;
  }
  Show_Check();
  if (show_Check) SetMoodSprite(curMoodType);
}

void WorkerMoodComp::ShowHangry() { ShowMood(kHungry); }
void WorkerMoodComp::ShowAngry() { ShowMood(kAngry); }
void WorkerMoodComp::ShowHappy() { ShowMood(kHappy); }

void WorkerMoodComp::ShowUnhappy() {
  if (curMoodType != kUnhappy) return;
  if (!moodToUnHappy) {
    ShowMood(kUnhappy);
    return;
  }
  ShowBubble();
  SetMoodSprite(kUnhappy);
  // Used up here, so the next round for unhappy goes through the chance check.
  moodToUnHappy = false;
  curShowTime = static_cast<float>(showTime_MoodToUnHappy) / 1000.0f;
  Show_WithTime();
}

void WorkerMoodComp::Show_Check() {
  const IntRange per = checkShowPer.count(curMoodType) != 0 ? checkShowPer[curMoodType] : IntRange{};
  const int32_t draw = Draw(checkNum_Min, per.Maximum);
  // With a range of 30 to 101 the draw is 1 to 100 and 1 to 29 pass, 29 in 100. Without a range
  // the draw is 1 against 0, so the check fails.
  show_Check = draw < per.Minimum;
  if (show_Check) {
    checkShowStatus = 1;
    ShowBubble();
    Show_WithTime();
  } else {
    checkShowStatus = 0;
    ChangeVisible(false);
    Wiat_WithTime();
  }
}

void WorkerMoodComp::SetMoodSprite(int32_t moodType) {
  const std::string key = GetWorkerMoodPathKey ? GetWorkerMoodPathKey(moodType) : std::string();
  if (key.empty()) {
    ChangeVisible(false);
    return;
  }
  if (SpriteRenderer* sprite = moodSprite.Get()) sprite->SetSprite(kEmojiPrefix + key);
}

void WorkerMoodComp::Show_WithTime() {
  if (curShowTime == -1) return;
  // Hungry and angry match neither branch, so they stay shown with nothing scheduled. Capturing
  // this works because After checks its handle before running a delayed action.
  After(curShowTime, [this] {
    if (checkShowStatus == 2) {
      CheckShowMood_Incomd();
    } else if (curMoodType == kUnhappy || curMoodType == kHappy) {
      checkShowStatus = 0;
      ChangeVisible(false);
      Wiat_WithTime();
    }
  });
}

void WorkerMoodComp::Wiat_WithTime() {
  const IntRange wait = checkShowWaitTime.count(curMoodType) != 0 ? checkShowWaitTime[curMoodType] : IntRange{};
  const int32_t ms = Draw(wait.Minimum, wait.Maximum);
  After(static_cast<float>(ms) / 1000.0f, [this] { RunMoodShow(); });
}

void WorkerMoodComp::CheckShowMood_Incomd() {
  if (curMoodType == kHungry || curMoodType == kAngry) return;
  // A mood emoji being shown is not interrupted by income; hungry and angry rule it out
  // altogether.
  if ((curMoodType == kUnhappy || curMoodType == kHappy) && checkShowStatus == 1) return;
  const int32_t draw = Draw(1, incomeShowPre.Maximum);
  // Here a draw equal to the minimum passes: with 20 to 101, draws 1 to 20 of 1 to 100 go on.
  if (incomeShowPre.Minimum < draw) return;
  StopCheckTween();
  // Set before the wait, because a wait of 0 runs ShowIncomeMood at once and that returns unless
  // the status is 2.
  checkShowStatus = 2;
  WaitShowIncome(static_cast<float>(Draw(incomeWaitTime.Minimum, incomeWaitTime.Maximum)) / 1000.0f);
}

void WorkerMoodComp::WaitShowIncome(float waitTime) {
  After(waitTime, [this] { ShowIncomeMood(); });
}

void WorkerMoodComp::ShowIncomeMood() {
  if (checkShowStatus != 2) return;
  curShowTime = static_cast<float>(incomeShowTime) / 1000.0f;
  ShowBubble();
  SetMoodSprite(kIncome);
  Show_WithTime();
}

void WorkerMoodComp::StopMood_Income() {
  if (checkShowStatus != 2) return;
  checkShowStatus = 0;
  // The same mood is passed again, so moodToUnHappy comes out false and unhappy returns through
  // the chance check.
  SetMoodShow(curMoodType);
}

void WorkerMoodComp::OnRemoved() {
  StopCheckTween();
  homeUnitObj = {};
  LifecycleComp::OnRemoved();
}
