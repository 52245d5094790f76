/*
 * Runs the res command in-process with default options and checks what it loads and what stays
 * held once its loader is destroyed. The command fills a CommandOutput, read as JSON or as printed
 * text depending on the flag given to its constructor. The records it counts sit in process-wide
 * state, so the fixture resets that state around each test. An unusable folder must end in an
 * exception, not in a return code.
 */
#include "app/cli/res_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "resources/game_used_res_comp.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_manager.h"
#include "resources/resource_pool_manager.h"
#include "resources/resource_singleton.h"

namespace tolvane {
namespace {

// Each run starts from a fresh resource stack, as a process would.
class ResCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetStack(); }
  void TearDown() override { ResetStack(); }
  // The expected counts are exact, so a bundle or asset left by an earlier test in the same
  // process would shift them. Running on both sides of a test also keeps its own leftovers, such
  // as the template still held after Destroy, from the next one.
  static void ResetStack() {
    ResourceSingleton<ResourcePoolManager>::TEST_Reset();
    ResourceManager::TEST_Reset();
    ResourceMainfest::TEST_Reset();
    GameUsedResComp::ResetForTests();
  }
};

TEST_F(ResCommandTest, OneLoaderGivesBackWhatItTookOnDestroy) {
  CommandOutput out(true);
  EXPECT_EQ(RunResCommand({}, out), 0);
  const nlohmann::json& j = out.Json();
  EXPECT_EQ(j["bundle_files"], 6);
  EXPECT_EQ(j["sprite"]["name"], "btn_ok");
  EXPECT_EQ(j["sprite"]["atlas"], "Assets/ABResource/UIAtlas/CommonUI/CommonUI.png");
  EXPECT_EQ(j["text"]["text"], "{\"ID\":1,\"Value\":\"start\"}");
  EXPECT_EQ(j["instance"]["name"], "Box");
  // Held before: the atlas, text and template bundles, the text and
  // template records, the shared atlas and the loader's text entry.
  EXPECT_EQ(j["before"], nlohmann::json::parse(
                             R"({"bundles":3,"bundles_loaded":3,"assets":2,"atlases":1,"loader_entries":1,
                                    "held":["uiatlas_commonui","config","prefabs"]})"));
  // After: only the instance pool's template and its bundle; the others
  // wait, loaded, for their idle time-out.
  EXPECT_EQ(j["after"], nlohmann::json::parse(
                            R"({"bundles":1,"bundles_loaded":3,"assets":1,"atlases":0,"loader_entries":0,
                                   "held":["prefabs"]})"));
  EXPECT_EQ(j["errors"], 0);
  EXPECT_EQ(ResourceManager::ResourceType, ResourceType::Local);
}

TEST_F(ResCommandTest, PrintsTheLoadsAndBothCountsAsText) {
  CommandOutput out(false);
  ASSERT_EQ(RunResCommand({}, out), 0);
  std::ostringstream text;
  out.Write(text);
  std::vector<std::string> lines;
  std::istringstream in(text.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Asserted rather than expected, because lines up to index 5 are read below.
  ASSERT_EQ(lines.size(), 6u) << text.str();
  EXPECT_EQ(lines[1], "sprite: UIAtlas/CommonUI/btn_ok -> btn_ok of atlas Assets/ABResource/UIAtlas/CommonUI/CommonUI.png");
  EXPECT_EQ(lines[3], "instance: Prefabs/Demo/Box -> Box");
  EXPECT_EQ(lines[4], "before Destroy: 3 bundle(s) held (3 loaded), 2 asset(s), 1 atlas(es), 1 loader entry");
  // Zero takes the plural where one takes "loader entry", and the second space after the colon
  // lines the numbers up with the row above.
  EXPECT_EQ(lines[5], "after Destroy:  1 bundle(s) held (3 loaded), 1 asset(s), 0 atlas(es), 0 loader entries");
}

TEST_F(ResCommandTest, RefusesAFolderWithoutABundleSet) {
  CommandOutput out(true);
  ResCommandOptions options;
  options.folder = DefaultResFolder() / "bundle";
  EXPECT_THROW(RunResCommand(options, out), std::runtime_error);
  options.folder = DefaultResFolder() / "none";
  EXPECT_THROW(RunResCommand(options, out), std::runtime_error);
}

}  // namespace
}  // namespace tolvane
