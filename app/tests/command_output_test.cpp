#include "app/cli/command_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tolvane {
namespace {

TEST(CommandOutputTest, BytesOutsideValidUtf8AreEscapedAndTheRestKept) {
  const std::vector<std::pair<std::string, std::string>> table = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE6\xBC\xA2 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE6\xBC\xA2 \xF0\x9F\x98\x80"},
      {"a\xFF" "b", "a\\xFFb"},
      {"\x80", "\\x80"},                           // a lone continuation byte
      {"\xC0\x80", "\\xC0\\x80"},                  // an overlong NUL
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},         // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xE6\xBC", "\\xE6\\xBC"},                  // cut short at the end
      {"\xE6\xBC" "x", "\\xE6\\xBCx"},             // cut short before more text
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
  };
  for (const auto& [in, want] : table) EXPECT_EQ(EscapeInvalidUtf8(in), want) << want;
}

TEST(CommandOutputTest, JsonWithBadTextStillPrintsOneObjectWithTheError) {
  CommandOutput out(true);
  out.Json()["root"] = std::string("r\xFF");
  out.Json()["names"] = {std::string("ok"), std::string("\xC3")};
  out.Json()["by_name"][std::string("k\xFE")] = 1;
  out.Fail(std::string("no such data folder: \xFF"));
  out.Fail("a later reason is not kept");
  std::ostringstream text;
  ASSERT_NO_THROW(out.Write(text));
  const std::string printed = text.str();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.find('\n'), printed.size() - 1);  // one line
  const auto back = nlohmann::json::parse(printed);
  EXPECT_EQ(back["root"], "r\\xFF");
  EXPECT_EQ(back["names"][1], "\\xC3");
  EXPECT_EQ(back["by_name"]["k\\xFE"], 1);
  EXPECT_EQ(back["error"], "no such data folder: \\xFF");

  // On a failure "error" is the failure line, also over a member of the
  // command's own; text mode prints its lines only.
  CommandOutput battle(true);
  battle.Json()["error"] = "frame error";
  battle.Fail("the battle failed: frame error");
  std::ostringstream again;
  battle.Write(again);
  EXPECT_EQ(nlohmann::json::parse(again.str())["error"], "the battle failed: frame error");
  CommandOutput lines(false);
  lines.Line("one");
  lines.Fail("why");
  std::ostringstream plain;
  lines.Write(plain);
  EXPECT_EQ(plain.str(), "one\n");
}

}  // namespace
}  // namespace tolvane
