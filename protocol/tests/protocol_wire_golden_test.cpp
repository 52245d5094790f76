#include <gtest/gtest.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/util/message_differencer.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/pb_registry.h"
#include "protocol/tests/wire_hex.h"
#include "tolvane_paths.h"

namespace {

namespace pb = google::protobuf;

// One line of testdata/protocol/wire_goldens.txt (testdata/gen/protocol_wire.py
// writes it from the wire rules, independently of the serializer).
struct WireGoldenCase {
  std::string kind;
  std::string name;
  std::string type;
  std::string text;
  std::string inputHex;
  std::string outputHex;
};

std::vector<std::string> WireGoldenSplit(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (!line.empty() && line.back() == separator) parts.emplace_back();
  return parts;
}

std::vector<WireGoldenCase> WireGoldenCases() {
  std::ifstream file(std::string(TOLVANE_TESTDATA) + "/protocol/wire_goldens.txt");
  std::vector<WireGoldenCase> cases;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> parts = WireGoldenSplit(line, '|');
    if (parts.size() != 6) {
      ADD_FAILURE() << "not six parts: " << line;
      continue;
    }
    cases.push_back({parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]});
  }
  return cases;
}

TEST(ProtocolWireGoldenTest, MessagesEncodeAsTheWireRulesSay) {
  const std::vector<WireGoldenCase> cases = WireGoldenCases();
  ASSERT_GE(cases.size(), 20u);
  int reparsed = 0;
  for (const WireGoldenCase& c : cases) {
    SCOPED_TRACE(c.type + ": " + c.name);
    const pb::Descriptor* descriptor = PbRegistry::FindByFullName(c.type);
    ASSERT_NE(descriptor, nullptr);
    const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(descriptor);
    std::unique_ptr<pb::Message> expected(prototype->New());
    ASSERT_TRUE(pb::TextFormat::ParseFromString(c.text, expected.get())) << c.text;

    if (c.kind == "encode") {
      EXPECT_EQ(protocol_test::WireHex(expected->SerializeAsString()), c.outputHex);
      std::unique_ptr<pb::Message> decoded(prototype->New());
      ASSERT_TRUE(decoded->ParseFromString(protocol_test::WireBytes(c.outputHex)));
      EXPECT_TRUE(pb::util::MessageDifferencer::Equals(*decoded, *expected));
      EXPECT_TRUE(decoded->GetReflection()->GetUnknownFields(*decoded).empty());
    } else {
      ASSERT_EQ(c.kind, "reparse");
      ++reparsed;
      std::unique_ptr<pb::Message> decoded(prototype->New());
      ASSERT_TRUE(decoded->ParseFromString(protocol_test::WireBytes(c.inputHex)));
      EXPECT_EQ(protocol_test::WireHex(decoded->SerializeAsString()), c.outputHex);
      // The fields it knows read as the text says; the others wait aside.
      decoded->DiscardUnknownFields();
      EXPECT_TRUE(pb::util::MessageDifferencer::Equals(*decoded, *expected));
    }
  }
  EXPECT_GE(reparsed, 3);
}

}  // namespace
