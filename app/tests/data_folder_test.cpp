// Files under the program's data folders open only inside them: hostile
// names, links out of a data folder, an editor root or a map folder, and
// broken battle maps end in one error naming the file and the cause.

#include "app/cli/data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include "app/cli/battle_run.h"
#include "app/cli/zone_command.h"
#include "app/tests/support/game_factory.h"
#include "base/binding/type_registry.h"
#include "base/lang/console.h"
#include "base/tests/support/temp_dir.h"
#include "zone/zone_types.h"
#include "app/tests/support/quiet_sink.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
const fs::path kTestdata = fs::path(TOLVANE_TESTDATA);

// Gives the message of the exception thrown by the call. The text for no exception matches none of
// the expected causes, so a call that wrongly succeeds fails its check and shows why.
std::string ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "<no error>";
}

using testing::QuietSink;

class DataFolderTest : public ::testing::Test {
 protected:
  // The type registry and the console sink are process-wide, so they are set once for the suite;
  // the sink is put back at the end so that later suites print again.
  static void SetUpTestSuite() {
    CommonLang::RegisterCommonLangTypes(CommonLang::TypeRegistry::Global());
    CommonAI::RegisterZoneTypes(CommonLang::TypeRegistry::Global());
    CommonLang::Console::SetSink(std::make_shared<QuietSink>());
  }
  static void TearDownTestSuite() { CommonLang::Console::SetSink(nullptr); }

  // Must stay declared before `data`, whose initializer reads it; members are initialized in order
  // of declaration.
  CommonLang::testing::TempDir dir;
  const fs::path data = dir.Path() / "data";
};

TEST_F(DataFolderTest, HostileNamesAndLinksOutAreRefusedLinksInsideAreTaken) {
  // Also makes the data folder itself, as the parent of root.
  fs::create_directories(data / "root");
  fs::create_directories(dir.Path() / "outside");
  std::ofstream(data / "knight.xml") << "<x/>";
  std::ofstream(dir.Path() / "secret.xml") << "<x/>";
  // A relative link target is read from the folder holding the link: this one stays in the data
  // folder, while "../secret.xml" below climbs out of it.
  fs::create_symlink("knight.xml", data / "in.xml");
  fs::create_directory_symlink("root", data / "inroot");
  fs::create_symlink("../secret.xml", data / "out.xml");
  fs::create_directory_symlink("../outside", data / "outdir");

  // The answer is the real file behind the link, not the link's own path.
  EXPECT_EQ(ResolveDataFile(data, "in.xml"), fs::canonical(data / "knight.xml"));
  EXPECT_EQ(ResolveDataDir(data, "inroot"), fs::canonical(data / "root"));

  struct Case {
    std::string name;
    bool folder;
    std::string cause;
  };
  // The files and folders outside do exist, so these names are refused for where they lead and not
  // for being absent. The explicit length of 12 keeps the NUL in the name; read as a C string it
  // would end at knight.xml, which is a good file. The last two names exist but are of the other
  // kind, a folder asked for as a file and a file as a folder.
  const Case refused[] = {
      {"../secret.xml", false, "refused data path '../secret.xml' leaves the data folder"},
      {"root/../../outside", true, "leaves the data folder"},
      {(dir.Path() / "secret.xml").string(), false, "is absolute"},
      {"C:knight.xml", false, "has a drive or scheme prefix"},
      {std::string("knight.xml\0.x", 12), false, "contains NUL"},
      {"out.xml", false, "refused data path 'out.xml' resolves to '" + fs::canonical(dir.Path() / "secret.xml").string()},
      {"outdir", true, "outside the data folder '" + fs::canonical(data).string() + "'"},
      {"missing.xml", false, ", missing.xml"},
      {"root", false, "no such data file in " + data.string() + ", root"},
      {"knight.xml", true, "no such data folder in " + data.string() + ", knight.xml"},
  };
  for (const Case& c : refused) {
    const std::string error = ErrorOf([&] { c.folder ? ResolveDataDir(data, c.name) : ResolveDataFile(data, c.name); });
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
  }
}

// An editor root checks its list entries as names; a link inside the root
// that leads out is refused when the file is read, naming it.
TEST_F(DataFolderTest, AnEditorRootWhoseTemplateLinksOutReportsThatFile) {
  const fs::path root = data / "zone_root";
  // The copy below makes zone_root but not its parent.
  fs::create_directories(data);
  fs::copy(kTestdata / "zone" / "editor_min_bin", root, fs::copy_options::recursive);
  fs::create_directories(dir.Path() / "elsewhere");
  fs::create_directories(root / "spare");
  // The template moves out of the data folder and a link takes its place. From units, three steps
  // up pass zone_root and data and reach the temporary folder.
  fs::rename(root / "units" / "1002.xml.xml", dir.Path() / "elsewhere" / "1002.xml.xml");
  fs::create_symlink("../../../elsewhere/1002.xml.xml", root / "units" / "1002.xml.xml");
  // The counterpart: this template also becomes a link, but to a folder inside the root, so it
  // must still load.
  fs::rename(root / "units" / "1001.xml.xml", root / "spare" / "1001.xml.xml");
  fs::create_symlink("../spare/1001.xml.xml", root / "units" / "1001.xml.xml");

  CommandOutput out(true);
  ZoneCommandOptions options;
  options.root = "zone_root";
  // One failure is counted, and the run goes on to load the other template.
  EXPECT_EQ(RunZoneCommand(data, options, out), 1);
  const auto& failures = out.Json()["failures"];
  ASSERT_EQ(failures.size(), 1u);
  const std::string path = failures[0]["path"];
  const std::string message = failures[0]["message"];
  // Only the root is made canonical. Doing so with the whole path would follow the link and name
  // the file outside instead of the one in units.
  EXPECT_EQ(path, (fs::canonical(root) / "units" / "1002.xml.xml").string());
  EXPECT_NE(message.find("data path '" + path + "' resolves to '"), std::string::npos) << message;
  EXPECT_NE(message.find("outside the data folder"), std::string::npos) << message;
  // The knight came through its link inside the root.
  const auto& units = out.Json()["templates"]["units"];
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0]["id"], 1001);
}

// A map battle on a map that cannot be used fails naming the map file and
// why, whether the map is broken or leads out of its folder.
TEST_F(DataFolderTest, AMapBattleOnAnUnusableMapFailsNamingTheFileAndTheCause) {
  // Replaces a process-wide factory, which the last line of the test puts back; the checks in
  // between are EXPECTs so that a failed one does not skip that line.
  testing::InstallGameFactory();
  const fs::path battle = kTestdata / "battle";
  BattleFiles files = BundledBattleFiles(battle);
  // Only the maps folder is swapped; the rest of the battle's files stay the bundled ones.
  files.maps = data / "maps";
  fs::create_directories(files.maps);
  // A good map outside the maps folder. The third case links to it, so that case can fail only
  // because of where the file lies.
  std::ofstream(dir.Path() / "tiny.map", std::ios::binary) << std::ifstream(battle / "maps" / "tiny.map").rdbuf();
  BattleRunOptions options;
  options.scene = 9101;
  options.seed = 1;

  struct Case {
    std::function<void()> make;
    std::string cause;
  };
  const std::string file = "battle map '" + (files.maps / "tiny.map").string() + "': ";
  // Each case puts a different tiny.map in place: one with a zero tile width, one claiming far
  // more cells than its remaining bytes can hold, and a link that climbs two folders out.
  const Case cases[] = {
      {[&] { fs::copy_file(battle / "maps" / "zero_tile.map", files.maps / "tiny.map"); },
       file + "zero tile size (0 x 500)"},
      {[&] { fs::copy_file(battle / "maps" / "lying_cells.map", files.maps / "tiny.map"); },
       file + "cell count 2147483647 does not fit the 8 bytes left"},
      {[&] { fs::create_symlink("../../tiny.map", files.maps / "tiny.map"); },
       "map file name 'tiny.map' resolves to '" + fs::canonical(dir.Path() / "tiny.map").string() + "' outside"},
  };
  for (const Case& c : cases) {
    // Copying a file or making a link fails if the name is taken, so the previous map goes first.
    // On the first round there is nothing to remove, which is no error, and removing a link leaves
    // its target alone.
    fs::remove(files.maps / "tiny.map");
    c.make();
    // Built anew for each case, after the map is in place, so that nothing carries over from the
    // case before.
    const BattleData maps(files);
    const BattleOutcome r = RunBattle(maps, options);
    EXPECT_EQ(r.result, "failed");
    // The message has to start with the cause, not merely contain it.
    EXPECT_EQ(r.error.rfind(c.cause, 0), 0u) << r.error;
  }
  testing::RestoreEngineFactory();
}

}  // namespace
}  // namespace tolvane
