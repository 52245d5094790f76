#include "app/cli/mail_file.h"

#include <gtest/gtest.h>
#include <google/protobuf/util/json_util.h>

#include <stdexcept>
#include <string>

#include "protocol/gamepb/limit_pack_mail.pb.h"

namespace tolvane {
namespace {

// A mails list reads as protobuf's JSON reading of the same list reads it:
// the same mails, or a refusal where that reading refuses.
TEST(MailFileTest, AMailsListReadsAsProtobufReadsIt) {
  const char* lists[] = {
      R"([{"ID":"5","senderID":"-7","sendTime":"1798761600000","mailType":52,"isRead":2,"title":"t \u00e9",)"
      R"("content":"{}","senderName":"","mailCfgID":801,"awardRecv":true}])",
      R"([{"ID":5,"sendTime":-3,"isCollect":1,"isReply":false},{}])",
      R"([{"ID":"1","recInfo":[{"ID":"2","name":"n"},{"ID":3}],"awards":[{"type":1,"key":2,"value":"9000000000"}]}])",
      R"([{"ID":"9223372036854775807","mailCfgID":-2147483648}])",
      R"([{"ID":"007"}])",                    // a leading zero
      R"([{"ID":"1e3"}])",                    // an exponent in a text
      R"([{"ID":"9223372036854775808"}])",    // beyond 64 bits
      R"([{"mailType":"52"}])",               // a 32-bit number as a text
      R"([{"mailType":52.0}])",               // a fraction's form
      R"([{"mailType":2147483648}])",         // beyond 32 bits
      R"([{"awardRecv":"true"}])",
      R"([{"title":null}])",
      R"([{"title":5}])",
      R"([{"nosuch":1}])",
      R"([{"id":1}])",                        // names are matched exactly
      R"([{"recInfo":{"ID":1}}])",            // one where a list goes
      R"([{"recInfo":[null]}])",
      R"([null])",
      R"([5])",
      R"([])",
  };
  for (const char* list : lists) {
    gamepb::NewMailS2C expected;
    const bool reads =
        google::protobuf::util::JsonStringToMessage(std::string("{\"mail\":") + list + "}", &expected).ok();
    gamepb::NewMailS2C read;
    read.add_mail()->set_id(42);  // what the push held before stays
    if (!reads) {
      EXPECT_THROW(MailPushOf(nlohmann::json::parse(list), read), std::runtime_error) << list;
      continue;
    }
    ASSERT_NO_THROW(MailPushOf(nlohmann::json::parse(list), read)) << list;
    ASSERT_GE(read.mail_size(), 1) << list;
    EXPECT_EQ(read.mail(0).id(), 42) << list;
    read.mutable_mail()->DeleteSubrange(0, 1);
    EXPECT_EQ(read.SerializeAsString(), expected.SerializeAsString()) << list;
  }
}

}  // namespace
}  // namespace tolvane
