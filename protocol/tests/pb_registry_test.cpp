/*
 * Checks the registries against fixed counts, ids and names, and against each other. Several tests
 * walk the entries of a table and ask the public queries for the same facts, so the maps, the
 * entry list and the generated pool must agree. The game and chat tables are compared with each
 * other because they share names and ids but not classes. The last tests separate unreadable
 * input, which gives null or 0, from wrong calls, which throw.
 */
#include "protocol/pb_registry.h"

#include <gtest/gtest.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "protocol/impb/chat.pb.h"

namespace {

namespace pb = google::protobuf;

// Names of the game table for which the client has no class.
const std::set<std::string>& RegistryTestClassLessGameNames() {
  // Built once, on the first call. A later test compares it for equality with the set it collects,
  // so a name missing here and a name too many both fail.
  static const std::set<std::string> names = {
      "DestinyBoxInfoUpdateS2C", "OverLordPackCloseS2C", "VentureExploreSettingsReq",
      "VentureExploreSettingsRep", "VentureCronSettingsReq", "VentureCronSettingsRep",
      "VentureExploreReq", "VentureExploreRep", "VentureExploreMoveToReq", "VentureExploreMoveToRep",
      "VentureStartAutoExploreReq", "VentureStartAutoExploreRep", "VentureStopAutoExploreReq",
      "VentureStopAutoExploreRep", "VentureStopCronReq", "VentureStopCronRep",
      "VentureAutoExploreRewardsReq", "VentureAutoExploreRewardsRep", "VentureCronLocationSyncReq",
      "VentureCronLocationSyncRep", "VentureArmyLocationSyncReq", "VentureArmyLocationSyncRep",
      "VentureCronPathS2C", "VentureAutoExplorePathS2C", "VentureArmyLocationSynS2C",
      "VentureCronMonsterRefreshS2C", "VentureAutoExploreRewardS2C", "VentureAutoExploreReportS2C",
      "VentureAutoExploreTimesS2C", "VentureArmyStatusS2C", "VentureArmyStopS2C",
      "VentureStartRoveReq", "VentureStartRoveRep", "VentureStopRoveReq", "VentureStopRoveRep",
      "VentureNewPathReq", "VentureNewPathRep", "VentureSyncReq", "VentureSyncRep",
      "VentureAutoExploreStopInitiativeS2C", "VenturePlumbReq", "VenturePlumbRep",
      "VentureFogUnlockPercentReq", "VentureFogUnlockPercentRep", "VentureAutoPatrolFlagReq",
      "VentureAutoPatrolFlagRep", "VentureManualPatrolReq", "VentureManualPatrolRep",
      "VicePlayUnitInfoS2C"};
  return names;
}

TEST(PbRegistryTest, TablesHaveTheirSizesAndValueRanges) {
  // One row a namespace: members counts the whole table with NotUse, classes only the entries that
  // have a descriptor. For loginpb that is 13 and 12, so NotUse is its only class-less member.
  struct Case {
    PbNamespace ns;
    const char* name;
    int members;
    int classes;
    int32_t max;
  };
  const Case cases[] = {
      {PbNamespace::gamepb, "gamepb", 1153, 1035, 7000010},
      {PbNamespace::impb, "impb", 74, 73, 990001},
      {PbNamespace::loginpb, "loginpb", 13, 12, 31},
      {PbNamespace::dirpb, "dirpb", 9, 8, 33},
      {PbNamespace::battlereportpb, "battlereportpb", 9, 8, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PbRegistry& registry = PbRegistry::Get(c.ns);
    // Compares addresses: both ways in must lead to the one registry of the namespace, not to
    // equal copies.
    EXPECT_EQ(&registry, PbRegistry::ForNamespaceName(c.name));
    EXPECT_EQ(registry.Namespace(), c.ns);
    EXPECT_EQ(registry.NamespaceName(), c.name);
    EXPECT_EQ(registry.ValueCount(), c.members);
    EXPECT_EQ(registry.ClassCount(), c.classes);
    // With NotUse at 0, a minimum of 0 also shows that no table holds a negative id.
    EXPECT_EQ(registry.MinValue(), 0);
    EXPECT_EQ(registry.MaxValue(), c.max);
    ASSERT_FALSE(registry.Entries().empty());
    EXPECT_EQ(registry.Entries().front().name, "NotUse");
    EXPECT_EQ(registry.Entries().front().id, 0);
    std::set<int32_t> ids;
    for (const PbRegistry::Entry& entry : registry.Entries()) ids.insert(entry.id);
    // The set drops repeated ids, so its size equals the member count only when each id is used
    // once. A repeated id would leave one entry out of reach by id, as the id map keeps the first.
    EXPECT_EQ(static_cast<int>(ids.size()), c.members);  // no value twice
  }
  // The chat ids keep to their block, but for the heartbeat.
  for (const PbRegistry::Entry& entry : PbRegistry::Get(PbNamespace::impb).Entries()) {
    // NotUse and the two heartbeat ids, 990000 and 990001, lie outside the range tested below.
    if (entry.id == 0 || entry.id == 990000 || entry.id == 990001) continue;
    EXPECT_GE(entry.id, 400000) << entry.name;
    EXPECT_LE(entry.id, 442000) << entry.name;
  }
  EXPECT_EQ(PbRegistry::ForNamespaceName("nopb"), nullptr);
  // Names are compared byte by byte, so the case must match.
  EXPECT_EQ(PbRegistry::ForNamespaceName("GAMEPB"), nullptr);
  EXPECT_EQ(PbRegistry::ForNamespaceName(""), nullptr);
}

TEST(PbRegistryTest, EveryClassMemberResolvesToItsClassAndBack) {
  for (const PbNamespace ns : kPbNamespaces) {
    const PbRegistry& registry = PbRegistry::Get(ns);
    SCOPED_TRACE(registry.NamespaceName());
    for (const PbRegistry::Entry& entry : registry.Entries()) {
      const std::string fullName = registry.NamespaceName() + "." + entry.name;
      // Holds for NotUse as well, but there the 0 looks the same as the answer for a name that is
      // not in the table.
      EXPECT_EQ(registry.IdOf(entry.name), entry.id) << fullName;
      // Id 0 is an entry of the table, yet the queries by id must treat it as absent. The checks
      // after this block would fail for it, hence the continue.
      if (entry.id == 0) {
        EXPECT_EQ(registry.NameOf(0), "");
        EXPECT_EQ(registry.DescriptorOf(0), nullptr);
        continue;
      }
      EXPECT_EQ(registry.NameOf(entry.id), entry.name);
      EXPECT_EQ(registry.DescriptorOf(entry.id), entry.descriptor) << fullName;
      // For a class-less member both sides are null: the pool finds no such class, and the entry
      // has no descriptor.
      EXPECT_EQ(PbRegistry::FindByFullName(fullName), entry.descriptor) << fullName;
      if (!entry.descriptor) {
        EXPECT_EQ(registry.PrototypeOf(entry.id), nullptr) << fullName;
        // An empty body would parse for a class without required fields, so null here comes from
        // the missing class and not from the bytes.
        EXPECT_EQ(registry.Decode(entry.id, ""), nullptr) << fullName;
        continue;
      }
      EXPECT_EQ(entry.descriptor->full_name(), fullName);
      EXPECT_EQ(registry.IdOf(*entry.descriptor), entry.id) << fullName;
      const pb::Message* prototype = registry.PrototypeOf(entry.id);
      // ASSERT, because the next line reads through the pointer.
      ASSERT_NE(prototype, nullptr) << fullName;
      EXPECT_EQ(prototype->GetDescriptor(), entry.descriptor);
    }
  }
}

// Sorts the class-less game entries into two sets: names that the chat table holds under the same
// id, and the rest. The first must match the chat table, the second the fixed list above.
TEST(PbRegistryTest, GameTableNamesWithoutClassAreTheClassLessOnesAndTheChatOnes) {
  const PbRegistry& game = PbRegistry::Get(PbNamespace::gamepb);
  const PbRegistry& chat = PbRegistry::Get(PbNamespace::impb);
  std::set<std::string> classLess;
  std::set<std::string> chatNames;
  for (const PbRegistry::Entry& entry : game.Entries()) {
    if (entry.id == 0 || entry.descriptor) continue;
    // The loop has already skipped id 0, so a name the chat table lacks, for which IdOf gives 0,
    // cannot match by accident. Name and id must both agree for an entry to count as a chat one.
    if (chat.IdOf(entry.name) == entry.id) {
      chatNames.insert(entry.name);
      EXPECT_NE(chat.DescriptorOf(entry.id), nullptr) << entry.name;  // the chat table has the class
    } else {
      classLess.insert(entry.name);
    }
  }
  EXPECT_EQ(classLess, RegistryTestClassLessGameNames());
  // Follows from the sizes: 74 chat members, less NotUse and the five names listed below, leave
  // 68.
  EXPECT_EQ(chatNames.size(), 68u);
  // Every chat message but the broadcasts, the gateway and the heartbeat
  // (which has game classes) is named in the game table.
  for (const PbRegistry::Entry& entry : chat.Entries()) {
    if (entry.id == 0) continue;
    // These five never reach chatNames: the two broadcasts are not in the game table, and the
    // other three have a class there, so the loop above skips them.
    const bool elsewhere = entry.name == "IMMessageBroadcastS2C" || entry.name == "IMMessageUnionBroadcastS2C" ||
                           entry.name == "GatewayRegisterReq" || entry.name == "PingReq" ||
                           entry.name == "PingRep";
    // Tests both directions at once: a listed name must be absent from the set and any other chat
    // name must be present.
    EXPECT_EQ(chatNames.count(entry.name) == 1, !elsewhere) << entry.name;
  }
}

TEST(PbRegistryTest, SharedNamesKeepEachTablesIdAndClass) {
  const PbRegistry& game = PbRegistry::Get(PbNamespace::gamepb);
  const PbRegistry& chat = PbRegistry::Get(PbNamespace::impb);
  // An id of 0 in a row means that the table has no member of that name. GatewayRegisterReq has a
  // different id in each table, PingReq and PingRep the same one in both.
  struct Case {
    const char* name;
    int32_t gameId;
    int32_t chatId;
  };
  const Case cases[] = {
      {"GatewayRegisterReq", 7801, 442000},
      {"PingReq", 990000, 990000},
      {"PingRep", 990001, 990001},
      {"IMMessageBroadcastS2C", 0, 441001},
      {"IMMessageUnionBroadcastS2C", 0, 441002},
      {"IMDelChannelS2C", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(game.IdOf(c.name), c.gameId);
    EXPECT_EQ(chat.IdOf(c.name), c.chatId);
    // DescriptorOf(0) is null, so the class can be read only where the table has an id.
    if (c.gameId != 0) {
      EXPECT_EQ(game.DescriptorOf(c.gameId)->full_name(), std::string("gamepb.") + c.name);
    }
    if (c.chatId != 0) {
      EXPECT_EQ(chat.DescriptorOf(c.chatId)->full_name(), std::string("impb.") + c.name);
    }
  }
  // A chat id the game table also names finds only the chat class.
  const int32_t login = chat.IdOf("IMLoginReq");
  // With 0 the checks below would be asking about NotUse and not about a chat message.
  ASSERT_NE(login, 0);
  EXPECT_EQ(game.NameOf(login), "IMLoginReq");
  EXPECT_EQ(game.DescriptorOf(login), nullptr);
  EXPECT_EQ(game.Decode(login, ""), nullptr);
  EXPECT_EQ(chat.DescriptorOf(login), impb::IMLoginReq::descriptor());
  // A full name is resolved in its own namespace only; the class of the same name in impb is not
  // used in its place.
  EXPECT_EQ(PbRegistry::FindByFullName("gamepb.IMLoginReq"), nullptr);
}

// Takes classes that exist in the pool but are not members of their table, and expects 0 by
// descriptor and by name. PbType is one of them: the message that encloses the id enum is itself a
// class without an id.
TEST(PbRegistryTest, ClassesWithoutIdHaveNoId) {
  const char* const records[] = {
      "gamepb.PlayerResourceNotify",    "gamepb.ShopRankPromotionItemsRep", "gamepb.SyncMonitorUnitG2G",
      "gamepb.UserSVIPInfoReq",         "gamepb.UserSVIPInfoRep",           "gamepb.UserSVIPInfoS2C",
      "gamepb.UserSVIPReceiveFreeBoxReq", "gamepb.UserSVIPReceiveFreeBoxRep",
      "gamepb.VentureSubAreaRewardReq", "gamepb.VentureSubAreaRewardRep",   "impb.IMDelChannelS2C",
      "gamepb.PbType",                  "gamepb.Int32Map",                  "battlereportpb.BattleData",
      "dirpb.ServerData",               "loginpb.PbType"};
  for (const char* fullName : records) {
    SCOPED_TRACE(fullName);
    const pb::Descriptor* descriptor = PbRegistry::FindByFullName(fullName);
    ASSERT_NE(descriptor, nullptr);
    // The registry has to come from the class's own package, since IdOf throws for a descriptor of
    // another namespace.
    const PbRegistry* registry = PbRegistry::ForNamespaceName(descriptor->file()->package());
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->IdOf(*descriptor), 0);
    EXPECT_EQ(registry->IdOf(descriptor->name()), 0);
  }
}

TEST(PbRegistryTest, FullNamesThatNameNoClassFindNothing) {
  // The names fail in different ways: PingRep has no dot, .PingRep has an empty namespace, nopb is
  // no known namespace, and gamepb. has nothing after the dot. gamepb.ErrorCode and
  // gamepb.PbType.TypeEnum do exist, but as enums, and the look-up finds only messages.
  const char* const names[] = {"gamepb.NoSuchRep", "gamepb.PbType.TypeEnum", "gamepb.ErrorCode", "PingRep",
                               "gamepb.", ".PingRep", "gamepb.PingRep.", "nopb.PingRep",
                               // in the program's pool, but of no server protocol
                               "google.protobuf.FileDescriptorProto"};
  for (const char* name : names) EXPECT_EQ(PbRegistry::FindByFullName(name), nullptr) << name;
  EXPECT_EQ(PbRegistry::FindByFullName("gamepb.PingRep")->full_name(), "gamepb.PingRep");
}

TEST(PbRegistryTest, DecodeAnswersNullForWhatCannotBeRead) {
  const PbRegistry& game = PbRegistry::Get(PbNamespace::gamepb);
  const int32_t admin = game.IdOf("AdminCmdReq");  // 1 cmd string; 2 userID int64
  // Without a class for this id the malformed bodies below would give null for the wrong reason
  // and prove nothing.
  ASSERT_NE(game.DescriptorOf(admin), nullptr);
  struct Case {
    const char* what;
    int32_t id;
    std::string body;
  };
  // The first rows fail on the id, the rest on the body. 0A 05 announces five bytes but two
  // follow; 0F is field 1 with wire type 7, which does not exist; 1C is 3 << 3 | 4, an end of
  // group. A varint has at most ten bytes. The literal before "ab" is split because a and b are
  // hex digits and would join the escape, and the body that starts with a zero byte needs its
  // length given.
  const Case cases[] = {
      {"id 0", 0, ""},
      {"an id the table lacks", 10227, ""},
      {"a negative id", -2, ""},
      {"a class-less venture id", 10205, ""},
      {"the class-less side-play id", 14009, ""},
      {"the class-less gift-pack id", 4816, ""},
      {"a tag without its value", admin, "\x10"},
      {"a varint of eleven bytes", admin, "\x10\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01"},
      {"a length past the end", admin, "\x0A\x05" "ab"},
      {"wire type 7", admin, "\x0F\x01"},
      {"field number 0", admin, std::string("\x00\x01", 2)},
      {"a group end without its start", admin, "\x1C"},
      {"a text that is not UTF-8", admin, "\x0A\x01\xFF"},
  };
  // The label is printed on failure, since the loop has no trace scope of its own.
  for (const Case& c : cases) EXPECT_EQ(game.Decode(c.id, c.body), nullptr) << c.what;

  // The id comes from the frame, the class from the table: an empty body
  // is a message at its defaults, and bytes read into the class.
  auto empty = game.Decode(game.IdOf("PingReq"), "");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetDescriptor()->full_name(), "gamepb.PingReq");
  // 0A 02 is field 1 with two bytes, the text go; 10 07 is field 2 with the value 7.
  auto admitted = game.Decode(admin, "\x0A\x02" "go" "\x10\x07");
  ASSERT_NE(admitted, nullptr);
  // The cast works only if Decode made an object of the generated class and not a dynamic message
  // with the same descriptor.
  const auto* typed = dynamic_cast<const gamepb::AdminCmdReq*>(admitted.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->cmd(), "go");
  EXPECT_EQ(typed->userid(), 7);
  // Each call gives a message of its own.
  EXPECT_NE(admitted.get(), game.PrototypeOf(admin));
  // Both temporaries live until the comparison is done, so equal addresses could only mean one
  // shared message.
  EXPECT_NE(game.Decode(admin, "").get(), game.Decode(admin, "").get());
}

TEST(PbRegistryTest, CallerErrorsThrow) {
  const PbRegistry& game = PbRegistry::Get(PbNamespace::gamepb);
  // The descriptor belongs to package impb, which is not the game registry's name, so IdOf throws
  // before it looks anything up.
  EXPECT_THROW(game.IdOf(*impb::IMLoginReq::descriptor()), std::invalid_argument);
  // PbNamespace is a scoped enum over int, so 99 and -1 are valid values of the type that match no
  // case and reach the throw after the switch.
  EXPECT_THROW(PbRegistry::Get(static_cast<PbNamespace>(99)), std::invalid_argument);
  EXPECT_THROW(PbNamespaceName(static_cast<PbNamespace>(-1)), std::invalid_argument);
  // A name that is no member answers 0, as network input does.
  EXPECT_EQ(game.IdOf("NoSuchReq"), 0);
  EXPECT_EQ(game.IdOf(""), 0);
}

}  // namespace
