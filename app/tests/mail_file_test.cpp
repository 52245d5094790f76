#include "app/cli/mail_file.h"

#include <gtest/gtest.h>
#include <google/protobuf/util/json_util.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "base/files/json_reader.h"
#include "base/tests/support/temp_dir.h"
#include "protocol/gamepb/limit_pack_mail.pb.h"

namespace tolvane {
namespace {

// A mails list reads as protobuf's JSON reading of the same list reads it:
// the same mails, or a refusal where that reading refuses.
TEST(MailFileTest, AMailsListReadsAsProtobufReadsIt) {
  const char* lists[] = {
      (R"([{"ID":"5","senderID":"-7","sendTime":"1798761600000","mailType":52,"isRead":2,"title":"t \u00e9",)"
       R"("content":"{}","senderName":"","mailCfgID":801,"awardRecv":true}])"),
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

// What a command gets from a mails file: the document and the push's mails
// (or the error), whether the reader takes the push itself or leaves it in
// the document.
struct MailFileRead {
  std::string error;
  nlohmann::json doc;
  std::string push;  // serialized
  bool pushRead = false;
};

MailFileRead ReadForCommand(const std::string& file, bool takePush) {
  MailFileRead out;
  try {
    gamepb::NewMailS2C push;
    MailFile read = takePush ? ReadMailFile(file, "--mails", push) : ReadMailFile(file, "--mails");
    if (!read.pushRead) MailPushOf(CommonLang::JsonReader::Member(read.doc, "push"), push);
    read.doc.erase("push");
    out.doc = std::move(read.doc);
    out.push = push.SerializeAsString();
    out.pushRead = read.pushRead;
  } catch (const std::exception& e) {
    out.error = e.what();
  }
  return out;
}

// The push read straight from the text gives what the document's road
// gives, for the plain form and for every text outside it, errors
// included; only the plain form is read straight.
TEST(MailFileTest, APushReadStraightFromTheTextIsThePushOfTheDocument) {
  const std::string head = R"({"player":"77","serverTime":"5","mails":[],)";
  const std::string mail =
      R"({"ID":"100001","senderID":"0","sendTime":"1798761600000","mailType":52,"isRead":2,"title":"t \" \u00e9 \ud83d\ude00",)"
      R"("content":"{\"a\":1}","senderName":"","mailCfgID":801,"awardRecv":true,)"
      R"("recInfo":[{"ID":2,"name":"ç¤¼"}],"awards":[{"key":3,"value":"-9000000000"}]})";
  struct Case {
    const char* what;
    std::string text;
    bool straight;
  };
  const Case cases[] = {
      {"plain", head + R"("push":[)" + mail + "," + mail + "]}", true},
      {"plain, blanks between tokens", " \n{ \"push\" : [ " + mail + " ] ,\t\"player\":\"77\",\"serverTime\":\"5\",\"mails\":[]}\r\n",
       true},
      {"an empty push", head + R"("push":[]})", true},
      {"members after the push, nested", head + R"("push":[)" + mail + R"(],"configs":[{"id":1,"x":"],}"}]})", true},
      {"the push twice keeps the last", head + R"("push":[)" + mail + R"(],"push":[]})", false},
      {"an escaped name of the push", head + R"("pu\u0073h":[)" + mail + "]}", false},
      {"a 32-bit number as a text", head + R"("push":[{"mailType":"52"}]})", false},
      {"a field twice", head + R"("push":[{"ID":1,"ID":2}]})", false},
      {"an unknown field", head + R"("push":[{"nosuch":1}]})", false},
      {"a push that is no list", head + R"("push":{"ID":1}})", false},
      {"a raw control character", head + "\"push\":[{\"title\":\"a\tb\"}]}", false},
      {"a lone surrogate", head + R"("push":[{"title":"\ud800"}]})", false},
      {"bytes that are no UTF-8", head + "\"push\":[{\"title\":\"\xC0\xAF\"}]}", false},
      {"an escape JSON does not know", head + R"("push":[{"title":"\'"}]})", false},
      {"a fault after the push", head + R"("push":[)" + mail + R"(],"x":tru})", false},
      {"a fault before the push", R"({"player":"77","serverTime":"5","mails":[],"x":[}],"push":[]})", false},
      {"text after the document", head + R"("push":[]} x)", false},
      {"no player", R"({"serverTime":"5","mails":[],"push":[]})", true},
  };
  const CommonLang::testing::TempDir dir;
  for (const Case& c : cases) {
    const std::string file = dir.File("mails.json");
    std::ofstream(file, std::ios::binary) << c.text;
    const MailFileRead straight = ReadForCommand(file, true);
    const MailFileRead common = ReadForCommand(file, false);
    EXPECT_EQ(straight.error, common.error) << c.what;
    EXPECT_EQ(straight.doc, common.doc) << c.what;
    EXPECT_EQ(straight.push, common.push) << c.what;
    if (common.error.empty()) {
      EXPECT_EQ(straight.pushRead, c.straight) << c.what;
    }
  }
}

}  // namespace
}  // namespace tolvane
