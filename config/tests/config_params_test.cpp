// The records scripts fill for ConfigTools: what a new one holds, the
// ornament lists that appear on their first element, and the records as
// scripts make and fill them.

#include "config/config_params.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <lua.hpp>

#include "config/config_params_lua_types.h"
#include "config/config_records.h"
#include "game_utils/game_utils_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using CommonLang::List;
using CommonLang::Ref;
using CommonLang::Str;

// A list the record made at once: there, and empty.
template <class L>
bool ParamsCreatedEmpty(const Ref<L>& list) {
  // The null test comes first, so a list that was not created fails the check instead of being
  // dereferenced.
  return list != nullptr && list->Count() == 0;
}

// A new record holds three kinds of fields, and a script has to treat them differently. Created
// lists can be added to at once, object references are null until assigned, and texts are null
// rather than empty.
TEST(ConfigParamsTest, NewRecordsHaveTheirCreatedListsEmptyAndEverythingElseAbsent) {
  const BuildingBaseConfigParam base;
  EXPECT_TRUE(ParamsCreatedEmpty(base.StaffConfiguration));
  EXPECT_TRUE(ParamsCreatedEmpty(base.WorkPos));
  EXPECT_TRUE(ParamsCreatedEmpty(base.WallPos));
  // A reference field stays null until a script assigns an object, so null can mean that the row
  // gave no size.
  EXPECT_EQ(base.BuildingSize, nullptr);
  EXPECT_EQ(base.Pavement, nullptr);
  EXPECT_FALSE(base.IsProduction);

  const BuildingFuncPosConfigParam funcPos;
  EXPECT_TRUE(ParamsCreatedEmpty(funcPos.Function));
  EXPECT_TRUE(ParamsCreatedEmpty(funcPos.FuncIcon));
  EXPECT_TRUE(ParamsCreatedEmpty(funcPos.HintRes));
  EXPECT_EQ(funcPos.SurePosition, nullptr);

  const HomeResidentConfigParam resident;
  EXPECT_TRUE(ParamsCreatedEmpty(resident.SkelanTime));
  EXPECT_TRUE(ParamsCreatedEmpty(resident.WorkingTime));

  // An upgrade row without a reward keeps this null; there is no zero-filled IDNumParam in its
  // place.
  EXPECT_EQ(BuildingUpgradeConfigParam().BuildRewardBoom, nullptr);
  EXPECT_TRUE(ChatLookConfigParam().ChatPictureID.IsNull());
  EXPECT_TRUE(UIResourceConfigParam().UIName.IsNull());
  EXPECT_TRUE(MapEffectParam().filePath.IsNull());

  // Unlike the lists above, these three start as null and are made by their Add methods, so a
  // reader must test for null before counting.
  const BuildingOrnamentConfig ornament;
  EXPECT_EQ(ornament.ornamentRes, nullptr);
  EXPECT_EQ(ornament.scaleConfig, nullptr);
  EXPECT_EQ(ornament.relatedPos, nullptr);
}

// Each Add method creates its own list on the first call and appends to it afterwards. The kept
// pointer proves the second call did not replace the list, which would drop the first element and
// strand anyone holding it.
TEST(ConfigParamsTest, OrnamentListsAppearOnTheFirstAddAndKeepTheirOrder) {
  BuildingOrnamentConfig ornament;
  ornament.AddScaleConfig(120);
  EXPECT_EQ(ornament.ornamentRes, nullptr);  // only the list added to appears
  EXPECT_EQ(ornament.relatedPos, nullptr);
  const auto scales = ornament.scaleConfig;
  ornament.AddScaleConfig(80);
  EXPECT_EQ(ornament.scaleConfig, scales);  // the same list, not a new one
  ASSERT_EQ(scales->Count(), 2);
  EXPECT_EQ((*scales)[0], 120);
  EXPECT_EQ((*scales)[1], 80);

  ornament.AddOrnamentRes("Flag");
  // A null text is stored as an element and not skipped, so positions stay in step with the calls.
  ornament.AddOrnamentRes(Str());
  ASSERT_EQ(ornament.ornamentRes->Count(), 2);
  EXPECT_EQ((*ornament.ornamentRes)[0], "Flag");
  EXPECT_TRUE((*ornament.ornamentRes)[1].IsNull());

  // The list holds the object that was passed in and not a copy, so the comparison below is of
  // pointers.
  auto pos = std::make_shared<RelatedPositionStruct>();
  pos->GridIndex = 4;
  ornament.AddRelatedPos(pos);
  // Null is an element here too: the list counts two entries, and its reader has to expect a null
  // one.
  ornament.AddRelatedPos(nullptr);
  ASSERT_EQ(ornament.relatedPos->Count(), 2);
  EXPECT_EQ((*ornament.relatedPos)[0], pos);
  EXPECT_EQ((*ornament.relatedPos)[1], nullptr);
}

// Gives each test a Lua state with the record types registered, so chunks can build records just
// as scripts do. Made brings a record back to C++ and Eval brings back a value as text.
class ConfigParamsScriptTest : public ::testing::Test {
 protected:
  // The module lookup finds nothing, so the chunks can use only what is registered here and the
  // state's own globals.
  ConfigParamsScriptTest() : mState([](const std::string&) { return std::nullopt; }) {
    // The registry may go at the end of the constructor, because RegisterAll has by then put the
    // types into the state.
    Platform::Lua::LuaTypeRegistry registry;
    RegisterGameUtilsLuaTypes(registry);  // CVector2
    RegisterConfigParamLuaTypes(registry);
    registry.RegisterAll(mState.State());
  }

  // The native record the chunk returns.
  template <class T>
  Ref<T> Made(const std::string& chunk) {
    // DoString returns the chunk's results as a list and the first is taken, so a chunk has to end
    // in a return; at(0) throws if there is none.
    const Platform::Lua::LuaRef value = std::move(mState.DoString(chunk, "params").at(0));
    // The lock is held while the value is on the Lua stack, from Push to the pop.
    const auto lock = value.Lock();
    lua_State* L = value.Push();
    // The record comes out as a shared pointer, so it stays alive after the Lua reference is
    // dropped on return.
    Ref<T> record = Platform::Lua::Read<std::shared_ptr<T>>(L, -1);
    // Takes off what Push left, so the stack is as high as before the call.
    lua_pop(L, 1);
    return record;
  }
  std::string Eval(const std::string& expression) {
    // The return is put in front, so the argument must be an expression. Statements have to be
    // wrapped in a function that is called on the spot, as the field test does.
    return mState.ToText(mState.DoString("return " + expression, "params").at(0));
  }

  Platform::Lua::AppLuaState mState;
};

// Guards the names scripts use. A field renamed or left out of the Lua registration fails here
// under its type's name, rather than later in a script.
TEST_F(ConfigParamsScriptTest, EveryFieldIsReadAndWrittenByItsName) {
  // The names of one type form a single string split at spaces. Where a literal is broken over two
  // lines, the space at its end is needed: without it, Function and OpenType would be read as one
  // unknown name.
  const struct {
    const char* type;
    const char* fields;
  } records[] = {
      {"IDNumParam", "ID Num Str"},
      {"ChatLookConfigParam", "ID ChatLookType ChatLookGroup EmojiID ChatPictureID"},
      {"BuildingBaseConfigParam",
       "BuildingSub BuildingType IsProduction MaxLv UpgradeCid MaxNum BuildingName Function "
       "OpenType ManRes ID "
       "BuildingAreaType StaffConfiguration BuildingSize Pavement WorkPos WallPos"},
      {"BuildingFuncPosConfigParam",
       "ID DirectArrowScale DirectArrowMinScale Function FuncIcon HintRes FuncTipsPosition "
       "HintPosition "
       "ResourcePosition ProgressBarPosition NamePosition LvPosition CountsPosition SurePosition"},
      {"BuildingUpgradeConfigParam",
       "ID BuildingBase WorkerNum SkinID MaxProduceTime RecoveryITotem BuildingLv BuildRewardBoom"},
      {"HomePlantConfigParam", "ID Time ShowTime"},
      {"SkelanTypeParam", "SkelanType_Skelan SkelanType_Name SkelanType_Time"},
      {"HomeResidentConfigParam", "ID UnitCid SkelanTime WorkingTime"},
      {"HomeWorkerSynsConfigParam", "ID OutputUp Level Quality"},
      {"HonourConfigParam", "ID Level Index SmallIcon"},
      {"SoundConfigParam", "IdName IsCache IsLoop PlayInterval ResourcesPath"},
      {"SpellEffectConfigParam", "IdName SpellEffectType Audio"},
      {"UIResourceConfigParam",
       "UIType UIPath UIName MainAroundEffect UIAnimationIn UIAnimationOut GoToTagert Function "
       "MaskValue "
       "AdaptScreenArea"},
      {"Game.DataCenter.BuildingOrnamentConfig", "skinId ornamentRes scaleConfig relatedPos"},
      {"MapEffectParam", "fileName filePath"},
      {"IdNumStruct", "ID Num Str Pro Weight"},
      {"PositionStruct", "Pos_ID Pos_X Pos_Y Pos_Z Pos_W"},
      {"RelatedPositionStruct", "GridIndex SubGridIndex Offset_X Offset_Y Offset_Z"},
      {"HeroAttrTypeStruct", "HAT_HeroAttr HAT_Num HAT_Per"},
  };
  // Writing back what a new record reads fits every field's kind; an
  // unknown name fails the read.
  for (const auto& r : records) {
    // The chunk makes a record and runs r[f] = r[f] for each word, for example ID, Num and Str of
    // IDNumParam. An error stops it before it returns ok. BuildingOrnamentConfig is reached
    // through its namespace tables, so its type is given with the full path.
    EXPECT_EQ(Eval(std::string("(function() local r = ") + r.type + ".New(); for f in ('" +
                   r.fields + "'):gmatch('%S+') do r[f] = r[f] end; return 'ok' end)()"),
              "ok")
        << r.type;
  }
}

// Follows values from Lua assignment to native fields for the kinds that convert differently:
// flags, vectors, lists, nested records, enums and 64-bit numbers. Fields the script leaves alone
// must still hold what a new record holds.
TEST_F(ConfigParamsScriptTest, ARowMadeAndFilledByAScriptReadsNatively) {
  const auto base = Made<BuildingBaseConfigParam>(R"(
    local row = BuildingBaseConfigParam.New()
    row.ID = 1091; row.IsProduction = true; row.BuildingSize = CVector2.New(3, 2)
    row.StaffConfiguration:Add('Unit:7|Skin:blue')
    row.WorkPos:Add(CVector2.New(1, 5))
    return row)");
  EXPECT_EQ(base->ID, 1091);
  EXPECT_TRUE(base->IsProduction);
  ASSERT_NE(base->BuildingSize, nullptr);
  // Lua passes the integer 3 and the vector stores it as a float.
  EXPECT_EQ(base->BuildingSize->x, 3.0f);
  ASSERT_EQ(base->StaffConfiguration->Count(), 1);
  // The text is kept as written; the record does not split it at the bar or the colon.
  EXPECT_EQ((*base->StaffConfiguration)[0], "Unit:7|Skin:blue");
  ASSERT_EQ(base->WorkPos->Count(), 1);
  EXPECT_EQ((*base->WorkPos)[0]->y, 5.0f);
  EXPECT_EQ(base->Pavement, nullptr);
  // WallPos was not touched and is the empty list the record made, whereas Pavement just above is
  // null.
  EXPECT_EQ(base->WallPos->Count(), 0);

  const auto upgrade = Made<BuildingUpgradeConfigParam>(R"(
    local row = BuildingUpgradeConfigParam.New()
    local boom = IDNumParam.New(); boom.ID = 5; boom.Num = 30; boom.Str = 'boom'
    row.BuildingBase = 2; row.BuildRewardBoom = boom
    return row)");
  EXPECT_EQ(upgrade->BuildingBase, 2);
  // The nested record is made by the script, so it must outlive the script's local variable boom.
  ASSERT_NE(upgrade->BuildRewardBoom, nullptr);
  EXPECT_EQ(upgrade->BuildRewardBoom->Num, 30);
  EXPECT_EQ(upgrade->BuildRewardBoom->Str, "boom");

  // The assert inside the chunk shows that a list not yet made reads as nil in Lua. The three Add
  // calls then create the lists from the script side.
  const auto ornament = Made<BuildingOrnamentConfig>(R"(
    local row = Game.DataCenter.BuildingOrnamentConfig.New()
    assert(row.ornamentRes == nil)
    local pos = RelatedPositionStruct.New(); pos.Offset_Z = -4
    row.skinId = 9; row:AddOrnamentRes('Lamp'); row:AddScaleConfig(150); row:AddRelatedPos(pos)
    return row)");
  EXPECT_EQ(ornament->skinId, 9);
  EXPECT_EQ((*ornament->ornamentRes)[0], "Lamp");
  EXPECT_EQ((*ornament->scaleConfig)[0], 150);
  EXPECT_EQ((*ornament->relatedPos)[0]->Offset_Z, -4);

  // 1 << 40 does not fit in 32 bits, so it shows that HAT_Num crosses at full width. A cut to 32
  // bits would leave 0.
  const auto attr = Made<HeroAttrTypeStruct>(R"(
    local row = HeroAttrTypeStruct.New(); row.HAT_HeroAttr = 3; row.HAT_Num = 1 << 40; row.HAT_Per = -2
    return row)");
  // The script writes a plain number into the enum field, and it arrives as the enum value with
  // that number.
  EXPECT_EQ(static_cast<int32_t>(attr->HAT_HeroAttr), 3);
  EXPECT_EQ(attr->HAT_Num, int64_t{1} << 40);
  EXPECT_EQ(attr->HAT_Per, -2);

  const auto sound = Made<SoundConfigParam>(R"(
    local row = SoundConfigParam.New(); row.IdName = 'Click'; row.IsLoop = true
    return row)");
  EXPECT_EQ(sound->IdName, "Click");
  EXPECT_TRUE(sound->IsLoop);
  // Only IdName and IsLoop were set. IsCache beside them stays false and the path stays null, not
  // empty.
  EXPECT_FALSE(sound->IsCache);
  EXPECT_TRUE(sound->ResourcesPath.IsNull());
}

}  // namespace
