#pragma once

// ConstantReaders: the Constant table's values in the units native readers
// take them. The data file stores times in milliseconds, volumes and speed
// steps in per cent, scales and zoom ranges in ten-thousandths; these turn
// them into seconds, fractions and scales once, here, so no reader divides
// by the wrong power of ten.
//
// Readers that index a list check its length: a list that is absent or too
// short gives the documented fallback and one error line in the engine log,
// never an out-of-range fault.
//
// Threading: any thread; the record is read-only once loaded.

#include <cstdint>
#include <map>
#include <utility>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

struct ConstantConfig;
struct IdNumStruct;
struct RangeDataStruct;

class ConstantReaders {
 public:
  ConstantReaders() = delete;

  // A millisecond count in seconds.
  static float Seconds(int32_t milliseconds) noexcept { return static_cast<float>(milliseconds) / 1000.0f; }

  // ---- Sound: default volumes 0 to 1.
  static float DefaultMusicVolume(const ConstantConfig& constant) noexcept;
  static float DefaultAudioVolume(const ConstantConfig& constant) noexcept;

  // ---- Battle.
  // The battle time scale of a speed step (BattleSpeedValue, per cent); 1
  // when the list has no such step.
  static float BattleTimeScale(const ConstantConfig& constant, int32_t speedIndex);
  // The scale the pause handler applies first: step 2.
  static float PauseTimeScale(const ConstantConfig& constant);
  // The play speed of hero models shown in panels: step 0 / 120.
  static float RoleModelTimeScale(const ConstantConfig& constant);
  // Whole seconds a skip button shows for `remainingMilliseconds`, rounded
  // up.
  static int32_t SkipCountdownSeconds(int32_t remainingMilliseconds) noexcept;
  // The lamp skill display's starting and full cool time
  // (MagicLampSkillInterval's first element); 0 when the list is empty.
  static int32_t MagicLampCoolTime(const ConstantConfig& constant);

  // ---- Flying rewards. The two scale fields carry each other's meaning in
  // the data file: RewardToBagScaleTime is the scale, RewardToBagStartScale
  // the time.
  static float RewardToBagScale(const ConstantConfig& constant) noexcept;
  static float RewardToBagScaleSeconds(const ConstantConfig& constant) noexcept;
  // The `Str` of the first element whose `ID` is `id`; null when none.
  static CommonLang::Str StrById(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<IdNumStruct>>>& list,
                                 int32_t id);
  // The `Str` of the last element whose `ID` is `id` (the building-area
  // click sounds); null when none.
  static CommonLang::Str LastStrById(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<IdNumStruct>>>& list,
                                     int32_t id);
  // The first element whose `ID` is `id`; null when none.
  static CommonLang::Ref<IdNumStruct> FindById(
      const CommonLang::Ref<CommonLang::List<CommonLang::Ref<IdNumStruct>>>& list, int32_t id);
  // The sprite path of a star count: HeroStarRes scanned from the last
  // element down, the first whose `ID` is at most `starCount`; the yellow
  // star when none matches.
  static CommonLang::Str HeroStarPath(const ConstantConfig& constant, int32_t starCount);
  static constexpr const char* kDefaultStarPath = "UIAtlas/CommonUI/Common_Img_YellowStar";
  // An item size type's scale (its `Pro`, per cent); 1 when the type is not
  // listed.
  static float ItemSizeScale(const ConstantConfig& constant, int32_t sizeType);

  // ---- Text effects: letter `index` (from 0) of a wave text starts after
  // (index + 1) intervals.
  static float WaveLetterDelaySeconds(const ConstantConfig& constant, int32_t index) noexcept;

  // ---- Maps.
  // The zoom range of view layer `layer` (InfiniteScaleLayer,
  // ten-thousandths) times `zoomFactor`; (1, 1) times the factor when the
  // layer is not listed.
  static std::pair<float, float> ViewLayerZoomRange(const ConstantConfig& constant, int32_t layer, float zoomFactor);
  // The scale of home building views; 0.1 while the record is not loaded.
  static float HomeBuildingScale(const CommonLang::Ref<ConstantConfig>& constant) noexcept;
  // The statue's "Attack" action lasts this share of the animation.
  static float StatueAttackSeconds(const ConstantConfig& constant, float animationSeconds) noexcept;
  // The move speed of home workers on their orders: divided by the home
  // block factor and doubled. 0 for a factor of 0.
  static float LeisureWorkerMoveSpeed(const ConstantConfig& constant, float blockFactor) noexcept;
  // A worker's move speed on its job path (MapHeroMoveSpeed, thousandths).
  static float WorkerJobMoveSpeed(const ConstantConfig& constant) noexcept;
  // Mood level → its chat chance and chat time ranges. The number of levels
  // is WokerChatPer's length; element i belongs to level (length - i). A
  // level WokerChatTime has no element for keeps a null time range.
  struct WorkerMood {
    CommonLang::Ref<RangeDataStruct> chatPer;
    CommonLang::Ref<RangeDataStruct> chatTime;
  };
  static std::map<int32_t, WorkerMood> WorkerMoodRanges(const ConstantConfig& constant);
  // Whether a worker level is counted in the merge view: 1 up to one below
  // HomeWorkerMaxLv.
  static bool IsMergeShownWorkerLevel(const ConstantConfig& constant, int32_t level) noexcept;
  // One-key building merge: always on the local home, else from
  // OneKeyBuildingLimitLv on.
  static bool CanOneKeyCompose(const ConstantConfig& constant, int32_t playerLevel, bool localHome) noexcept;

  // ---- Chat and mail.
  // The friend channel's key: ChannelDataType's element 3; null when the
  // list is shorter.
  static CommonLang::Str FriendChannelKey(const ConstantConfig& constant);
  // Whether a typed character of `addedLength` counted units may join a
  // text of `countedLength`.
  static bool AcceptsTypedCharacter(const ConstantConfig& constant, int32_t countedLength,
                                    int32_t addedLength) noexcept;
  // A mail received at `receiveMilliseconds` is kept until this server time
  // (milliseconds).
  static int64_t MailOutSaveTime(const ConstantConfig& constant, int64_t receiveMilliseconds) noexcept;
  // Expired once the server time is past MailOutSaveTime; at it, not yet.
  static bool IsMailExpired(const ConstantConfig& constant, int64_t receiveMilliseconds,
                            int64_t serverMilliseconds) noexcept;
};
