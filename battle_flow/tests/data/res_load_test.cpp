// BattleResLoad over the bundled game data: list lines and refused names,
// the two template forms, scene streams, XML objects, the JSON configs and
// releasing what was loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/io/resource.h"
#include "base/lang/exceptions.h"
#include "battle_flow/tests/data/editor_mgr_fixture.h"
#include "resources/asset_loader.h"
#include "zone/data/config.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"

namespace BattleDataTest {
namespace {

using CommonAI::Zone::UnitInfo;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonLang::Str;

// Drives the battle resource loader against bundled files and checks both what comes back and what
// is logged. Res() goes through the fixture's Made(), so asking for the loader also brings its
// manager up; tests that call static functions without Res() call Made() themselves where they
// need it. Log assertions count lines in the fixture's captured log, and the table tests reset
// shared state at the top of each case. The static DEFAULT_LOAD_FROM_BIN switch selects which form
// of a file is tried, so a test that depends on it sets it right before loading.
class ResLoadTest : public Fixture {
 protected:
  BattleResLoad& Res() { return Made().ResLoad(); }
};

TEST_F(ResLoadTest, ListLinesKeepTheLastFieldAndRefuseNamesLeavingTheRoot) {
  // The argument is relative to the data root and names a folder; the loader reads the file "list"
  // inside it, as the path in the error text shows.
  const auto paths = Res().LoadList("/units/broken");
  ASSERT_NE(paths, nullptr);
  std::vector<std::string> got;
  // Copied into a vector so that a mismatch in number, order or text shows up in one comparison.
  for (int32_t i = 0; i < paths->Length(); ++i) got.push_back((*paths)[i].str());
  // One field and blank lines are skipped; three fields give the third,
  // trimmed; the refused names each log one error and the rest goes on.
  EXPECT_EQ(got, (std::vector<std::string>{"GameEditor/data/units/broken/1001", "GameEditor/data/units/broken/1002",
                                           "GameEditor/data/units/broken/1003"}));
  // The error names the list and not the refused entry, so the count is what shows that five names
  // were turned down one by one.
  EXPECT_EQ(LinesWith("LoadList Error : GameEditor/data/units/broken/list").size(), 5u);
}

// A missing list file gives null, which callers can tell from a list with no entries; the second
// half shows that the loader still works after the failure.
TEST_F(ResLoadTest, AMissingListIsNoneWithOneError) {
  EXPECT_EQ(Res().LoadList("/nothing"), nullptr);
  EXPECT_EQ(LinesWith("LoadList Error : GameEditor/data/nothing/list").size(), 1u);
  const auto units = Res().LoadList("/units");
  ASSERT_NE(units, nullptr);
  // Asserted before indexing, since element 0 is read next.
  ASSERT_EQ(units->Length(), 16);
  EXPECT_EQ((*units)[0].str(), "GameEditor/data/units/1001");
}

TEST_F(ResLoadTest, TemplatesReadTheXmlFormFirstThenTheFileItself) {
  const std::string bin = "LoadData Bin Error : GameEditor/data/units/broken/missing.xml.bin";
  const std::string xml = "LoadData Xml Error : GameEditor/data/units/broken/missing.xml";
  // The files behind "first" hold different units, 1001 and 1002, so the ID alone tells which form
  // was read. "zero" and "unknown" yield no unit yet log nothing, while "missing" logs one error
  // for every form tried: two with the switch on, one with it off.
  const struct {
    const char* file;
    bool fromBin;
    int32_t id;                       // 0: none
    std::vector<std::string> errors;  // the errors logged; no error line at all when empty
  } cases[] = {
      {"first", true, 1001, {}},
      {"first", false, 1002, {}},
      // An unpacked folder serves "plain.xml" from "plain" (short paths
      // drop the extension).
      {"plain", true, 1003, {}},
      {"zero", true, 0, {}},
      {"unknown", true, 0, {}},
      {"missing", true, 0, {bin, xml}},
      {"missing", false, 0, {xml}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.fromBin ? " bin" : " plain"));
    // Errors from the previous case would otherwise be counted for this one.
    mLog.Clear();
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = c.fromBin;
    const auto unit = Res().LoadTemplate<UnitInfo>(Str("GameEditor/data/units/broken/") + c.file);
    EXPECT_EQ(unit != nullptr ? unit->ID : 0, c.id);
    std::vector<std::string> errors;
    // Collected in the fixed order bin, xml, so the result can be compared directly with the
    // expected list whatever order the log has.
    for (const std::string& e : {bin, xml})
      if (!LinesWith(e).empty()) errors.push_back(e);
    EXPECT_EQ(errors, c.errors);
    // With no error expected, a line containing "Error" about some other path fails the case too,
    // which the two exact texts above would miss.
    if (c.errors.empty()) {
      EXPECT_TRUE(LinesWith("Error").empty());
    }
  }
}

TEST_F(ResLoadTest, RecordsThatDoNotDecodeReachTheCaller) {
  // The file holds a unit, so asking for a skill fails on the type. Unlike a missing file, this is
  // thrown and not turned into null with a log line.
  EXPECT_THROW(Res().LoadTemplate<CommonAI::Zone::SkillTemplate>("GameEditor/data/units/1001"),
               CommonLang::InvalidCastException);
  EXPECT_THROW(Res().LoadTemplate<UnitInfo>("GameEditor/data/units/broken/short"), std::exception);
  // The too-long record must fail with the specific I/O type, while the short one above may throw
  // whatever derives from std::exception.
  EXPECT_THROW(Res().LoadTemplate<UnitInfo>("GameEditor/data/units/broken/long"), CommonLang::IOException);
}

TEST_F(ResLoadTest, ScenesReadTheNamedFileOrTheNameBeforeItsLastDot) {
  // With the switch on, the name is used as it stands, with or without an extension. With it off,
  // "9001.xml" is cut at the last dot and "9001" is read.
  const struct {
    const char* file;
    bool fromBin;
    const char* read;  // the asset read, or null for none
  } cases[] = {
      {"GameEditor/data/scenes/9001.xml", true, "GameEditor/data/scenes/9001.xml"},
      {"GameEditor/data/scenes/9001.xml", false, "GameEditor/data/scenes/9001"},
      {"GameEditor/data/scenes/9001", true, "GameEditor/data/scenes/9001"},
      {"GameEditor/data/scenes/4242.xml", true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.fromBin ? " bin" : " plain"));
    // Empties the loader so the lookup below finds just what this case read. Without it, the
    // "9001" asset loaded by the second case would satisfy the third.
    Res().Destroy();
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = c.fromBin;
    const auto stream = Res().LoadScene(c.file);
    EXPECT_EQ(stream != nullptr, c.read != nullptr);
    if (c.read != nullptr) {
      // A non-null stream does not say which file it came from; the loader's record of the asset
      // does.
      EXPECT_NE(Res().Loader().FindObjectRes(c.read), nullptr);
    }
  }
}

TEST_F(ResLoadTest, XmlObjectsComeByTheirRootType) {
  Made();
  // No expected object is passed, so the concrete type can come from the XML alone; the cast
  // checks that it is Config.
  const auto config = BattleResLoad::LoadXmlAs("GameEditor/data/config", nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<CommonAI::Zone::Config>(config), nullptr);
  // The object passed in is not handed back as a default: a missing file still gives null and one
  // log line.
  EXPECT_EQ(BattleResLoad::LoadXmlAs("GameEditor/data/nope", CommonLang::New<CommonAI::Zone::Config>()), nullptr);
  EXPECT_EQ(LinesWith("LoadXml Error : GameEditor/data/nope").size(), 1u);
}

TEST_F(ResLoadTest, TheInstalledLoaderServesResourceReads) {
  Made();
  const Str ver = CommonLang::Resource::LoadAllText("GameEditor/data/ver");
  // The text comes back whole, including the final newline.
  EXPECT_EQ(ver.str(), "1.0.0\n2026-12-27\n");
  EXPECT_TRUE(CommonLang::Resource::ExistData("GameEditor/data/units/list"));
  EXPECT_FALSE(CommonLang::Resource::ExistData("GameEditor/data/units/4242"));
  // A missing asset is null here and does not throw, matching the false from ExistData above.
  EXPECT_EQ(CommonLang::Resource::LoadData("GameEditor/data/units/4242"), nullptr);
}

TEST_F(ResLoadTest, DestroyReleasesAndLaterLoadsReadAgain) {
  ASSERT_NE(Res().LoadTemplate<UnitInfo>("GameEditor/data/units/1001"), nullptr);
  EXPECT_GT(Res().Loader().LoadedObjCount(), 0);
  Res().Destroy();
  // The count must drop to zero, yet the loader stays usable: the next load of the same path
  // succeeds again.
  EXPECT_EQ(Res().Loader().LoadedObjCount(), 0);
  EXPECT_NE(Res().LoadTemplate<UnitInfo>("GameEditor/data/units/1001"), nullptr);
}

TEST_F(ResLoadTest, JsonConfigsKeepTheFirstTextOfAKey) {
  // Before loading, a key is null and not an empty text.
  EXPECT_TRUE(BattleResLoad::LoadJson("HeroUnit").IsNull());
  BattleResLoad::LoadAllJsonFile();
  // Each bundled file carries its own key in "Config", so a text stored under the wrong key would
  // show.
  for (const char* key : {"HeroUnit", "HeroUnitLv", "Skill", "Buff", "PetUnit", "PetUnitLv"})
    EXPECT_EQ(BattleResLoad::LoadJson(key).str(), std::string("[{\"Config\":\"") + key + "\",\"ID\":1}]\n") << key;
  AssetLoader loader;
  // HeroUnit already has a text, so pointing it at the Skill file must change nothing. The missing
  // file after it must leave no entry, and loading the full set again must not replace what is
  // there.
  BattleResLoad::LoadJsonConfig(loader, "HeroUnit", "GameEditor/data/config/Skill");
  BattleResLoad::LoadJsonConfig(loader, "Missing", "GameEditor/data/config/Missing");
  BattleResLoad::LoadAllJsonFile();
  EXPECT_EQ(BattleResLoad::LoadJson("HeroUnit").str(), "[{\"Config\":\"HeroUnit\",\"ID\":1}]\n");
  EXPECT_TRUE(BattleResLoad::LoadJson("Missing").IsNull());
}

TEST_F(ResLoadTest, TheJsonRoutineLoadsOneConfigPerFrame) {
  AssetLoader loader;
  const char* keys[] = {"HeroUnit", "HeroUnitLv", "Skill", "Buff", "PetUnit", "PetUnitLv"};
  // This overload returns a routine and works through the caller's loader, unlike the call without
  // arguments that loads everything at once.
  const auto handle = mHost->StartRoutine(BattleResLoad::LoadAllJsonFile(loader));
  for (int frame = 0; frame < 6; ++frame) {
    SCOPED_TRACE(frame);
    // The first config is loaded as soon as the routine starts, before a Step. At frame 2, keys 0
    // to 2 are present and 3 to 5 are still null.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(BattleResLoad::LoadJson(keys[k]).IsNull(), k > frame) << keys[k];
    // Still running at frame 5 although the sixth config is in: the routine needs one more Step to
    // end.
    EXPECT_TRUE(handle.IsRunning());
    Step();
  }
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(loader.LoadedObjCount(), 6);  // the caller's loader holds them
}

}  // namespace
}  // namespace BattleDataTest
