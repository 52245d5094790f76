/*
 * Pins the wire format of a few gamepb messages to bytes worked out by hand. Each golden row pairs
 * a function that builds a message with its expected hex; one loop encodes the message, compares,
 * then decodes the hex into a fresh message and compares again. The other tests cover unknown
 * fields, unlisted enum codes and the state of a new message.
 */
#include <gtest/gtest.h>
#include <google/protobuf/util/message_differencer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/gamepb/home_facilities.pb.h"
#include "protocol/gamepb/marquee_card_package_pay.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/gamepb/venture_records.pb.h"
#include "protocol/tests/wire_hex.h"

namespace gamepb {
namespace {

using protocol_test::WireBytes;
using protocol_test::WireHex;

// One row of the golden table. make returns the base class, so that rows of different message
// types fit one vector and one loop.
struct WireGolden {
  const char* name;
  std::function<std::unique_ptr<google::protobuf::Message>()> make;
  const char* hex;  // hand-computed: tag = number << 3 | wire type
};

std::vector<WireGolden> WireGoldens() {
  return {
      {"PayResultTestReq",
       [] {
         auto m = std::make_unique<PayResultTestReq>();
         m->set_platformtype(3);
         // 300 needs two varint bytes, low seven bits first: 300 = 2 * 128 + 44, so 44 with the
         // continuation bit is AC, then 02. The tag 10 is field 2, varint.
         m->set_orderid(300);
         m->set_goodsid(1);
         m->set_result(-1);  // a negative int32 takes ten varint bytes
         return m;
       },
       "08 03 10 AC 02 18 01 20 FF FF FF FF FF FF FF FF FF 01"},
      {"PayResultTestReq defaults are not written",
       [] {
         auto m = std::make_unique<PayResultTestReq>();
         // The value is above the 32-bit range, so the row also shows that the field carries 64
         // bits.
         m->set_orderid(5000000000);
         return m;
       },
       "10 80 E4 97 D0 12"},
      {"PayResultTestRep",
       [] {
         auto m = std::make_unique<PayResultTestRep>();
         m->set_err(Verify_Token_Expired);
         m->set_orderid(300);
         return m;
       },
       "08 9C E3 EA CD 02 10 AC 02"},
      {"PayResultTestRep NoError is not written",
       [] {
         auto m = std::make_unique<PayResultTestRep>();
         m->set_err(NoError);
         return m;
       },
       ""},
      {"AdminCmdReq",
       [] {
         auto m = std::make_unique<AdminCmdReq>();
         m->set_cmd("gold 100");
         m->set_userid(1);
         return m;
       },
       "0A 08 67 6F 6C 64 20 31 30 30 10 01"},
      {"AdminCmdRep",
       [] {
         auto m = std::make_unique<AdminCmdRep>();
         m->set_success(true);
         m->set_errstr("x");
         return m;
       },
       "08 01 12 01 78"},
      {"HomeAdventureDispatch packs its hero list into one field",
       [] {
         auto m = std::make_unique<HomeAdventureDispatch>();
         // The list takes one tag and one byte count: 0A, then 03 for the three bytes 01 and AC
         // 02.
         m->add_herolist(1);
         m->add_herolist(300);
         m->set_taskcid(7);
         return m;
       },
       "0A 03 01 AC 02 18 07"},
      {"VentureUnitBuild writes one field per monster, an empty one as zero bytes",
       [] {
         auto m = std::make_unique<VentureUnitBuild>();
         m->add_monster()->set_monstertype(VentureMonster_Boss);
         // The second monster stays at its defaults but still counts as an element, so it is
         // written as tag 42 with length 00.
         m->add_monster();
         m->set_workstatue(OnRest);
         return m;
       },
       "42 02 20 02 42 00 48 02"},
  };
}

TEST(GamepbWireTest, EncodesTheHandComputedBytesAndDecodesThemBack) {
  for (const WireGolden& golden : WireGoldens()) {
    SCOPED_TRACE(golden.name);
    std::unique_ptr<google::protobuf::Message> sent = golden.make();
    std::string bytes;
    ASSERT_TRUE(sent->SerializeToString(&bytes));
    EXPECT_EQ(WireHex(bytes), golden.hex);

    // New gives an empty message of the same class, without the loop knowing which class that is.
    std::unique_ptr<google::protobuf::Message> received(sent->New());
    ASSERT_TRUE(received->ParseFromString(WireBytes(golden.hex)));
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*sent, *received));
    // An unknown field here would mean that the hex holds a field number or wire type the class
    // does not have.
    EXPECT_EQ(received->GetReflection()->GetUnknownFields(*received).field_count(), 0);
  }
}

TEST(GamepbWireTest, UnknownFieldsAndCodesSurviveAParseAndSerialize) {
  // UserInfo has no field 6; a newer server may send one, and field 40 of any
  // kind. Known fields come out first, in number order, so this input order
  // gives the same bytes back.
  const std::string input = "0A 02 41 6E A8 01 09 30 05 C2 02 02 68 69";
  // Traced: 0A 02 41 6E is field 1, the text An; A8 01 is tag 168 = 21 << 3, field 21 with value
  // 9; 30 05 is field 6 with value 5; C2 02 is tag 322 = 40 << 3 | 2, field 40 with the two bytes
  // 68 69.
  UserInfo info;
  ASSERT_TRUE(info.ParseFromString(WireBytes(input)));
  EXPECT_EQ(info.nick(), "An");
  EXPECT_EQ(info.playerid(), 9);
  EXPECT_EQ(info.GetReflection()->GetUnknownFields(info).field_count(), 2);
  EXPECT_EQ(WireHex(info.SerializeAsString()), input);

  // A code the enum does not list stays the number it was.
  PayResultTestRep rep;
  ASSERT_TRUE(rep.ParseFromString(WireBytes("08 7B")));
  EXPECT_EQ(static_cast<int>(rep.err()), 123);
  EXPECT_EQ(WireHex(rep.SerializeAsString()), "08 7B");
}

TEST(GamepbWireTest, ANewMessageHasEmptyTextsAndListsAndNoRecords) {
  UserInfo info;
  EXPECT_EQ(info.nick(), "");
  EXPECT_EQ(info.talentpoint_size(), 0);
  EXPECT_EQ(info.guideid_size(), 0);
  // A message-typed field tracks presence, so unset can be told from set but empty.
  EXPECT_FALSE(info.has_baseinfo());
  EXPECT_EQ(info.ByteSizeLong(), 0u);
}

}  // namespace
}  // namespace gamepb
