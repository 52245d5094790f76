/*
 * Runs the program's own self-check in-process and expects no failures, both in the printed
 * summary and in the JSON object.
 */
#include "app/cli/self_check.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tolvane {
namespace {

TEST(SelfCheckTest, EveryCheckPasses) {
  CommandOutput out(false);
  EXPECT_EQ(RunSelfCheck(out), 0);
  std::ostringstream text;
  out.Write(text);
  EXPECT_NE(text.str().find("0 failed"), std::string::npos) << text.str();
}

TEST(SelfCheckTest, JsonModePrintsOneObject) {
  CommandOutput out(true);
  RunSelfCheck(out);
  std::ostringstream text;
  out.Write(text);
  const auto parsed = nlohmann::json::parse(text.str());
  EXPECT_EQ(parsed["failures"], 0);
  EXPECT_GE(parsed["checks"].size(), 10u);
  // The first line break is also the last character, so nothing follows the object.
  EXPECT_EQ(text.str().find('\n'), text.str().size() - 1);  // one line
}

}  // namespace
}  // namespace tolvane
