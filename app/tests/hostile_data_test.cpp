// Hostile data through the loaders the program uses: a bundled data root
// is copied, spoiled one way, and loaded as `tolvane zone` and `tolvane
// battle` load it. Every row ends in a refusal that names the file and the
// cause: nothing crashes, hangs or runs on what did read.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cli/battle_run.h"
#include "app/cli/command_output.h"
#include "app/cli/zone_command.h"
#include "app/tests/support/game_factory.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/lang/console.h"
#include "base/tests/support/hostile_bytes.h"
#include "base/tests/support/temp_dir.h"
#include "zone/data/launch_effect.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "app/tests/support/quiet_sink.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;
using CommonLang::New;
using CommonLang::Ref;

// Builds a table of rows, each pairing one change to a fresh copy of the test data with the words
// its refusal must hold. The test fills the table first, from fixed cases and from the templates
// found on disk, and only then runs the rows, so the change functions carry what they need with
// them. Refusal copies, spoils and loads, and brings a thrown exception, a failed command and a
// failed battle down to one string to search. The rows share one temporary folder and the
// process-wide object factory, which Refusal switches for zone rows and puts back.
const fs::path kTestdataDir = fs::path(TOLVANE_TESTDATA);

// A file that can't be opened reads as an empty vector, with no error raised.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

template <class T>
std::vector<uint8_t> Encoded(const Ref<T>& record) {
  // The record goes through the template codec, so the bytes have the form of a stored template
  // and can be cut and spliced as one.
  CommonLang::MemoryStream buffer;
  CommonLang::OutputStream out(&buffer, &CommonAI::Zone::TemplateManager::MessageCodec());
  out.PutExt(record);
  // The array is held in a local so that begin and end below point into the same live buffer.
  const auto bytes = buffer.ToArray();
  return std::vector<uint8_t>(bytes->Span().begin(), bytes->Span().end());
}

// A unit template whose spawn effect is a launch effect whose target
// effect is another, 100,000 deep: a record no writer could write, cut
// off at the bottom.
std::vector<uint8_t> DeeplyNestedUnit() {
  using CommonAI::Zone::LaunchEffect;
  auto level = [](Ref<LaunchEffect> child) {
    auto e = New<LaunchEffect>();
    e->SerialNumber(7);
    e->TargetEffect = std::move(child);
    return e;
  };
  // Encodings one and two levels deep are enough for NestingPrefix to work out the bytes that come
  // before a child. Repeating those bytes gives the depth without building or encoding 100,000
  // linked objects.
  const auto leaf = Encoded(level(nullptr));
  const auto prefix = CommonLang::testing::NestingPrefix(leaf, Encoded(level(level(nullptr))));
  auto unit = New<CommonAI::Zone::UnitInfo>();
  unit->SpawnEffect = level(nullptr);
  const auto whole = Encoded(unit);
  // The unit's spawn effect is built just like `leaf`, so its encoding can be found inside the
  // unit's. Only the bytes before it are kept; the chain takes its place, and neither a leaf nor
  // the rest of the unit follows.
  const auto at = std::search(whole.begin(), whole.end(), leaf.begin(), leaf.end());
  std::vector<uint8_t> bytes(whole.begin(), at);  // the unit up to its spawn effect
  const auto chain = CommonLang::testing::Repeat(prefix, 100000);
  bytes.insert(bytes.end(), chain.begin(), chain.end());
  return bytes;
}

// Every binary template of the battle root.
std::vector<std::string> BattleTemplates() {
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(kTestdataDir / "battle" / "root"))
    if (entry.path().string().ends_with(".xml.xml"))
      out.push_back(fs::relative(entry.path(), kTestdataDir / "battle").generic_string());
  // Directory iteration has no fixed order; sorting keeps the order of the rows the same from run
  // to run.
  std::sort(out.begin(), out.end());
  return out;
}

// Battle and MapBattle load the same copied data and differ only in the scene; the rows that spoil
// a map use MapBattle.
enum class Load { Zone, Battle, MapBattle };

// `spoil` gets a different folder for each kind of load: a zone row sees the root itself
// ("units/1001.xml.xml"), a battle row the folder above it ("root/units/1002.xml.xml",
// "maps/tiny.map").
struct Row {
  std::string name;
  Load load;
  std::function<void(const fs::path&)> spoil;  // given the copy of the data
  std::vector<std::string> said;               // in the refusal
};

using testing::QuietSink;

class HostileDataTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    CommonLang::Console::SetSink(std::make_shared<QuietSink>());
    testing::InstallGameFactory();
  }
  static void TearDownTestSuite() {
    testing::RestoreEngineFactory();
    CommonLang::Console::SetSink(nullptr);
  }

  // The refusal `row` ends in, or "" when the data was taken.
  std::string Refusal(const Row& row) {
    // The counter gives each row an untouched folder, case0, case1 and so on; a recursive copy
    // without an overwrite option would throw on files left by an earlier row.
    const fs::path copy = mTemp.Path() / ("case" + std::to_string(mCases++));
    if (row.load == Load::Zone) {
      // fs::copy creates only the last folder of its target, so the parent of "root" has to exist
      // first.
      fs::create_directories(copy);
      fs::copy(kTestdataDir / "zone" / "editor_min_bin", copy / "root", fs::copy_options::recursive);
      row.spoil(copy / "root");
      // The zone command runs with the engine's factory, while battle rows need the game factory
      // the suite installed. The catch below turns an exception into a failure, so the reinstall
      // after it is still reached.
      testing::RestoreEngineFactory();
      CommandOutput out(false);
      ZoneCommandOptions options;
      options.root = "root";
      try {
        RunZoneCommand(copy, options, out);
      } catch (const std::exception& e) {
        out.Fail(e.what());
      }
      testing::InstallGameFactory();
      return out.FailReason();
    }
    fs::copy(kTestdataDir / "battle", copy, fs::copy_options::recursive);
    row.spoil(copy);
    try {
      BattleData data(BundledBattleFiles(copy));
      BattleRunOptions options;
      if (row.load == Load::MapBattle) options.scene = 9101;
      const BattleOutcome outcome = RunBattle(data, options);
      // A battle can fail without throwing, so the outcome is checked as well as the exception.
      // Any result other than "failed" counts as the data being taken.
      return outcome.result == "failed" ? outcome.error : std::string();
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  CommonLang::testing::TempDir mTemp;
  int mCases = 0;
};

TEST_F(HostileDataTest, EveryHostileFileIsRefusedNamingTheFileAndTheCause) {
  // This folder sits beside the case folders. The files copied into it are intact, so a row that
  // links to them can be refused only for where they are, not for what they hold.
  const fs::path outside = mTemp.Path() / "outside";
  fs::create_directories(outside);
  fs::copy_file(kTestdataDir / "battle" / "root" / "units" / "1001.xml.xml", outside / "1001.xml.xml");
  fs::copy_file(kTestdataDir / "battle" / "maps" / "tiny.map", outside / "tiny.map");
  // These helpers return functions that run later, from Refusal, so file names and bytes are
  // captured by value.
  auto replaceWith = [](const std::string& file, std::vector<uint8_t> bytes) {
    return [file, bytes](const fs::path& root) { WriteBytes(root / file, bytes); };
  };
  auto cutInHalf = [](const std::string& file) {
    return [file](const fs::path& root) {
      auto bytes = ReadBytes(root / file);
      bytes.resize(bytes.size() / 2);
      WriteBytes(root / file, bytes);
    };
  };
  auto linkOut = [](const std::string& file, fs::path target) {
    return [file, target](const fs::path& root) {
      // create_symlink fails when the path already exists, so the real file goes first.
      fs::remove(root / file);
      fs::create_symlink(target, root / file);
    };
  };
  auto mapFixture = [](const std::string& fixture) {
    return [fixture](const fs::path& root) {
      // The damaged map takes over the name tiny.map, which is why those rows look for "tiny.map"
      // and not for the fixture's name.
      fs::copy_file(root / "maps" / fixture, root / "maps" / "tiny.map", fs::copy_options::overwrite_existing);
    };
  };

  std::vector<Row> rows = {
      {"deep nesting", Load::Battle, replaceWith("root/units/1002.xml.xml", DeeplyNestedUnit()),
       {"units/1002.xml", "nested deeper than 512 levels"}},
      {"deep nesting, zone root", Load::Zone, replaceWith("units/1001.xml.xml", DeeplyNestedUnit()),
       {"units/1001.xml", "nested deeper than 512 levels"}},
      {"lying cell count", Load::MapBattle, mapFixture("lying_cells.map"), {"tiny.map", "cell count"}},
      {"lying grid", Load::MapBattle, mapFixture("lying_grid.map"), {"tiny.map", "cell values"}},
      {"zero tile size", Load::MapBattle, mapFixture("zero_tile.map"), {"tiny.map", "zero tile size"}},
      {"empty template", Load::Battle, replaceWith("root/units/1002.xml.xml", {}), {"units/1002.xml"}},
      {"empty map", Load::MapBattle, replaceWith("maps/tiny.map", {}), {"tiny.map"}},
      {"template linked out of the root", Load::Battle,
       linkOut("root/units/1001.xml.xml", outside / "1001.xml.xml"), {"units/1001.xml", "outside"}},
      {"folder linked out of the root", Load::Battle,
       [&](const fs::path& root) {
         // The real folder is moved, not copied, so its contents stay whole and only its place
         // changes. The target name in `outside` is then taken, so one row at most can do this.
         fs::rename(root / "root" / "units", outside / "units");
         fs::create_directory_symlink(outside / "units", root / "root" / "units");
       },
       {"units/", "outside"}},
      {"map linked out of its folder", Load::MapBattle, linkOut("maps/tiny.map", outside / "tiny.map"),
       {"tiny.map", "outside"}},
      {"list entry leaving the root", Load::Zone,
       [](const fs::path& root) { std::ofstream(root / "units" / ".list", std::ios::app) << "\nEscape;../../x\n"; },
       {"../../x"}},
  };
  // Truncation of each record kind: every template cut in half.
  for (const std::string& file : BattleTemplates()) {
    // Drops the leading "root/" (5) and the last ".xml" (4): "root/units/1001.xml.xml" has 23
    // characters, and 14 are kept from position 5.
    const std::string named = file.substr(std::string("root/").size(), file.size() - 5 - 4);  // "units/1001.xml"
    rows.push_back({"truncated " + file, Load::Battle, cutInHalf(file), {named}});
  }
  // These rows expect the full name with both extensions; the nested zone row above looks for
  // "units/1001.xml", which is a prefix of it and matches too.
  for (const char* file : {"units/1001.xml.xml", "skills/2001.xml.xml", "spells/3001.xml.xml",
                           "buffs/4001.xml.xml", "scenes/1.xml.xml", "terrain_definition.xml"})
    rows.push_back({std::string("truncated zone ") + file, Load::Zone, cutInHalf(file), {file}});

  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string refusal = Refusal(row);
    // An accepted row stops the whole test here, while a refusal with the wrong words is only
    // recorded and the next row still runs.
    ASSERT_FALSE(refusal.empty()) << "taken";
    for (const std::string& words : row.said) EXPECT_NE(refusal.find(words), std::string::npos) << refusal;
  }
}

}  // namespace
}  // namespace tolvane
