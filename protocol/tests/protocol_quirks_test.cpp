/*
 * Pins irregular parts of the protocol definitions, so that tidying a name, number or type shows
 * up as a failure. QuirkLine renders a class from its descriptor as one line of text, and the
 * first test compares that with the expected line, whose opening word also says which class to
 * load. The other tests check enum numbers through the generated pool, and ids, gaps and
 * class-less members through the registries.
 */
#include <gtest/gtest.h>
#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/pb_registry.h"

namespace {

namespace pb = google::protobuf;

// A class as one line: its name, its id in its namespace's table (or "no
// id"), then its fields in number order, each as number, name and type;
// a type of another namespace carries that namespace in front.
std::string QuirkLine(const pb::Descriptor& descriptor) {
  const std::string& ns = descriptor.file()->package();
  const PbRegistry* registry = PbRegistry::ForNamespaceName(ns);
  // Without a registry for the package the id falls back to 0, which prints as (no id), the same
  // as for a class that is not in its table.
  const int32_t id = registry ? registry->IdOf(descriptor) : 0;
  // An id of 0 stands for no id, so the number is printed only when it is non-zero.
  std::string out = ns + "." + descriptor.name() + (id ? " (id " + std::to_string(id) + "): " : " (no id): ");
  std::vector<const pb::FieldDescriptor*> fields;
  for (int i = 0; i < descriptor.field_count(); ++i) fields.push_back(descriptor.field(i));
  // field(i) follows the order of declaration in the schema, which need not be number order, so
  // the pointers are sorted by number to give a stable line.
  std::sort(fields.begin(), fields.end(),
            [](const pb::FieldDescriptor* a, const pb::FieldDescriptor* b) { return a->number() < b->number(); });
  // A class without fields skips the loop below, so front() is never called on an empty vector.
  if (fields.empty()) out += "no fields";
  for (const pb::FieldDescriptor* field : fields) {
    // The pointers are distinct, so this is false only for the first field and puts the separator
    // between fields, not before them.
    if (field != fields.front()) out += "; ";
    // message_type and enum_type are null for fields of other kinds, so a scalar field ends with a
    // null typeFile and gets no namespace prefix.
    const pb::FileDescriptor* typeFile = field->message_type() ? field->message_type()->file()
                                         : field->enum_type()  ? field->enum_type()->file()
                                                               : nullptr;
    // Message and enum types print their short name. For a scalar, type_name gives the schema's
    // word, such as int32 or string.
    std::string type = field->message_type() ? field->message_type()->name()
                       : field->enum_type()  ? field->enum_type()->name()
                                             : field->type_name();
    // Must come before the repeated prefix is added, so that the namespace stands directly in
    // front of the type name.
    if (typeFile && typeFile->package() != ns) type = typeFile->package() + "." + type;
    // Packing applies to numeric, bool and enum lists only: honourList prints as repeated int32,
    // packed, while a list of strings or messages prints without the suffix.
    if (field->is_repeated()) type = "repeated " + type + (field->is_packed() ? ", packed" : "");
    out += std::to_string(field->number()) + " " + field->name() + " " + type;
  }
  // For ScoutingAmyS2C the result is gamepb.ScoutingAmyS2C (id 5801): 1 scout stScout. with the
  // full stop included, so the expected lines need it too.
  return out + ".";
}

// Compares the rendered lines as whole strings, so a changed id, field number, spelling, type or
// packing fails, and so does an added or removed field. Odd spellings such as BuilingEffectS2C and
// unoinGiftID are the expected values and must stay as they are.
TEST(ProtocolQuirksTest, ClassesKeepTheirIdsNumbersNamesAndSpellings) {
  // Each line: what a class looks like, field gaps, odd numbering and kept
  // misspellings included.
  const char* const lines[] = {
      "gamepb.SoldierTrainingNumUpS2C (id 409): 13 numUp SoldierTrainingNumUpInfo.",
      "gamepb.EquipGem (no id): 1 cid int32; 5 pos int32.",
      "gamepb.FrameSyncDestroyReq (id 13010): 2 armyId int64.",
      "gamepb.HomeCleanEventRevReq (id 10478): 2 chestUid int32.",
      "gamepb.UnionMessageBoardRep (id 1242): 1 unionIcon string; 2 unionName string; 3 unionNick string; "
      "4 msgEnable bool; 5 msgList repeated UnionMsgInfo; 6 err ErrorCode.",
      "gamepb.GameMapUnitRep (id 602): 1 citys repeated MapCityInfo; 2 reses repeated MapResourceInfo; "
      "3 armys repeated MapArmyInfo; 4 frame int32; 5 frameTime int32; 6 rallys repeated MapRallyInfo; "
      "7 altars repeated MapAltarInfo; 8 unionRess repeated MapUnionResInfo.",
      "gamepb.GameMapUnitS2C (id 603): 1 citys repeated MapCityInfo; 2 reses repeated MapResourceInfo; "
      "3 armys repeated MapArmyInfo; 4 frame int32; 5 rallys repeated MapRallyInfo; "
      "6 altars repeated MapAltarInfo; 7 unionRess repeated MapUnionResInfo.",
      "gamepb.VentureUser (no id): 2 groups repeated VentureArmyGroup; 3 army repeated VentureArmy; "
      "4 passedAreas repeated VentureAreaPassedInfo; 5 area VentureArea; 6 cron VentureCron; "
      "7 events repeated VentureEvent; 8 items repeated VentureEffectItem; 9 effectItemRemainFreeTimes int32; "
      "10 effectItemRefreshTime int64; 11 building VentureBuilding; 12 boxInfo VentureAdventureBoxInfo; "
      "13 summonMonsterCount int32; 14 lamp VentureMagicLamp; 15 eventMonster VentureEventMonster; "
      "16 list repeated VentureBonfire; 17 abyssBox VentureAbyssBox; 18 destinyInfo VentureDestinyInfo.",
      "gamepb.VentureUserData (no id): 2 boxInfo VentureAdventureBoxInfo; 3 lamp VentureMagicLamp; "
      "4 groups repeated VentureArmyGroup; 5 summonMonsterCount int32; 6 items repeated VentureEffectItem; "
      "7 effectItemRemainFreeTimes int32; 8 effectItemRefreshTime int64; 9 abyssBox VentureAbyssBox; "
      "10 destinyInfo VentureDestinyInfo.",
      "gamepb.BuilingEffectS2C (id 404): 1 buildingEffectInfo repeated BuildingEffect.",
      "gamepb.BattleReportS2C (id 202): 1 battleRepors repeated BattleReportInfo.",
      "gamepb.ScoutingAmyS2C (id 5801): 1 scout stScout.",
      "gamepb.DailyPerItem (no id): 1 itemID int32; 2 buy bool; 3 unoinGiftID int32.",
      "gamepb.PayFunction (no id): 1 enums PayFunctionEnum; 2 red_point_num int32.",
      "gamepb.ActivityInfoRep (id 6602): 2 ActList repeated ActivityInfo.",
      "gamepb.PraetorSeasonInfo (no id): 1 seasonId int32; 2 worldId int32; 4 records repeated PraetorRecord.",
      "gamepb.ArenaSeasonResetS2C (id 11618): 1 seasonEndTime int64; 2 arenaPoint int32; 3 FreeTicketsNum int32; "
      "4 FreeTicketsTimes int64; 8 seasonBanTime int64.",
      "gamepb.ShopActivityItemsReq (id 1036): 7 groupId int32.",
      "gamepb.VentureAdventureBoxLevelSpeedUpReq (id 10301): 2 itemId int32; 3 itemNum int32.",
      "gamepb.HomeAdventureDispatchSpeedRep (id 10494): 1 code ErrorCode; 3 adventureInfo HomeAdventureInfo.",
      "gamepb.PersonalHonourUpgradeRep (id 10804): 2 err ErrorCode.",
      "gamepb.PropertyBonus (no id): 1 pid int32; 3 percent int32; 4 integer int32.",
      "gamepb.HomeStatueUpgradeRep (id 10423): 1 code ErrorCode; 2 cfgId int32; 3 exp int32; 4 double bool.",
      "gamepb.NewGuideUpdateReq (id 1420): 1 guideId repeated uint64, packed.",
      "gamepb.HomeOtherUnionData (no id): 1 unionId int64; 2 unionName string; 3 unionNick string; "
      "12 unionIcon string; 23 colorId int32; 28 unionFlagAdd int32.",
      "gamepb.MailListS2C (id 8403): 1 curPage int32; 2 totalPage int32; 3 mailList repeated Mail.",
      "gamepb.NormalShopItemsRefreshS2C (id 14027): 1 items repeated ShopItem.",
      "gamepb.CliBattleResult (no id): 1 id int64; 2 result BattleResultType; 3 md5 string; "
      "4 data CliBattleData2; 5 statisticsData CliBattleStatisticsData.",
      "gamepb.PersonalBaseInfo (no id): 1 userID int64; 2 headIcon string; 3 level int32; 4 serverId int64; "
      "5 nickName string; 6 unionId int64; 7 battlePower int32; 8 vipLevel int32; 9 stageId int32; "
      "10 headIconFrame string; 11 unionName string; 12 chatBubble string; 13 unionNick string; "
      "14 honourList repeated int32, packed; 15 homeLevel int32; 16 title int32.",
      "gamepb.GatewayRegisterReq (id 7801): 1 gatewayId int64.",
      "gamepb.PingReq (id 990000): no fields.",
      "gamepb.PingRep (id 990001): no fields.",
      // One name, other fields in another namespace.
      "gamepb.BattlePlayerData (no id): 1 sketch BattlePlayerSketch; 2 units repeated BattleUnitInfo; "
      "3 strong int32; 4 result BattleResultType; 5 buffs repeated BuffEffect.",
      "battlereportpb.BattlePlayerData (no id): 1 sketch BattlePlayerSketch; 3 armyFormations repeated ArmyFormation; "
      "4 armyBuffs repeated BuffEffect; 5 result BattleResultType.",
      "battlereportpb.ViceHomeBlock (no id): 1 blockId int32; 3 result BattleResultType.",
      "battlereportpb.RewardItem (no id): 1 id int32; 2 num int32.",
      "gamepb.RewardItem (no id): 1 ID int32; 2 Num int64; 3 isHero int32; 4 isNewHero int32.",
      "impb.GatewayRegisterReq (id 442000): 1 gatewayId int64.",
      "impb.IMDelChannelS2C (no id): 1 channelId string.",
      "impb.IMAllChannelMessageListReq (id 440028): 1 channelIdList repeated string.",
      "impb.PingRep (id 990001): no fields.",
  };
  for (const char* line : lines) {
    const std::string text = line;
    // The full name runs up to the first space: gamepb.EquipGem (no id): 1 cid int32 and so on
    // gives gamepb.EquipGem.
    const std::string fullName = text.substr(0, text.find(' '));
    const pb::Descriptor* descriptor = PbRegistry::FindByFullName(fullName);
    // ASSERT, because QuirkLine takes the descriptor by reference; the name is printed to show
    // which line failed.
    ASSERT_NE(descriptor, nullptr) << fullName;
    EXPECT_EQ(QuirkLine(*descriptor), text);
  }
}

// The same member name can carry different numbers: Verify_Token_Expired is 700101020 in gamepb
// and 101100000 in loginpb. The same number can also carry different names: 701812040 is
// Venture_BattleFrequent in gamepb and BattleUidNotFind in battlereportpb. A code therefore has to
// be read with the enum of the namespace it came from.
TEST(ProtocolQuirksTest, ResultCodesAreNumberedByTheirOwnNamespace) {
  struct Case {
    const char* enumName;
    const char* member;
    int value;  // -1: no such member
  };
  const Case cases[] = {
      {"gamepb.ErrorCode", "Verify_Token_Expired", 700101020},
      {"impb.ErrorCode", "Verify_Token_Expired", 700101020},
      {"battlereportpb.ErrorCode", "Verify_Token_Expired", 700101020},
      {"loginpb.ErrorCode", "Verify_Token_Expired", 101100000},
      {"dirpb.ErrorCode", "Verify_Token_Expired", 101100000},
      {"gamepb.ErrorCode", "BattleUidNotFind", 700102040},
      {"battlereportpb.ErrorCode", "BattleUidNotFind", 701812040},
      {"gamepb.ErrorCode", "Venture_BattleFrequent", 701812040},
      {"battlereportpb.ErrorCode", "ArenaHistoryPageNoInvalid", 701812030},
      {"gamepb.ErrorCode", "ArenaHistoryPageNoInvalid", -1},
      {"gamepb.ErrorCode", "NoError", 0},
      {"loginpb.LoginQueueType", "QueueType_Create", 0},
      {"gamepb.UnitType", "UTBuildingDefendceArmy", 6},
      {"gamepb.UnitType", "UTCity", 1000},
      {"gamepb.OpFlagType", "MaskDestory", 3},
      {"gamepb.BuildingPlayStoryStatus", "FlagPlayStoryInvaild", 10},
  };
  // The enums are taken from the pool directly, since FindByFullName finds only message classes.
  const pb::DescriptorPool* pool = pb::DescriptorPool::generated_pool();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enumName) + "." + c.member);
    const pb::EnumDescriptor* type = pool->FindEnumTypeByName(c.enumName);
    ASSERT_NE(type, nullptr);
    const pb::EnumValueDescriptor* value = type->FindValueByName(c.member);
    // A negative value in the row asks for the member to be absent, as with
    // ArenaHistoryPageNoInvalid in gamepb. It has to be handled before the checks below, which
    // need a member to read.
    if (c.value < 0) {
      EXPECT_EQ(value, nullptr);
      continue;
    }
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->number(), c.value);
  }
}

// Each row expects one of three states: no entry, with an empty name and no class; a name without
// a class; or a name with a class. Gaps are tested next to used ids, such as 11445 and 11446
// before 11447, and an id of one namespace is tried in another, where 7801 means nothing to impb.
TEST(ProtocolQuirksTest, IdsOutsideTheBlocksAndGapsFindWhatTheTableHolds) {
  struct Case {
    PbNamespace ns;
    int32_t id;
    const char* name;  // "": not in the table
    bool hasClass;
  };
  const Case cases[] = {
      {PbNamespace::gamepb, 10205, "VentureExploreSettingsReq", false},
      {PbNamespace::gamepb, 14009, "VicePlayUnitInfoS2C", false},
      {PbNamespace::gamepb, 4816, "DestinyBoxInfoUpdateS2C", false},
      {PbNamespace::gamepb, 4820, "OverLordPackCloseS2C", false},
      {PbNamespace::gamepb, 10227, "", false},
      {PbNamespace::gamepb, 10228, "", false},
      {PbNamespace::gamepb, 10231, "", false},
      {PbNamespace::gamepb, 10234, "", false},
      {PbNamespace::gamepb, 10241, "", false},
      {PbNamespace::gamepb, 1805, "", false},
      {PbNamespace::gamepb, 1811, "", false},
      {PbNamespace::gamepb, 11445, "", false},
      {PbNamespace::gamepb, 11446, "", false},
      {PbNamespace::gamepb, 11447, "EquipPowerUpReq", true},
      {PbNamespace::gamepb, 12206, "PayResultTestReq", true},
      {PbNamespace::gamepb, 12207, "PayResultTestRep", true},
      {PbNamespace::gamepb, 10678, "CultivateHeroDecompose2Req", true},
      {PbNamespace::gamepb, 10680, "EquipDown2Req", true},
      {PbNamespace::gamepb, 7000010, "SyncUnionChangeG2GW", true},
      {PbNamespace::impb, 441001, "IMMessageBroadcastS2C", true},
      {PbNamespace::impb, 7801, "", false},
      {PbNamespace::loginpb, 31, "AddictionAuthRep", true},
      {PbNamespace::battlereportpb, 1, "", false},
  };
  for (const Case& c : cases) {
    const PbRegistry& registry = PbRegistry::Get(c.ns);
    SCOPED_TRACE(registry.NamespaceName() + " " + std::to_string(c.id));
    // NameOf gives an empty view for an id that is not in the table, which compares equal to the
    // empty name in the row.
    EXPECT_EQ(registry.NameOf(c.id), c.name);
    EXPECT_EQ(registry.DescriptorOf(c.id) != nullptr, c.hasClass);
    // The empty body parses for the classes listed here, so Decode gives null exactly where the
    // row expects no class.
    EXPECT_EQ(registry.Decode(c.id, "") != nullptr, c.hasClass);
  }

  // The home block has three holes, no more.
  const PbRegistry& game = PbRegistry::Get(PbNamespace::gamepb);
  std::vector<int32_t> missing;
  // Runs over 145 ids with both ends included. A class-less member still has a name, so an empty
  // name means that the table has no entry for the id.
  for (int32_t id = 10401; id <= 10545; ++id)
    if (game.NameOf(id).empty()) missing.push_back(id);
  // The ids are collected in rising order, so comparing the whole vector fails on a new hole as
  // well as on a filled one.
  EXPECT_EQ(missing, (std::vector<int32_t>{10476, 10477, 10485}));
  // Fixes the end of the range: 10545 is taken and 10546 is not, so a member added directly after
  // the block fails here.
  EXPECT_FALSE(game.NameOf(10545).empty());
  EXPECT_TRUE(game.NameOf(10546).empty());
}

}  // namespace
