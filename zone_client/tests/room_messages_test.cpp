// The room and battle-server messages and the battle zone's records to its
// game server against the generator's bytes (testdata/gen/room_messages.py):
// each sample encodes through the zone message codec to its golden frame
// body, and the golden decodes to the same class and encodes back to the
// same bytes. A plain record goes the way a record field carries it. Then
// the rule for a field holding a record of another class, and the bounds
// on records carried inside byte blocks.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/binding/type_registry.h"
#include "base/io/input_stream.h"
#include "base/io/io_util.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/golden_bytes.h"
#include "zone/data/template_manager.h"
#include "zone/messages/battle_codec.h"
#include "zone/server/zone_server_messages.h"
#include "zone/server/zone_server_records.h"
#include "zone/zone_types.h"
#include "zone_client/room/bot_runner_messages.h"
#include "zone_client/room/bs_client_messages.h"
#include "zone_client/room/bs_server_messages.h"
#include "zone_client/tests/room_types_fixture.h"
#include "zone_client/zone_client_types.h"

namespace CommonAIClient::RoomMessagesTesting {
namespace {

using CommonAI::Zone::SynchronizedBattleCodec;
using CommonAI::Zone::TemplateManager;
using CommonLang::Array;
using CommonLang::ByteArray;
using CommonLang::IExternalizable;
using CommonLang::List;
using CommonLang::New;
using CommonLang::Object;
using CommonLang::Ref;
using CommonLang::Str;
using CommonAI::ZoneServer::ClientCostRequestB2R;
using CommonAI::ZoneServer::ClientCostResponseR2B;
using CommonAI::ZoneServer::CloseRoomNotifyR2B;
using CommonAI::ZoneServer::CreateRoomInfoR2B;
using CommonAI::ZoneServer::CreateUnitInfoR2B;
using CommonAI::ZoneServer::RoomFinishInfoB2R;
using CommonAI::ZoneServer::SendEventB2R;
using CommonAI::ZoneServer::SendMessageB2R;
using CommonAI::ZoneServer::SendMessageR2B;
using CommonAI::ZoneServer::UnitGotItemB2R;
using CommonAI::ZoneServer::UnitGotMoneyB2R;
using CommonAI::ZoneServer::UnitKillMonsterB2R;
using CommonAI::ZoneServer::UnitUseItemB2R;
using RoomData::Net::BotRunner::AllRoomDesc;
using RoomData::Net::BotRunner::EchoTextCommand;
using RoomData::Net::BotRunner::QueryAllRoomDesc;
using RoomData::Net::BotRunner::RoomDesc;
using RoomService::Net::BsClient::CreateRoomRequestR2B;
using RoomService::Net::BsClient::CreateRoomResponseB2R;
using RoomService::Net::BsClient::DestroyRoomNotifyB2R;
using RoomService::Net::BsClient::KickPlayerR2B;
using RoomService::Net::BsClient::PlayerEnterRoomNotifyB2R;
using RoomService::Net::BsClient::PlayerLeaveBattleNotifyB2R;
using RoomService::Net::BsClient::PlayerWillConnectRequestR2B;
using RoomService::Net::BsClient::PlayerWillConnectResponseB2R;
using RoomService::Net::BsClient::RoomEventNotifyB2R;
using RoomService::Net::BsClient::RoomEventNotifyR2B;
using RoomService::Net::BsClient::RoomInfo;
using RoomService::Net::BsClient::RoomInfoNotifyB2R;
using RoomService::Net::BsClient::ServerInfoNotifyB2R;
using RoomService::Net::BsServer::EnterRoomRequestC2B;
using RoomService::Net::BsServer::EnterRoomResponseB2C;
using RoomService::Net::BsServer::KickedByServerNotifyB2C;
using RoomService::Net::BsServer::LeaveRoomRequestC2B;

// Holds a golden for each entry of RoomCases, plus the mismatch_ frames that are only ever
// decoded.
constexpr const char* kRoomGoldens = "zone_client/room_messages.txt";

std::vector<uint8_t> RoomGolden(const std::string& name) { return CommonLang::testing::GoldenIn(kRoomGoldens, name); }

// ---- Samples, as the generator has them ----

template <class T>
Ref<Array<T>> ArrayOf(std::initializer_list<T> items) {
  return New<Array<T>>(std::span<const T>(items.begin(), items.size()));
}

// Also nested in CreateRoom and in the enter_room_response samples. A changed value here therefore
// alters several goldens at once, not just create_room_info.
Ref<CreateRoomInfoR2B> Scene() {
  auto m = New<CreateRoomInfoR2B>();
  m->SceneID = 101;
  m->AverageLevel = 35;
  m->EnvironmentVars = "weather=rain";
  return m;
}

// Encoded on its own and again as the UnitPropData of Unit, so both goldens depend on these
// values.
Ref<UnitGotMoneyB2R> Money() {
  auto m = New<UnitGotMoneyB2R>();
  m->PlayerUUID = "p-7";
  m->Money = 250;
  return m;
}

Ref<UnitGotItemB2R> GotItem() {
  auto m = New<UnitGotItemB2R>();
  m->PlayerUUID = "p-7";
  m->ItemTemplateID = 31;
  m->Count = 5;
  return m;
}

Ref<UnitKillMonsterB2R> KillMonster() {
  auto m = New<UnitKillMonsterB2R>();
  m->PlayerUUID = "p-7";
  m->MonsterId = 9001;
  return m;
}

Ref<CreateUnitInfoR2B> Unit() {
  auto m = New<CreateUnitInfoR2B>();
  m->UnitTemplateID = 2001;
  m->Force = 2;
  m->StartFlag = "start_a";
  // The field can hold records of different classes. ConditionalPartsFollowTheResult checks that
  // this one comes back as UnitGotMoneyB2R.
  m->UnitPropData = Money();
  return m;
}

// Leaves StartFlag and UnitPropData unset, to cover a unit whose optional parts are missing.
// WillConnect carries it as its Data.
Ref<CreateUnitInfoR2B> UnitBare() {
  auto m = New<CreateUnitInfoR2B>();
  m->UnitTemplateID = 2002;
  m->Force = 1;
  return m;
}

// The filled-in room shared by the response, notify and room_desc samples; an edit here touches
// all of their goldens.
Ref<RoomInfo> Room() {
  auto m = New<RoomInfo>();
  m->GameServerID = "gs-1";
  m->RoomID = "room-9";
  m->NetDriverString = "CommonNetWork.NetSession";
  m->ClientConnectString = "127.0.0.1:7001";
  m->Status = 1;
  m->PlayerCount = 3;
  m->PlayerMax = 8;
  m->TotalTimeSEC = 600;
  m->Progress = 0.5f;
  return m;
}

// Leaves several fields at their defaults and gives Dummy a negative value, so the golden covers
// what Room does not.
Ref<RoomInfo> RoomSparse() {
  auto m = New<RoomInfo>();
  m->GameServerID = "gs-2";
  m->RoomID = "room-10";
  m->NetDriverString = "";
  m->Dummy = -1;
  m->Status = 2;
  m->PlayerMax = 4;
  // Above 1, so a codec that held Progress to the range 0 to 1 would fail here. Both 0.5 and 1.25
  // are exact in binary, which keeps rounding out of the bytes.
  m->Progress = 1.25f;
  return m;
}

// Used alone and as the TestToken of enter_room_request, where it puts a message inside a message.
Ref<PlayerWillConnectRequestR2B> WillConnect() {
  auto m = New<PlayerWillConnectRequestR2B>();
  m->SetMessageID(12);
  m->GameServerID = "gs-1";
  m->PlayerUUID = "p-7";
  // Text outside ASCII makes the byte count differ from the character count: these two characters
  // are six bytes in UTF-8.
  m->PlayerDisplayName = "骑士";
  m->Token = "tok-abc";
  m->TokenValidTimeSec = 300;
  m->RoomID = "room-9";
  m->Data = UnitBare();
  return m;
}

// Used alone and as the Data of room_desc, so Scene sits two levels deep there.
Ref<CreateRoomRequestR2B> CreateRoom() {
  auto m = New<CreateRoomRequestR2B>();
  m->SetMessageID(11);
  m->GameServerID = "gs-1";
  m->RoomID = "room-9";
  m->Data = Scene();
  return m;
}

Ref<RoomFinishInfoB2R::PlayerResult> ResultA() {
  auto r = New<RoomFinishInfoB2R::PlayerResult>();
  r->PlayerUUID = "p-7";
  // Has the top bit set: read as a signed 32-bit number it would be -2147483647, so the value
  // shows whether the id stays unsigned.
  r->ZoneObjectID = 0x80000001u;
  r->IsWin = true;
  r->Force = 2;
  r->TotalTakeMoney = 1500;
  r->DeadCount = 1;
  // Does not fit in 32 bits. Cut down to them it would become 705032704, so a narrowed field would
  // not match the golden.
  r->SelfDamage = 5000000000LL;
  r->ItemTemplates = ArrayOf<int32_t>({31, 32});
  r->KillUnitCount = 9;
  r->KillEnemyCount = 7;
  r->KillNeutralityCount = 1;
  r->KillBuildingCount = 1;
  r->KillPlayerCount = 2;
  r->KilledEllitMonsters = ArrayOf<int32_t>({501});
  r->KillPlayers = ArrayOf<Str>({Str("p-8"), Str("玩家")});
  r->MonsterDamage = 123456;
  // Negative on purpose of coverage: together with the 77 in ResultB, both signs of this field
  // reach the golden.
  r->PlayerDamage = -1;
  return r;
}

// The sparse partner of ResultA. In room_finish_info it comes second, so a field misread in the
// first result would also shift this one.
Ref<RoomFinishInfoB2R::PlayerResult> ResultB() {
  auto r = New<RoomFinishInfoB2R::PlayerResult>();
  r->ZoneObjectID = 3;
  r->Force = 1;
  r->DeadCount = 4;
  // An empty array is not the same as no array. This result holds both kinds, so the golden shows
  // whether the codec keeps them apart.
  r->KilledEllitMonsters = New<Array<int32_t>>();
  r->PlayerDamage = 77;
  return r;  // KillPlayers and ItemTemplates stay none
}

// Default-constructs a T, lets fill set its fields, and returns it as Ref<Object> so that the
// lambdas in the table share one return type. An empty fill gives the sample of a new message.
template <class T, class F>
Ref<Object> Make(F fill) {
  auto m = New<T>();
  fill(*m);
  return m;
}

template <class T>
void Ids(T& m, int32_t id) {
  m.SetMessageID(id);
}

// The name is both the key of the golden and the label printed on failure. It must match the
// golden file exactly.
struct RoomCase {
  const char* name;
  // A factory and not a finished object, so each use gets a fresh sample that no earlier test can
  // have changed.
  std::function<Ref<Object>()> make;
};

const std::vector<RoomCase>& RoomCases() {
  // Built on the first call and shared afterwards. Only the factories are stored, so no message is
  // created until a test calls make, by which time the types are registered.
  static const std::vector<RoomCase> cases = {
      // CommonAI.ZoneServer
      {"create_room_info", [] { return Ref<Object>(Scene()); }},
      {"create_room_info_none_vars", [] { return Make<CreateRoomInfoR2B>([](auto&) {}); }},
      {"create_unit_info", [] { return Ref<Object>(Unit()); }},
      {"create_unit_info_none", [] { return Ref<Object>(UnitBare()); }},
      {"room_finish_info",
       [] {
         return Make<RoomFinishInfoB2R>([](RoomFinishInfoB2R& m) {
           m.SceneID = 101;
           m.WinnerForce = 2;
           m.Message = "胜利";
           m.TotalTimeSEC = 600;
           // No list is created first, because a new RoomFinishInfoB2R already holds an empty one.
           // The order matters: a later test expects ResultA at index 0 and ResultB at index 1.
           m.PlayerResults->Add(ResultA());
           m.PlayerResults->Add(ResultB());
           m.BinLog = New<ByteArray>(std::initializer_list<uint8_t>{1, 2, 3});
         });
       }},
      {"room_finish_info_new", [] { return Make<RoomFinishInfoB2R>([](auto&) {}); }},
      {"unit_kill_monster", [] { return Ref<Object>(KillMonster()); }},
      {"unit_got_item", [] { return Ref<Object>(GotItem()); }},
      {"unit_got_money", [] { return Ref<Object>(Money()); }},
      {"unit_use_item",
       [] {
         return Make<UnitUseItemB2R>([](UnitUseItemB2R& m) {
           m.PlayerUUID = "p-7";
           m.ItemTemplateID = 32;
         });
       }},
      {"client_cost_request",
       [] {
         return Make<ClientCostRequestB2R>([](ClientCostRequestB2R& m) {
           Ids(m, 21);
           m.PlayerUUID = "p-7";
           m.CostDiamond = 10;
           m.CostGold = 200;
           m.ItemTemplateID = 31;
         });
       }},
      {"client_cost_response_new", [] { return Make<ClientCostResponseR2B>([](auto&) {}); }},
      {"client_cost_response_failed",
       [] {
         return Make<ClientCostResponseR2B>([](ClientCostResponseR2B& m) {
           Ids(m, 22);
           // The counterpart of client_cost_response_new, whose Result keeps its default of 0.
           m.Result = ClientCostResponseR2B::RESULT_FAILED;
           m.Reason = "not enough";
         });
       }},
      {"close_room_notify",
       [] {
         return Make<CloseRoomNotifyR2B>([](CloseRoomNotifyR2B& m) {
           Ids(m, 23);
           m.Result = 1;
           m.Message = "closing";
           m.TimeDelayMS = 3000;
         });
       }},
      {"send_message_r2b", [] { return Ref<Object>(New<SendMessageR2B>(Str("hello zone"))); }},
      {"send_message_b2r", [] { return Ref<Object>(New<SendMessageB2R>(Str("你好"))); }},
      {"send_message_b2r_none", [] { return Make<SendMessageB2R>([](auto&) {}); }},
      {"send_event_b2r", [] { return Ref<Object>(New<SendEventB2R>(KillMonster())); }},
      {"send_event_b2r_none", [] { return Make<SendEventB2R>([](auto&) {}); }},

      // RoomService.Net.BsClient
      {"room_info", [] { return Ref<Object>(Room()); }},
      {"room_info_sparse", [] { return Ref<Object>(RoomSparse()); }},
      {"create_room_request", [] { return Ref<Object>(CreateRoom()); }},
      {"create_room_request_no_data", [] { return Make<CreateRoomRequestR2B>([](auto&) {}); }},
      {"create_room_response_ok",
       [] {
         return Make<CreateRoomResponseB2R>([](CreateRoomResponseB2R& m) {
           Ids(m, 13);
           m.GameServerID = "gs-1";
           m.Result = CreateRoomResponseB2R::RESULT_OK;
           // Written because the result is a success. The next case sets the same Room with
           // another result, so the two goldens together show that the result decides.
           m.Room = Room();
         });
       }},
      {"create_room_response_exists",
       [] {
         return Make<CreateRoomResponseB2R>([](CreateRoomResponseB2R& m) {
           Ids(m, 14);
           m.GameServerID = "gs-1";
           m.Result = CreateRoomResponseB2R::RESULT_ROOM_EXISTS;
           m.Room = Room();  // not written: the result is no success
         });
       }},
      {"player_will_connect_request", [] { return Ref<Object>(WillConnect()); }},
      {"player_will_connect_response_ok",
       [] {
         return Make<PlayerWillConnectResponseB2R>([](PlayerWillConnectResponseB2R& m) {
           Ids(m, 15);
           m.GameServerID = "gs-1";
           m.Result = PlayerWillConnectResponseB2R::RESULT_OK;
           m.PlayerUUID = "p-7";
           m.Token = "tok-abc";
           m.Room = Room();
         });
       }},
      {"player_will_connect_response_not_exist",
       [] {
         return Make<PlayerWillConnectResponseB2R>([](PlayerWillConnectResponseB2R& m) {
           Ids(m, 16);
           m.GameServerID = "gs-1";
           m.Result = PlayerWillConnectResponseB2R::RESULT_ROOM_NOT_EXIST;
           m.PlayerUUID = "p-7";
         });
       }},
      {"player_enter_room_notify",
       [] { return Ref<Object>(New<PlayerEnterRoomNotifyB2R>(Str("gs-1"), Str("p-7"), Str("room-9"))); }},
      {"player_leave_battle_notify",
       [] {
         return Make<PlayerLeaveBattleNotifyB2R>([](PlayerLeaveBattleNotifyB2R& m) {
           Ids(m, 17);
           m.GameServerID = "gs-1";
           m.PlayerUUID = "p-7";
           m.RoomID = "room-9";
         });
       }},
      {"server_info_notify",
       [] {
         return Make<ServerInfoNotifyB2R>([](ServerInfoNotifyB2R& m) {
           Ids(m, 18);
           m.ClientConnectString = "10.0.0.5:7001";
           m.CurRoomCount = 1;
           m.MaxRoomCount = 50;
           // The list is supplied here, while server_info_notify_none leaves AllRooms as the
           // constructor set it.
           m.AllRooms = New<List<Ref<RoomInfo>>>();
           m.AllRooms->Add(Room());
         });
       }},
      {"server_info_notify_none", [] { return Make<ServerInfoNotifyB2R>([](auto&) {}); }},
      {"room_info_notify",
       [] {
         return Make<RoomInfoNotifyB2R>([](RoomInfoNotifyB2R& m) {
           Ids(m, 19);
           m.Room = Room();
         });
       }},
      {"destroy_room_notify",
       [] {
         return Make<DestroyRoomNotifyB2R>([](DestroyRoomNotifyB2R& m) {
           Ids(m, 20);
           m.GameServerID = "gs-1";
           m.RoomID = "room-9";
         });
       }},
      {"room_event_notify_b2r",
       [] {
         return Make<RoomEventNotifyB2R>([](RoomEventNotifyB2R& m) {
           Ids(m, 24);
           m.GameServerID = "gs-1";
           m.RoomID = "room-9";
           // A record of another class than the event itself. The R2B case that follows leaves its
           // ExtData unset.
           m.ExtData = GotItem();
         });
       }},
      {"room_event_notify_r2b",
       [] {
         return Make<RoomEventNotifyR2B>([](RoomEventNotifyR2B& m) {
           Ids(m, 25);
           m.GameServerID = "gs-1";
           m.RoomID = "room-9";
         });
       }},
      {"kick_player",
       [] {
         return Make<KickPlayerR2B>([](KickPlayerR2B& m) {
           Ids(m, 26);
           m.GameServerID = "gs-1";
           m.PlayerUUID = "p-7";
         });
       }},

      // RoomService.Net.BsServer
      {"enter_room_request",
       [] {
         return Make<EnterRoomRequestC2B>([](EnterRoomRequestC2B& m) {
           Ids(m, 1);
           m.PlayerUUID = "p-7";
           m.Token = "tok-abc";
           m.RoomID = "room-9";
           // Nests three deep: the request holds WillConnect, which in turn holds UnitBare.
           m.TestToken = WillConnect();
         });
       }},
      {"enter_room_request_none", [] { return Make<EnterRoomRequestC2B>([](auto&) {}); }},
      {"enter_room_response_ok",
       [] {
         return Make<EnterRoomResponseB2C>([](EnterRoomResponseB2C& m) {
           Ids(m, 2);
           m.Result = EnterRoomResponseB2C::RESULT_OK;
           m.RoomData = Scene();
           m.PlayerData = Unit();
         });
       }},
      {"enter_room_response_ok_none",
       [] {
         return Make<EnterRoomResponseB2C>([](EnterRoomResponseB2C& m) {
           Ids(m, 3);
           // A success with neither record set, so the golden covers records that are absent even
           // though the result calls for them.
           m.Result = EnterRoomResponseB2C::RESULT_OK;
         });
       }},
      {"enter_room_response_faile",
       [] {
         return Make<EnterRoomResponseB2C>([](EnterRoomResponseB2C& m) {
           Ids(m, 4);
           m.Result = EnterRoomResponseB2C::RESULT_FAILE;
           m.RoomData = Scene();  // neither is written
           m.PlayerData = Unit();
         });
       }},
      {"leave_room_request", [] { return Make<LeaveRoomRequestC2B>([](auto& m) { Ids(m, 99); }); }},
      {"kicked_by_server",
       [] { return Make<KickedByServerNotifyB2C>([](KickedByServerNotifyB2C& m) { m.message = "账号在别处登录"; }); }},
      {"kicked_by_server_none", [] { return Make<KickedByServerNotifyB2C>([](auto&) {}); }},

      // RoomData.Net.BotRunner
      {"room_desc",
       [] {
         return Make<RoomDesc>([](RoomDesc& m) {
           Ids(m, 27);
           m.Info = Room();
           m.Data = CreateRoom();
         });
       }},
      {"query_all_room_desc", [] { return Make<QueryAllRoomDesc>([](auto& m) { Ids(m, 28); }); }},
      {"all_room_desc",
       [] {
         return Make<AllRoomDesc>([](AllRoomDesc& m) {
           Ids(m, 29);
           // This inner description gets no message id and no Data, unlike room_desc, which sets
           // both.
           auto desc = New<RoomDesc>();
           desc->Info = RoomSparse();
           m.Rooms->Add(desc);
         });
       }},
      {"all_room_desc_new", [] { return Make<AllRoomDesc>([](auto&) {}); }},
      {"echo_text_command",
       [] {
         // Built by hand, since Make default-constructs its object and the text here goes in
         // through the constructor.
         auto m = New<EchoTextCommand>(Str("spawn 3"));
         m->SetMessageID(30);
         return Ref<Object>(m);
       }},
      {"echo_text_command_none", [] { return Make<EchoTextCommand>([](auto&) {}); }},
  };
  return cases;
}

// ---- The codec ----

class RoomMessagesTest : public ::testing::Test {
 protected:
  // Decode looks up classes by type id and Encode needs the types known too, so registration has
  // to come before any test body.
  static void SetUpTestSuite() { CommonAIClient::RegisterRoomTypesForTests(); }

  // The pointer form of dynamic_cast gives null for a plain record, where the reference form would
  // throw.
  static bool IsMessage(const Object& o) { return dynamic_cast<const CommonLang::IMessage*>(&o) != nullptr; }

  // A message through the codec; a plain record as a record field holds it.
  std::vector<uint8_t> Encode(const Ref<Object>& o) {
    Ref<ByteArray> out;
    // Dereferences o, so callers must pass a real object; null is not handled.
    if (IsMessage(*o)) {
      // EXPECT and not ASSERT, because an ASSERT can only return from a void function. After a
      // failure the code below still decides what to return.
      EXPECT_TRUE(codec.doEncodeBin(out, o)) << o->GetTypeMeta().FullName();
    } else {
      out = CommonLang::IOUtil::ObjectToBin(&TemplateManager::MessageCodec(), o);
    }
    // An encoding that gave nothing becomes an empty vector. It cannot pass as a match, since
    // EveryCaseEncodesToItsGoldenAndBack insists that the golden is not empty.
    if (out == nullptr) return {};
    return {out->Span().begin(), out->Span().end()};
  }

  // Decodes one frame body that must use up all of `bytes`.
  Ref<Object> Decode(const std::vector<uint8_t>& bytes) {
    CommonLang::MemoryStream in{std::span<const uint8_t>(bytes)};
    Ref<Object> out;
    // The id is peeked from the bytes and not read from the stream, so the stream is still at its
    // start for whichever reader is chosen below.
    const CommonLang::TypeMeta* type = TemplateManager::MessageCodec().GetType(PeekId(bytes));
    // Mirrors the choice made in Encode: messages go through the battle codec, plain records
    // through GetExtAny. An id that has no registered type also takes the second path.
    if (type != nullptr && CommonLang::IMessage::StaticType().IsAssignableFrom(*type)) {
      EXPECT_TRUE(codec.doDecode(in, out));
    } else {
      CommonLang::InputStream reader(&in, &TemplateManager::MessageCodec());
      out = reader.GetExtAny();
    }
    // Catches a reader that stops early. Without it, a trailing field that was never read would go
    // unnoticed in tests that look at only a few fields.
    EXPECT_EQ(in.Position(), static_cast<int64_t>(bytes.size())) << "frame not read to its end";
    return out;
  }

  static int32_t PeekId(const std::vector<uint8_t>& bytes) {
    // Too short to hold an id; 0 is returned so that the shifts below never read past the end.
    if (bytes.size() < 4) return 0;
    // Puts the id together lowest byte first: 10 27 00 00 in hex gives 0x2710, or 10000. The top
    // byte is widened to unsigned before its shift, so a byte of 0x80 or more goes through
    // unsigned arithmetic and only the final cast makes the id negative.
    return static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  }

  TemplateManager templates;
  // Takes a reference to templates, so the order of these two members must stay as it is.
  SynchronizedBattleCodec codec{templates};
};

TEST_F(RoomMessagesTest, EveryCaseEncodesToItsGoldenAndBack) {
  for (const RoomCase& c : RoomCases()) {
    SCOPED_TRACE(c.name);
    const Ref<Object> sample = c.make();
    const std::vector<uint8_t> golden = RoomGolden(c.name);
    // Fatal, because an empty golden would equal the empty result Encode gives for a failed
    // encoding.
    ASSERT_FALSE(golden.empty());
    // Compared as hex text, so that a mismatch prints both frames in a readable form.
    EXPECT_EQ(CommonLang::testing::Hex(Encode(sample)), CommonLang::testing::Hex(golden));

    const Ref<Object> back = Decode(golden);
    ASSERT_NE(back, nullptr);
    // Compares addresses: the same class means the very same TypeMeta object, which is stricter
    // than comparing names.
    EXPECT_EQ(&back->GetTypeMeta(), &sample->GetTypeMeta());
    // Encodes the decoded object a second time to catch fields that decoding lost. It is held
    // against the golden and not against the sample's fields, because a sample may carry values
    // that are never written: the Room of create_room_response_exists, or the id 99 of
    // leave_room_request.
    EXPECT_EQ(CommonLang::testing::Hex(Encode(back)), CommonLang::testing::Hex(golden));
  }
}

// The reverse of the test above. That one fails when a case has no golden; this one fails when a
// golden has no case.
TEST_F(RoomMessagesTest, EveryGoldenHasACase) {
  std::vector<std::string> missing;
  for (const auto& [name, bytes] : CommonLang::testing::GoldenCasesIn(kRoomGoldens)) {
    // These frames hold a record of the wrong class in some field, so no sample is expected to
    // encode to them. The two ForeignRecords tests read them by name.
    if (name.starts_with("mismatch_")) continue;
    bool found = false;
    for (const RoomCase& c : RoomCases()) found = found || name == c.name;
    // Collected and compared once at the end, so that one failure lists every missing name.
    if (!found) missing.push_back(name);
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST_F(RoomMessagesTest, ConditionalPartsFollowTheResult) {
  // A failed entry is the message id and the result, nothing more.
  EXPECT_EQ(RoomGolden("enter_room_response_faile").size(), 4u + 5u);
  // The cast gives null if the frame decoded to another class, which the next check turns into a
  // clean stop before the fields are used.
  const auto failed = std::dynamic_pointer_cast<EnterRoomResponseB2C>(Decode(RoomGolden("enter_room_response_faile")));
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->Result, EnterRoomResponseB2C::RESULT_FAILE);
  // The sample does set RoomData, so null here shows that the record was left out of the frame.
  EXPECT_EQ(failed->RoomData, nullptr);

  const auto ok = std::dynamic_pointer_cast<EnterRoomResponseB2C>(Decode(RoomGolden("enter_room_response_ok")));
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(ok->PlayerData, nullptr);
  EXPECT_EQ(ok->PlayerData->StartFlag, Str("start_a"));
  // The field's own type does not say which record it holds, so the concrete class has to be
  // recovered from the frame.
  ASSERT_NE(std::dynamic_pointer_cast<UnitGotMoneyB2R>(ok->PlayerData->UnitPropData), nullptr);

  // The leave request is its type id alone.
  EXPECT_EQ(RoomGolden("leave_room_request").size(), 4u);

  const auto finish = std::dynamic_pointer_cast<RoomFinishInfoB2R>(Decode(RoomGolden("room_finish_info")));
  ASSERT_NE(finish, nullptr);
  // Fatal, since both indexes used below need two results.
  ASSERT_EQ(finish->PlayerResults->Count(), 2);
  // ResultB never sets KillPlayers, and it must come back as none and not as an empty array.
  EXPECT_EQ((*finish->PlayerResults)[1]->KillPlayers, nullptr);
  EXPECT_EQ((*finish->PlayerResults)[0]->KillPlayers->Length(), 2);
}

// Needs no fixture: the objects are built directly and never encoded or decoded, so no registered
// types are involved.
TEST(RoomMessageShapeTest, NewMessagesAndTextForms) {
  EXPECT_EQ(RoomFinishInfoB2R().PlayerResults->Count(), 0);
  EXPECT_EQ(AllRoomDesc().Rooms->Count(), 0);
  EXPECT_EQ(ClientCostResponseR2B().Result, 0);
  EXPECT_EQ(ClientCostResponseR2B().Reason, Str(""));
  EXPECT_TRUE(CreateUnitInfoR2B().UnitPropData == nullptr);
  EXPECT_EQ(EchoTextCommand(Str("go")).ToString(), Str("go"));
  EXPECT_EQ(EchoTextCommand().ToString(), Str(""));
  EXPECT_FALSE(EchoTextCommand().ToString().IsNull());
  // Three arguments of one type could be swapped without a compile error, so each field is checked
  // against its own distinct value.
  const PlayerEnterRoomNotifyB2R notify(Str("gs"), Str("p"), Str("r"));
  EXPECT_EQ(notify.GameServerID, Str("gs"));
  EXPECT_EQ(notify.PlayerUUID, Str("p"));
  EXPECT_EQ(notify.RoomID, Str("r"));
}

// ---- A field holding a record of another class ----

TEST_F(RoomMessagesTest, ForeignRecordsReadAsNoneWhereTheFieldSaysSo) {
  const auto entered =
      std::dynamic_pointer_cast<EnterRoomResponseB2C>(Decode(RoomGolden("mismatch_enter_room_response")));
  ASSERT_NE(entered, nullptr);
  EXPECT_EQ(entered->MessageID(), 5);
  // With RESULT_OK the records are part of what is read, unlike in the failed entry. The nulls
  // below therefore come from the class mismatch and not from the result.
  EXPECT_EQ(entered->Result, EnterRoomResponseB2C::RESULT_OK);
  EXPECT_EQ(entered->RoomData, nullptr);
  EXPECT_EQ(entered->PlayerData, nullptr);

  const auto created =
      std::dynamic_pointer_cast<CreateRoomRequestR2B>(Decode(RoomGolden("mismatch_create_room_request")));
  ASSERT_NE(created, nullptr);
  // A field next to the foreign record still has its value, so the mismatch costs only that one
  // field and not the message.
  EXPECT_EQ(created->RoomID, Str("room-9"));
  EXPECT_EQ(created->Data, nullptr);

  const auto will =
      std::dynamic_pointer_cast<PlayerWillConnectRequestR2B>(Decode(RoomGolden("mismatch_player_will_connect_request")));
  ASSERT_NE(will, nullptr);
  EXPECT_EQ(will->MessageID(), 7);
  EXPECT_EQ(will->Data, nullptr);
}

TEST_F(RoomMessagesTest, ForeignRecordsElsewhereAreAnInvalidCast) {
  for (const char* name : {"mismatch_room_info_notify", "mismatch_enter_room_request"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> golden = RoomGolden(name);
    Ref<Object> out;
    // Here the mismatch raises an exception: the caller gets neither a false return nor a message
    // with an empty field.
    EXPECT_THROW(codec.doDecodeBin(golden, out), CommonLang::InvalidCastException);
  }
}

// ---- Records inside byte blocks ----

// A room event whose record is a room event, `depth` blocks deep.
Ref<RoomEventNotifyB2R> NestedEvents(int depth) {
  // Stays null on the first pass, so the innermost event carries no record, and a depth of 0
  // returns null.
  Ref<RoomEventNotifyB2R> inner;
  for (int i = 0; i < depth; ++i) {
    auto e = New<RoomEventNotifyB2R>();
    // Ids count outwards from 0: at depth 4 the innermost event has 0 and the outermost 3.
    e->SetMessageID(i);
    e->ExtData = inner;
    inner = e;
  }
  return inner;
}

TEST_F(RoomMessagesTest, BlocksInsideBlocksAreBounded) {
  // A block and the record in it are a nesting level each.
  constexpr int kMostBlocks = CommonLang::IInputStream::kMaxDepth / 2;
  // Tests both sides of the limit. If kMaxDepth were 10, five blocks would use all ten levels and
  // read, while a sixth would need twelve and be refused.
  const struct {
    int depth;
    bool reads;
  } cases[] = {{1, true}, {kMostBlocks, true}, {kMostBlocks + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    // Encoding has to succeed at all three depths, as Encode itself checks; the bound under test
    // applies to reading.
    const std::vector<uint8_t> frame = Encode(NestedEvents(c.depth));
    if (c.reads) {
      const Ref<Object> back = Decode(frame);
      EXPECT_EQ(CommonLang::testing::Hex(Encode(back)), CommonLang::testing::Hex(frame));
    } else {
      Ref<Object> out;
      EXPECT_THROW(codec.doDecodeBin(frame, out), CommonLang::IOException);
    }
  }
}

TEST_F(RoomMessagesTest, BlocksInsideBlocksShareTheOutermostByteLimit) {
  // Every block is shorter than the frame; all of them together, each
  // copied out of the one around it, are longer.
  const std::vector<uint8_t> frame = Encode(NestedEvents(4));
  // The same frame is read twice, first with the reader's own limit and then with one lowered to
  // the frame's length.
  for (const bool fits : {true, false}) {
    SCOPED_TRACE(fits);
    CommonLang::MemoryStream in{std::span<const uint8_t>(frame)};
    CommonLang::InputStream reader(&in, &TemplateManager::MessageCodec());
    // Has to be set before anything is read. A limit checked block by block would still let this
    // frame through. Only a running total goes over it: in a frame of 100 bytes, say, blocks of
    // 80, 60 and 40 each fit but add up to 180.
    if (!fits) reader.BYTES_LIMIT = static_cast<int32_t>(frame.size());
    // Consumes the 4-byte type id, because ReadExternal starts at the message's own fields.
    reader.GetS32();
    // Read directly through ReadExternal, since doDecodeBin is handed bytes and not a reader whose
    // limit could be lowered.
    RoomEventNotifyB2R event;
    if (fits) {
      EXPECT_NO_THROW(event.ReadExternal(reader));
    } else {
      EXPECT_THROW(event.ReadExternal(reader), CommonLang::IOException);
    }
  }
}

}  // namespace
}  // namespace CommonAIClient::RoomMessagesTesting
