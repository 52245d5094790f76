// ConfigTools' converters on tables a script builds: the keys each reads
// and in what order, absent keys and tables, and the building row.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/config_records.h"
#include "config/config_rows.h"
#include "config/config_tools.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_marshal.h"

namespace {

using Platform::Lua::LuaRef;

// Gives each test its own Lua state with the marshalling installed, which the converters rely on
// to read tables. The resolver finds nothing, so chunks cannot load other scripts.
class ConfigToolsLuaParseTest : public ::testing::Test {
 protected:
  ConfigToolsLuaParseTest() : mState([](const std::string&) { return std::nullopt; }) {
    Platform::Lua::InstallMarshal(mState.State());
  }

  // Evaluates one expression, not statements, since "return" is put in front. It also serves to
  // read results back, as with table.concat further down.
  LuaRef Table(const std::string& expression) {
    return std::move(mState.DoString("return " + expression, "parse").at(0));
  }

  Platform::Lua::AppLuaState mState;
};

// Sets all five fields that the converter reads, so a comparison with Equals also covers those a
// table leaves out, given here as 0 or null.
IdNumStruct ParseIdNum(int32_t id, int32_t num, CommonLang::Str str, int32_t pro, int32_t weight) {
  IdNumStruct r;
  r.ID = id;
  r.Num = num;
  r.Str = std::move(str);
  r.Pro = pro;
  r.Weight = weight;
  return r;
}

PositionStruct ParsePosition(int32_t id, int32_t x, int32_t y, int32_t z) {
  PositionStruct r;
  r.Pos_ID = id;
  r.Pos_X = x;
  r.Pos_Y = y;
  r.Pos_Z = z;
  return r;
}

RelatedPositionStruct ParseRelated(int32_t grid, int32_t sub, int32_t x, int32_t y, int32_t z) {
  RelatedPositionStruct r;
  r.GridIndex = grid;
  r.SubGridIndex = sub;
  r.Offset_X = x;
  r.Offset_Y = y;
  r.Offset_Z = z;
  return r;
}

// Keys a record does not know, such as Other or Pos_W, are passed over without an error. Even nil
// gives a record with defaults rather than null, which is why the results can be dereferenced at
// once.
TEST_F(ConfigToolsLuaParseTest, RecordsTakeThePresentKeysAndKeepDefaultsForTheRest) {
  const struct {
    const char* table;
    IdNumStruct expected;
  } idNums[] = {
      {"{ ID = 3 }", ParseIdNum(3, 0, nullptr, 0, 0)},
      {"{ ID = 1, Num = 2, Str = 'x', Pro = 4, Weight = 5, Other = 9 }",
       ParseIdNum(1, 2, "x", 4, 5)},
      {"{ Str = '' }", ParseIdNum(0, 0, "", 0, 0)},
      {"{}", ParseIdNum(0, 0, nullptr, 0, 0)},
      {"nil", ParseIdNum(0, 0, nullptr, 0, 0)},
  };
  // A fresh record is parsed for each row of cases, so a value from an earlier table cannot fill
  // in for an absent key.
  for (const auto& c : idNums)
    EXPECT_TRUE(ConfigTools::ParseIdNumStructLuaTable(Table(c.table))->Equals(c.expected))
        << c.table;

  const struct {
    const char* table;
    PositionStruct expected;
  } positions[] = {
      {"{ Pos_ID = 1, Pos_X = 2, Pos_Y = 3, Pos_Z = 4, Pos_W = 5 }", ParsePosition(1, 2, 3, 4)},
      {"{ Pos_Y = -7 }", ParsePosition(0, 0, -7, 0)},
  };
  for (const auto& c : positions)
    EXPECT_TRUE(ConfigTools::ParsePositionStructLuaTable(Table(c.table))->Equals(c.expected))
        << c.table;

  const struct {
    const char* table;
    RelatedPositionStruct expected;
  } related[] = {
      {"{ GridIndex = 1, SubGridIndex = 2, Offset_X = 3, Offset_Y = 4, Offset_Z = 5 }",
       ParseRelated(1, 2, 3, 4, 5)},
      {"{ SubGridIndex = 8 }", ParseRelated(0, 8, 0, 0, 0)},
  };
  for (const auto& c : related)
    EXPECT_TRUE(ConfigTools::ParseRelatedPositionStructLuaTable(Table(c.table))->Equals(c.expected))
        << c.table;
}

TEST_F(ConfigToolsLuaParseTest, ListsConvertElementsInOrderAndAnAbsentTableGivesAnEmptyList) {
  const auto idNums =
      ConfigTools::ParseIdNumStructListLuaTable(Table("{ { ID = 1 }, { ID = 2, Num = 6 } }"));
  // Stops the test when the count is off, since the checks below index into the list. The list
  // counts from 0, so Lua's element 1 is found at [0].
  ASSERT_EQ(idNums->Count(), 2);
  EXPECT_TRUE((*idNums)[0]->Equals(ParseIdNum(1, 0, nullptr, 0, 0)));
  EXPECT_TRUE((*idNums)[1]->Equals(ParseIdNum(2, 6, nullptr, 0, 0)));

  const auto positions =
      ConfigTools::ParsePositionStructListLuaTable(Table("{ { Pos_X = 1 }, { Pos_X = 2 } }"));
  ASSERT_EQ(positions->Count(), 2);
  EXPECT_EQ((*positions)[1]->Pos_X, 2);

  const auto related =
      ConfigTools::ParseRelatedPositionStructListLuaTable(Table("{ { Offset_Z = 3 } }"));
  ASSERT_EQ(related->Count(), 1);
  EXPECT_EQ((*related)[0]->Offset_Z, 3);

  // A missing list and an empty one look the same to callers: both give a list object with no
  // elements, so they can loop over it without a null check.
  for (const char* absent : {"nil", "{}"}) {
    const auto none = ConfigTools::ParsePositionStructListLuaTable(Table(absent));
    ASSERT_NE(none, nullptr) << absent;
    EXPECT_EQ(none->Count(), 0) << absent;
    EXPECT_EQ(ConfigTools::ParseIdNumStructListLuaTable(Table(absent))->Count(), 0) << absent;
    EXPECT_EQ(ConfigTools::ParseRelatedPositionStructListLuaTable(Table(absent))->Count(), 0)
        << absent;
  }
  // A default LuaRef refers to no Lua value at all, not even nil, and must be taken as an absent
  // table as well.
  EXPECT_EQ(ConfigTools::ParseIdNumStructListLuaTable(LuaRef())->Count(), 0);
}

TEST_F(ConfigToolsLuaParseTest, EachConverterReadsItsKeysInItsOrder) {
  // A table that notes every key asked of it and holds nothing.
  mState.DoString(
      "asked = {}\n"
      "function Tracer() return setmetatable({}, { __index = function(_, k) asked[#asked + 1] = k "
      "end }) end",
      "tracer");
  // Lua calls __index only for keys the table lacks, and the tracer's table stays empty, so each
  // lookup is noted in order. The function returns nothing, so the converter sees the key as
  // absent and carries on to the next. Lists and sub tables come back absent too, so of
  // BuildingSize or WallPos only the name is noted, not the keys inside.
  const struct {
    const char* what;
    std::function<void(const LuaRef&)> parse;
    const char* keys;
  } cases[] = {
      {"IdNum", [](const LuaRef& t) { ConfigTools::ParseIdNumStructLuaTable(t); },
       "ID Num Str Pro Weight"},
      {"Position", [](const LuaRef& t) { ConfigTools::ParsePositionStructLuaTable(t); },
       "Pos_ID Pos_X Pos_Y Pos_Z"},
      {"RelatedPosition",
       [](const LuaRef& t) { ConfigTools::ParseRelatedPositionStructLuaTable(t); },
       "GridIndex SubGridIndex Offset_X Offset_Y Offset_Z"},
      {"BuildingConfig", [](const LuaRef& t) { ConfigTools::ParseBuildingConfig(t); },
       "ID BuildingType BuildingSub IsProduction MaxNum MaxLv HomeLvLimit BuildingAreaType "
       "Function BuildingSize "
       "BuildNum WallPos WorkPos StaffConfiguration ManRes BuildingName BuildingIntro "
       "BuildingListIntro OpenType"},
  };
  for (const auto& c : cases) {
    // Tracer writes to the global `asked` by name, so assigning a new table here starts the next
    // case with an empty record.
    mState.DoString("asked = {}", "reset");
    c.parse(Table("Tracer()"));
    EXPECT_EQ(mState.ToText(Table("table.concat(asked, ' ')")), c.keys) << c.what;
  }
}

TEST_F(ConfigToolsLuaParseTest, BuildingConfigTakesItsListedKeysAndSubTables) {
  // The row mixes keys that are read with ones that must be ignored. Hight to StaffSpeak are
  // fields of the config that this converter leaves alone, and the 99s and 'no' sit under sub
  // table keys that must not come through.
  const auto config = ConfigTools::ParseBuildingConfig(Table(R"({
      ID = 1091, BuildingType = 2, BuildingSub = 3, IsProduction = true, MaxNum = 4, MaxLv = 5, HomeLvLimit = 6,
      BuildingAreaType = 1, Function = 4018, ManRes = 7, BuildingName = 8, BuildingIntro = 9,
      BuildingListIntro = 10, OpenType = 11,
      Hight = 12, Pavement = 13, IsBlock = true, BuildingOrder = 14, StaffSpeak = { 15 },
      BuildingSize = { Pos_ID = 99, Pos_X = 3, Pos_Y = 2, Pos_Z = 99 },
      BuildNum = { { ID = 20, Num = 1, Str = 'no', Pro = 99 }, { ID = 21, Num = 2 } },
      WallPos = { { Pos_X = 1, Pos_Y = 0, Pos_Z = 99 } },
      WorkPos = { { GridIndex = 5, SubGridIndex = 6, Offset_X = 7, Offset_Y = 8, Offset_Z = 99 } },
      StaffConfiguration = { 'Unit:7', 'Skin:red|FaceTo:2' } })"));
  EXPECT_EQ(config->ID, 1091);
  // The enum fields are compared as numbers because the converter takes the number from the table
  // as it stands.
  EXPECT_EQ(static_cast<int32_t>(config->BuildingType), 2);
  EXPECT_EQ(static_cast<int32_t>(config->BuildingSub), 3);
  EXPECT_TRUE(config->IsProduction);
  EXPECT_EQ(config->MaxNum, 4);
  EXPECT_EQ(config->MaxLv, 5);
  EXPECT_EQ(config->HomeLvLimit, 6);
  EXPECT_EQ(static_cast<int32_t>(config->BuildingAreaType), 1);
  EXPECT_EQ(static_cast<int32_t>(config->Function), 4018);
  EXPECT_EQ(config->ManRes, 7);
  EXPECT_EQ(config->BuildingName, 8);
  EXPECT_EQ(config->BuildingIntro, 9);
  EXPECT_EQ(config->BuildingListIntro, 10);
  EXPECT_EQ(config->OpenType, 11);
  // Not read: they keep their defaults.
  EXPECT_EQ(config->Hight, 0);
  EXPECT_EQ(config->Pavement, 0);
  EXPECT_FALSE(config->IsBlock);
  EXPECT_EQ(config->BuildingOrder, 0);
  EXPECT_EQ(config->StaffSpeak, nullptr);

  ASSERT_NE(config->BuildingSize, nullptr);
  // Only X and Y are taken from BuildingSize; Pos_ID and Pos_Z were 99 in the table and stay 0.
  EXPECT_TRUE(config->BuildingSize->Equals(ParsePosition(0, 3, 2, 0)));
  ASSERT_EQ(config->BuildNum->Count(), 2);
  // Elements of BuildNum take ID and Num only. ParseIdNumStructLuaTable would also read Str and
  // Pro, so the two are not interchangeable.
  EXPECT_TRUE((*config->BuildNum)[0]->Equals(ParseIdNum(20, 1, nullptr, 0, 0)));
  EXPECT_TRUE((*config->BuildNum)[1]->Equals(ParseIdNum(21, 2, nullptr, 0, 0)));
  ASSERT_EQ(config->WallPos->Count(), 1);
  // As with the size, Pos_Z is dropped, and so is Offset_Z in the WorkPos element below: {5, 6, 7,
  // 8, 99} arrives with 0 in last place.
  EXPECT_TRUE((*config->WallPos)[0]->Equals(ParsePosition(0, 1, 0, 0)));
  ASSERT_EQ(config->WorkPos->Count(), 1);
  EXPECT_TRUE((*config->WorkPos)[0]->Equals(ParseRelated(5, 6, 7, 8, 0)));
  ASSERT_EQ(config->StaffConfiguration->Count(), 2);
  // The staff texts are kept unparsed; splitting them into keys and values is left to
  // ParseStaffConfig.
  EXPECT_EQ((*config->StaffConfiguration)[0], "Unit:7");
  EXPECT_EQ((*config->StaffConfiguration)[1], "Skin:red|FaceTo:2");
}

// Both a row without sub tables and a nil row give a complete config: a size object equal to a
// default PositionStruct and four lists with no elements. Callers may therefore use these members
// without testing for null.
TEST_F(ConfigToolsLuaParseTest, BuildingConfigWithoutSubTablesHasEmptyListsAndAZeroSize) {
  for (const char* row : {"{ ID = 5 }", "nil"}) {
    const auto config = ConfigTools::ParseBuildingConfig(Table(row));
    ASSERT_NE(config->BuildingSize, nullptr) << row;
    EXPECT_TRUE(config->BuildingSize->Equals(PositionStruct())) << row;
    for (const int32_t count : {config->BuildNum->Count(), config->WallPos->Count(),
                                config->WorkPos->Count(), config->StaffConfiguration->Count()})
      EXPECT_EQ(count, 0) << row;
    EXPECT_FALSE(config->IsProduction) << row;
  }
}

// A wrong type is an error, unlike an absent key, which gives the default. The message names the
// place closest to the value: the field for ID and BuildNum, but for a list only the element,
// counted from 1 as in Lua, without the field it belongs to.
TEST_F(ConfigToolsLuaParseTest, AValueOfTheWrongKindFailsNamingItsKey) {
  const struct {
    const char* row;
    const char* message;
  } cases[] = {
      {"{ ID = 'five' }", "field 'ID': integer expected, got string"},
      {"{ BuildNum = 3 }", "field 'BuildNum': table expected, got number"},
      {"{ StaffConfiguration = { 7 } }", "element 1: string expected, got number"},
  };
  for (const auto& c : cases) {
    try {
      ConfigTools::ParseBuildingConfig(Table(c.row));
      // Reached only when the converter did not throw. Without it a conversion that quietly
      // accepts the wrong type would pass.
      ADD_FAILURE() << c.row << " converted";
    } catch (const Platform::Lua::LuaError& e) {
      EXPECT_EQ(e.Message(), c.message) << c.row;
    }
  }
}

}  // namespace
