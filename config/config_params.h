#pragma once

// The rows native code gets from the script-held tables one key at a time:
// the script layer copies its table row into a fresh record of these types
// (ConfigTools' filler hooks), and ConfigTools caches the result. Field
// names are the script tables' column names, letter for letter.
//
// A new record has every number 0, every bool false and every text and
// record field absent, except the lists marked "created empty", which the
// record makes at once. The script layer writes the fields; native code
// only reads them.

#include <cstdint>
#include <memory>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "game_utils/c_vector.h"

struct RelatedPositionStruct;

// One id, amount and text; the value record of some param rows.
struct IDNumParam {
  int32_t ID = 0;
  int32_t Num = 0;
  CommonLang::Str Str;
};

// A chat emoji or sticker. A row without picture counts as missing.
struct ChatLookConfigParam {
  int32_t ID = 0;
  int32_t ChatLookType = 0;
  int32_t ChatLookGroup = 0;
  // The code that stands for the look in chat text.
  CommonLang::Str EmojiID;
  CommonLang::Str ChatPictureID;
};

// A home building kind.
struct BuildingBaseConfigParam {
  int32_t BuildingSub = 0;  // a BuildingSubEnum value
  int32_t BuildingType = 0;
  bool IsProduction = false;
  int32_t MaxLv = 0;
  int32_t UpgradeCid = 0;
  int32_t MaxNum = 0;
  int32_t BuildingName = 0;
  int32_t Function = 0;
  int32_t OpenType = 0;
  int32_t ManRes = 0;
  int32_t ID = 0;
  int32_t BuildingAreaType = 0;
  // One staff configuration text per worker shown inside the building.
  // Created empty.
  CommonLang::Ref<CommonLang::List<CommonLang::Str>> StaffConfiguration =
      std::make_shared<CommonLang::List<CommonLang::Str>>();
  CommonLang::Ref<CVector2> BuildingSize;
  CommonLang::Ref<CVector2> Pavement;
  // Created empty.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<CVector2>>> WorkPos =
      std::make_shared<CommonLang::List<CommonLang::Ref<CVector2>>>();
  // Created empty.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<CVector2>>> WallPos =
      std::make_shared<CommonLang::List<CommonLang::Ref<CVector2>>>();
};

// The layout of a building's on-map menu.
struct BuildingFuncPosConfigParam {
  int32_t ID = 0;
  int32_t DirectArrowScale = 0;
  int32_t DirectArrowMinScale = 0;
  // Created empty.
  CommonLang::Ref<CommonLang::List<int32_t>> Function = std::make_shared<CommonLang::List<int32_t>>();
  // Created empty.
  CommonLang::Ref<CommonLang::List<CommonLang::Str>> FuncIcon =
      std::make_shared<CommonLang::List<CommonLang::Str>>();
  // Created empty.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<IDNumParam>>> HintRes =
      std::make_shared<CommonLang::List<CommonLang::Ref<IDNumParam>>>();
  CommonLang::Ref<CVector2> FuncTipsPosition;
  CommonLang::Ref<CVector2> HintPosition;
  CommonLang::Ref<CVector2> ResourcePosition;
  CommonLang::Ref<CVector2> ProgressBarPosition;
  CommonLang::Ref<CVector2> NamePosition;
  CommonLang::Ref<CVector2> LvPosition;
  CommonLang::Ref<CVector2> CountsPosition;
  CommonLang::Ref<CVector2> SurePosition;
};

// One level of a building. A row whose BuildingBase is below 1 counts as
// missing.
struct BuildingUpgradeConfigParam {
  int32_t ID = 0;
  // The id of its BuildingBaseConfigParam.
  int32_t BuildingBase = 0;
  int32_t WorkerNum = 0;
  int32_t SkinID = 0;
  int32_t MaxProduceTime = 0;
  int32_t RecoveryITotem = 0;
  int32_t BuildingLv = 0;
  CommonLang::Ref<IDNumParam> BuildRewardBoom;
};

struct HomePlantConfigParam {
  int32_t ID = 0;
  int32_t Time = 0;
  int32_t ShowTime = 0;
};

// One animation entry of a resident.
struct SkelanTypeParam {
  CommonLang::Str SkelanType_Skelan;  // the animation kind
  CommonLang::Str SkelanType_Name;    // the action name
  int32_t SkelanType_Time = 0;        // its duration
};

// A home resident, the unit shown as a worker. A row whose UnitCid is below
// 1 counts as missing.
struct HomeResidentConfigParam {
  int32_t ID = 0;
  int32_t UnitCid = 0;
  // The resident's animations while idle and while working, looked up by
  // action name. Created empty.
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<SkelanTypeParam>>> SkelanTime =
      std::make_shared<CommonLang::List<CommonLang::Ref<SkelanTypeParam>>>();
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<SkelanTypeParam>>> WorkingTime =
      std::make_shared<CommonLang::List<CommonLang::Ref<SkelanTypeParam>>>();
};

// A worker level.
struct HomeWorkerSynsConfigParam {
  int32_t ID = 0;
  int32_t OutputUp = 0;
  int32_t Level = 0;
  int32_t Quality = 0;
};

struct HonourConfigParam {
  int32_t ID = 0;
  int32_t Level = 0;
  int32_t Index = 0;
  CommonLang::Str SmallIcon;
};

struct SoundConfigParam {
  CommonLang::Str IdName;  // the key
  bool IsCache = false;
  bool IsLoop = false;
  int32_t PlayInterval = 0;
  CommonLang::Str ResourcesPath;
};

struct SpellEffectConfigParam {
  CommonLang::Str IdName;  // the key
  int32_t SpellEffectType = 0;
  CommonLang::Str Audio;
};

// One form of the UI manager, keyed by its UI name (an empty name counts as
// missing).
struct UIResourceConfigParam {
  int32_t UIType = 0;  // the UI layer of the form
  CommonLang::Str UIPath;
  CommonLang::Str UIName;
  int32_t MainAroundEffect = 0;
  int32_t UIAnimationIn = 0;
  int32_t UIAnimationOut = 0;
  int32_t GoToTagert = 0;
  int32_t Function = 0;
  int32_t MaskValue = 0;  // mask opacity, per cent
  int32_t AdaptScreenArea = 0;
};

// The ornaments of a building skin. The lists stay absent until their first
// element is added.
struct BuildingOrnamentConfig {
  int32_t skinId = 0;
  CommonLang::Ref<CommonLang::List<CommonLang::Str>> ornamentRes;
  CommonLang::Ref<CommonLang::List<int32_t>> scaleConfig;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<RelatedPositionStruct>>> relatedPos;

  void AddOrnamentRes(CommonLang::Str res);
  void AddScaleConfig(int32_t scale);
  void AddRelatedPos(CommonLang::Ref<RelatedPositionStruct> pos);
};

// An effect file, filled by the GetMapEffectParam hook.
struct MapEffectParam {
  CommonLang::Str fileName;
  CommonLang::Str filePath;
};
