/*
 * Checks the generated ErrorCode and PbType tables of gamepb against known members. The first test
 * converts codes to names and back; the second goes from an id to its member name and then asks
 * the generated pool for a class of that name.
 */
#include <gtest/gtest.h>
#include <google/protobuf/descriptor.h>

#include <string>

#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "protocol/gamepb/error_code.pb.h"
#include "protocol/gamepb/marquee_card_package_pay.pb.h"
#include "protocol/gamepb/pb_type.pb.h"

namespace gamepb {
namespace {

TEST(GamepbTablesTest, ErrorCodeNamesServeAsErrorTexts) {
  EXPECT_EQ(ErrorCode_descriptor()->value_count(), 675);
  struct Case {
    int code;
    const char* name;
  };
  const Case cases[] = {
      {0, "NoError"},
      {700000000, "Server_BattleServer_Unavailable"},
      {700101020, "Verify_Token_Expired"},
      {701812010, "Venture_BattleVerifyFailed"},
      {703300100, "Function_Cfg_Err"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ASSERT ends the whole test at the first bad row, while a failed EXPECT lets the remaining
    // checks run.
    ASSERT_TRUE(ErrorCode_IsValid(c.code));
    EXPECT_EQ(ErrorCode_Name(static_cast<ErrorCode>(c.code)), c.name);
    ErrorCode parsed{};
    ASSERT_TRUE(ErrorCode_Parse(c.name, &parsed));
    EXPECT_EQ(parsed, c.code);
  }
  EXPECT_FALSE(ErrorCode_IsValid(123));
  // A number without a member gives an empty name, not an error. The cast itself is allowed
  // because generated proto3 enums can hold unlisted numbers.
  EXPECT_EQ(ErrorCode_Name(static_cast<ErrorCode>(123)), "");
}

TEST(GamepbTablesTest, IdTableTiesEachIdToItsClassByFullName) {
  // Referenced so the classes are linked in and their descriptors registered.
  EXPECT_EQ(AdminCmdReq::descriptor()->full_name(), "gamepb.AdminCmdReq");
  EXPECT_EQ(PayResultTestRep::descriptor()->full_name(), "gamepb.PayResultTestRep");

  struct Case {
    const char* name;
    int id;
  };
  const Case cases[] = {
      {"NotUse", 0},
      {"AdminCmdReq", 1},
      {"AdminCmdRep", 2},
      {"PayResultTestReq", 12206},
      {"PayResultTestRep", 12207},
  };
  const google::protobuf::EnumDescriptor* table = PbType_TypeEnum_descriptor();
  EXPECT_EQ(table->value_count(), 1153);
  const google::protobuf::DescriptorPool* pool = google::protobuf::DescriptorPool::generated_pool();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const google::protobuf::EnumValueDescriptor* value = table->FindValueByNumber(c.id);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->name(), c.name);
    // Among these rows only NotUse, with id 0, has no message class, so its look-up in the pool
    // must give null.
    const bool isClass = c.id != 0;
    EXPECT_EQ(pool->FindMessageTypeByName(std::string("gamepb.") + c.name) != nullptr, isClass);
  }
  EXPECT_EQ(table->FindValueByNumber(5), nullptr);      // a gap in the administrator block
  EXPECT_EQ(table->FindValueByNumber(10476), nullptr);  // and in the home block
}

}  // namespace
}  // namespace gamepb
