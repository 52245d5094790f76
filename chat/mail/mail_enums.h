#pragma once

// The mail enumerations: categories, sub-tabs, mail types and composer
// modes. Values travel on the wire and through the script layer, so they
// never change; a server may send a type outside the list, which stays a
// plain number.

#include <cstdint>

enum class MailBigTagEnum : int32_t {
  MBMes = 1,
  MBBattle = 2,
  MBExpand = 3,
  MBSave = 4,  // collected mails
  MBSent = 5,  // mails the player sent
  MBActivity = 7,
  MBSystem = 8,
};

// Used by the script layer only.
enum class MailSmallTagEnum : int32_t {
  Mall = 0,
  MPersonal = 1,
  MUnion = 2,
  MPlayer = 3,
  MHotActivity = 7,
  MOtherActivity = 8,
  MPaySystem = 9,
  MOtherSystem = 10,
  MTips = 11,
  MActivity = 12,
};

// Types 1 and 2 are player mails (personal, and to the whole union).
enum class MailTypeEnum : int32_t {
  MT_Per_Personal = 1,
  MT_Per_UnionAll = 2,
  MT_Un_Creat = 3,
  MT_Un_CreatMark = 4,
  MT_Un_Join = 5,
  MT_Un_Remove = 6,
  MT_Un_Dis = 7,
  MT_Exp_Cave = 17,
  MT_Exp_Village = 18,
  MT_Sys_GiftBuy = 21,
  MT_Sys_CityDepot = 22,
  MT_Sys_Growth = 25,
  MT_Un_UpLv = 26,
  MT_Sys_ItemMore = 38,
  MT_Sys_VIPUp = 39,
  MT_Sys_LimitGift = 41,
  MT_Sys_StamBack = 42,
  MT_Act_4 = 43,
  MT_Un_JoinFail = 47,
  MT_Un_SlowPlayer = 48,
  MT_Un_DownLv = 50,
  MT_Un_ChangeLoader = 51,
  MT_System = 52,
  MT_MonthlyCard = 53,
  MailType_ArenaDaily = 54,
  MailType_ArenaMoth = 55,
  MailType_StageActiveBoxReward = 56,
  MailType_PowerInc = 57,
  MailType_Praetor = 58,
  MailType_PraetorEnd = 59,
  MailType_StageExploreBuild = 60,
  MailType_ResidentsMood = 61,
  MailType_StageFinish = 62,
  MailType_ResidOpin = 63,
  MailType_OverlordGfit = 64,
  MailType_ActiveNoGetReward = 65,
  MailType_ActiveRankReward = 66,
};

enum class WriteMailTypeEnum : int32_t {
  Person = 0,
  Union = 1,
  Select = 2,
};
