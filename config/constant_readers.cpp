/*
 * Turns the raw integers, texts and lists of a loaded constant record into the values its readers
 * work with, and keeps no state of its own. Scalar fields are converted directly, while a list is
 * checked for null and for length before an element is read. Lookups by position log an error when
 * the element is missing; lookups by ID stay silent and give null or a default. Fallbacks that go
 * through the shared int helper are in the raw unit of the field, because the caller still divides
 * the result.
 */
#include "config/constant_readers.h"

#include <string>

#include "base/lang/list.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "platform/engine/engine_log.h"

namespace {

using CrIdList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<IdNumStruct>>>;

// Element `index` of an int list; `fallback` and one error line when the
// data file leaves it out.
int32_t CrIntAt(const CommonLang::Ref<CommonLang::List<int32_t>>& list, int32_t index, int32_t fallback,
                const char* field) {
  // A null list, a negative index and an index past the end take the same path: index 3 on a list
  // of three logs the error and gives the fallback.
  if (list != nullptr && index >= 0 && index < list->Count()) return (*list)[index];
  Platform::Engine::EngineLog::Error(std::string("Constant.") + field + " has no element " + std::to_string(index));
  return fallback;
}

}  // namespace

float ConstantReaders::DefaultMusicVolume(const ConstantConfig& constant) noexcept {
  return static_cast<float>(constant.BackgroundVolume) / 100.0f;
}

float ConstantReaders::DefaultAudioVolume(const ConstantConfig& constant) noexcept {
  return static_cast<float>(constant.SoundVolume) / 100.0f;
}

float ConstantReaders::BattleTimeScale(const ConstantConfig& constant, int32_t speedIndex) {
  // The fallback is 100 rather than 1 because the division follows: a missing step gives 1.0, a
  // stored 150 gives 1.5.
  return static_cast<float>(CrIntAt(constant.BattleSpeedValue, speedIndex, 100, "BattleSpeedValue")) / 100.0f;
}

float ConstantReaders::PauseTimeScale(const ConstantConfig& constant) { return BattleTimeScale(constant, 2); }

float ConstantReaders::RoleModelTimeScale(const ConstantConfig& constant) {
  // Fallback and divisor are both 120, so a missing first element gives exactly 1.0. Change them
  // together.
  return static_cast<float>(CrIntAt(constant.BattleSpeedValue, 0, 120, "BattleSpeedValue")) / 120.0f;
}

// Adding 999 before the whole division rounds up: 1 and 1000 both show 1, 1001 shows 2. Zero and
// negative times show 0.
int32_t ConstantReaders::SkipCountdownSeconds(int32_t remainingMilliseconds) noexcept {
  if (remainingMilliseconds <= 0) return 0;
  // In 64 bits: rounding up near INT32_MAX must not wrap.
  return static_cast<int32_t>((static_cast<int64_t>(remainingMilliseconds) + 999) / 1000);
}

int32_t ConstantReaders::MagicLampCoolTime(const ConstantConfig& constant) {
  return CrIntAt(constant.MagicLampSkillInterval, 0, 0, "MagicLampSkillInterval");
}

float ConstantReaders::RewardToBagScale(const ConstantConfig& constant) noexcept {
  return static_cast<float>(constant.RewardToBagScaleTime) / 10000.0f;
}

float ConstantReaders::RewardToBagScaleSeconds(const ConstantConfig& constant) noexcept {
  return Seconds(constant.RewardToBagStartScale);
}

// Returns a shared reference to the list's own record, not a copy. Null elements are skipped, and
// the earliest of duplicate IDs wins.
CommonLang::Ref<IdNumStruct> ConstantReaders::FindById(const CrIdList& list, int32_t id) {
  if (list == nullptr) return nullptr;
  for (const auto& item : *list) {
    if (item != nullptr && item->ID == id) return item;
  }
  return nullptr;
}

CommonLang::Str ConstantReaders::StrById(const CrIdList& list, int32_t id) {
  const auto item = FindById(list, id);
  // Null can mean that no element has the ID or that the element found has a null text.
  return item != nullptr ? item->Str : CommonLang::Str();
}

CommonLang::Str ConstantReaders::LastStrById(const CrIdList& list, int32_t id) {
  if (list == nullptr) return {};
  // Walking from the end makes the later duplicate win: for IDs 4, 7, 4 the third element answers
  // for 4.
  for (int32_t i = list->Count() - 1; i >= 0; --i) {
    const auto& item = (*list)[i];
    if (item != nullptr && item->ID == id) return item->Str;
  }
  return {};
}

CommonLang::Str ConstantReaders::HeroStarPath(const ConstantConfig& constant, int32_t starCount) {
  const auto& list = constant.HeroStarRes;
  if (list != nullptr) {
    // The scan stops at the first fit from the end, so the nearest lower star count is found only
    // if IDs ascend. With 1, 3, 5 a count of 4 gives the text of 3, and a count of 0 falls through
    // to the default path.
    for (int32_t i = list->Count() - 1; i >= 0; --i) {
      const auto& item = (*list)[i];
      if (item != nullptr && item->ID <= starCount) return item->Str;
    }
  }
  return CommonLang::Str(kDefaultStarPath);
}

float ConstantReaders::ItemSizeScale(const ConstantConfig& constant, int32_t sizeType) {
  const auto item = FindById(constant.ItemSizeType, sizeType);
  return item != nullptr ? static_cast<float>(item->Pro) / 100.0f : 1.0f;
}

float ConstantReaders::WaveLetterDelaySeconds(const ConstantConfig& constant, int32_t index) noexcept {
  // Working in double keeps index + 1 from overflowing. With an interval of 50, index 0 gives 0.05
  // seconds and index 3 gives 0.2.
  return static_cast<float>((static_cast<double>(index) + 1.0) * constant.WaveEffectIntervalTime / 1000.0);
}

std::pair<float, float> ConstantReaders::ViewLayerZoomRange(const ConstantConfig& constant, int32_t layer,
                                                            float zoomFactor) {
  const auto& list = constant.InfiniteScaleLayer;
  // A null element counts as missing too, and both ends of the range then equal the factor.
  if (list == nullptr || layer < 0 || layer >= list->Count() || (*list)[layer] == nullptr) {
    Platform::Engine::EngineLog::Error("Constant.InfiniteScaleLayer has no element " + std::to_string(layer));
    return {zoomFactor, zoomFactor};
  }
  const RangeDataStruct& range = *(*list)[layer];
  // A minimum of 5000 with a factor of 2 gives 1.0.
  return {static_cast<float>(range.Minimum) / 10000.0f * zoomFactor,
          static_cast<float>(range.Maximum) / 10000.0f * zoomFactor};
}

float ConstantReaders::HomeBuildingScale(const CommonLang::Ref<ConstantConfig>& constant) noexcept {
  if (constant == nullptr) return 0.1f;
  return static_cast<float>(constant->HomeResSizeScale) / 10000.0f;
}

float ConstantReaders::StatueAttackSeconds(const ConstantConfig& constant, float animationSeconds) noexcept {
  // The field is a per cent value: 80 turns a 2 second animation into 1.6 seconds.
  return animationSeconds * static_cast<float>(constant.HomeStatueShowActionSpeed) / 100.0f;
}

float ConstantReaders::LeisureWorkerMoveSpeed(const ConstantConfig& constant, float blockFactor) noexcept {
  // Guards the division below, which would otherwise give infinity or NaN.
  if (blockFactor == 0.0f) return 0.0f;
  return static_cast<float>(constant.LeisureWorkerMoveSpd) / blockFactor * 2.0f;
}

float ConstantReaders::WorkerJobMoveSpeed(const ConstantConfig& constant) noexcept {
  return static_cast<float>(constant.MapHeroMoveSpeed) / 1000.0f;
}

std::map<int32_t, ConstantReaders::WorkerMood> ConstantReaders::WorkerMoodRanges(const ConstantConfig& constant) {
  std::map<int32_t, WorkerMood> levels;
  const auto& chance = constant.WokerChatPer;
  if (chance == nullptr) return levels;
  const auto& times = constant.WokerChatTime;
  const int32_t count = chance->Count();
  // A short or absent time list is logged once for the whole call, and the map is still built with
  // every level.
  if (times == nullptr || times->Count() < count)
    Platform::Engine::EngineLog::Error("Constant.WokerChatTime is shorter than WokerChatPer");
  for (int32_t i = 0; i < count; ++i) {
    CommonLang::Ref<RangeDataStruct> time = times != nullptr && i < times->Count() ? (*times)[i] : nullptr;
    // Levels run against the list order: of three elements, index 0 becomes level 3 and index 2
    // becomes level 1, so the keys are 1 to count.
    levels[count - i] = WorkerMood{(*chance)[i], std::move(time)};
  }
  return levels;
}

bool ConstantReaders::IsMergeShownWorkerLevel(const ConstantConfig& constant, int32_t level) noexcept {
  // The top level is left out: with a maximum of 10, levels 1 to 9 pass.
  return level >= 1 && level < constant.HomeWorkerMaxLv;
}

bool ConstantReaders::CanOneKeyCompose(const ConstantConfig& constant, int32_t playerLevel, bool localHome) noexcept {
  return localHome || playerLevel >= constant.OneKeyBuildingLimitLv;
}

CommonLang::Str ConstantReaders::FriendChannelKey(const ConstantConfig& constant) {
  const auto& list = constant.ChannelDataType;
  if (list == nullptr || list->Count() <= 3 || (*list)[3] == nullptr) {
    Platform::Engine::EngineLog::Error("Constant.ChannelDataType has no element 3");
    return {};
  }
  return (*list)[3]->Str;
}

bool ConstantReaders::AcceptsTypedCharacter(const ConstantConfig& constant, int32_t countedLength,
                                            int32_t addedLength) noexcept {
  // The sum is taken in 64 bits so it cannot wrap, and the limit itself is allowed: at a limit of
  // 100, 99 + 1 passes and 99 + 2 does not.
  return static_cast<int64_t>(countedLength) + addedLength <= constant.MessageMaxCharacters;
}

int64_t ConstantReaders::MailOutSaveTime(const ConstantConfig& constant, int64_t receiveMilliseconds) noexcept {
  // In 64 bits: a lifetime in seconds times 1000 passes the int range for
  // lifetimes over 24 days.
  return receiveMilliseconds + static_cast<int64_t>(constant.MailReserveTime) * 1000;
}

bool ConstantReaders::IsMailExpired(const ConstantConfig& constant, int64_t receiveMilliseconds,
                                    int64_t serverMilliseconds) noexcept {
  return serverMilliseconds > MailOutSaveTime(constant, receiveMilliseconds);
}
