/*
 * Describes the config records to the script type registry, so that scripts can create them and
 * use their fields by name. A macro turns a struct name and its field list into a lambda that
 * builds a ClassBinder, and RegisterConfigParamLuaTypes hands each maker to the registry under a
 * script name. BuildingOrnamentConfig goes through a function instead, which adds methods to what
 * the macro gives. The field lists are written by hand, so a field added to a struct stays unknown
 * to these binders until it is listed here too.
 */
#include "config/config_params_lua_types.h"

#include "base/binding/type_builder.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

// The maker of a record's class: New() and the fields under their own
// names (the script tables' column names), each spelt once, as is the
// class name.
#define CFG_PARAM_FIELD_(b, name) b.Field(#name, &C::name);
// Expands to a lambda without captures, not to a binder, so AddBinder receives the maker itself.
// One token gives both the script name and the member pointer: for HomePlantConfigParam the field
// ID becomes b.Field("ID", &C::ID), and a misspelt field does not compile. The alias C is what
// lets the field macro name the struct, as it is passed only the binder and the field.
#define CFG_PARAM_RECORD(Record, ...)             \
  [] {                                            \
    using C = Record;                             \
    Platform::Lua::ClassBinder<C> b(#Record);     \
    b.Constructor<>();                            \
    CL_FOR_EACH(CFG_PARAM_FIELD_, b, __VA_ARGS__) \
    return b;                                     \
  }

namespace {

Platform::Lua::ClassBinder<BuildingOrnamentConfig> CfgParamOrnament() {
  using C = BuildingOrnamentConfig;
  // The closing () calls the maker at once, so b is a finished binder that can still take methods.
  auto b = CFG_PARAM_RECORD(BuildingOrnamentConfig, skinId, ornamentRes, scaleConfig, relatedPos)();
  b.Method("AddOrnamentRes", &C::AddOrnamentRes, {"res"})
      .Method("AddScaleConfig", &C::AddScaleConfig, {"scale"})
      .Method("AddRelatedPos", &C::AddRelatedPos, {"pos"});
  return b;
}

}  // namespace

void RegisterConfigParamLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The first string is the name scripts use, while the macro gives the binder the bare struct
  // name. The two agree for each record here except BuildingOrnamentConfig.
  registry.AddBinder("IDNumParam", CFG_PARAM_RECORD(IDNumParam, ID, Num, Str));
  registry.AddBinder("ChatLookConfigParam",
                     CFG_PARAM_RECORD(ChatLookConfigParam, ID, ChatLookType, ChatLookGroup, EmojiID,
                                      ChatPictureID));
  registry.AddBinder(
      "BuildingBaseConfigParam",
      CFG_PARAM_RECORD(BuildingBaseConfigParam, BuildingSub, BuildingType, IsProduction, MaxLv,
                       UpgradeCid, MaxNum, BuildingName, Function, OpenType, ManRes, ID,
                       BuildingAreaType, StaffConfiguration, BuildingSize, Pavement, WorkPos,
                       WallPos));
  registry.AddBinder(
      "BuildingFuncPosConfigParam",
      CFG_PARAM_RECORD(BuildingFuncPosConfigParam, ID, DirectArrowScale, DirectArrowMinScale,
                       Function, FuncIcon, HintRes, FuncTipsPosition, HintPosition,
                       ResourcePosition, ProgressBarPosition, NamePosition, LvPosition,
                       CountsPosition, SurePosition));
  registry.AddBinder(
      "BuildingUpgradeConfigParam",
      CFG_PARAM_RECORD(BuildingUpgradeConfigParam, ID, BuildingBase, WorkerNum, SkinID,
                       MaxProduceTime, RecoveryITotem, BuildingLv, BuildRewardBoom));
  registry.AddBinder("HomePlantConfigParam",
                     CFG_PARAM_RECORD(HomePlantConfigParam, ID, Time, ShowTime));
  // The element type of SkelanTime and WorkingTime in HomeResidentConfigParam; a script creates
  // these to fill the two lists.
  registry.AddBinder("SkelanTypeParam", CFG_PARAM_RECORD(SkelanTypeParam, SkelanType_Skelan,
                                                         SkelanType_Name, SkelanType_Time));
  registry.AddBinder("HomeResidentConfigParam", CFG_PARAM_RECORD(HomeResidentConfigParam, ID,
                                                                 UnitCid, SkelanTime, WorkingTime));
  registry.AddBinder("HomeWorkerSynsConfigParam",
                     CFG_PARAM_RECORD(HomeWorkerSynsConfigParam, ID, OutputUp, Level, Quality));
  registry.AddBinder("HonourConfigParam",
                     CFG_PARAM_RECORD(HonourConfigParam, ID, Level, Index, SmallIcon));
  registry.AddBinder("SoundConfigParam", CFG_PARAM_RECORD(SoundConfigParam, IdName, IsCache, IsLoop,
                                                          PlayInterval, ResourcesPath));
  registry.AddBinder("SpellEffectConfigParam",
                     CFG_PARAM_RECORD(SpellEffectConfigParam, IdName, SpellEffectType, Audio));
  registry.AddBinder("UIResourceConfigParam",
                     CFG_PARAM_RECORD(UIResourceConfigParam, UIType, UIPath, UIName,
                                      MainAroundEffect, UIAnimationIn, UIAnimationOut, GoToTagert,
                                      Function, MaskValue, AdaptScreenArea));
  // A plain function pointer serves as the maker here, in the place where the other calls pass a
  // lambda.
  registry.AddBinder("Game.DataCenter.BuildingOrnamentConfig", &CfgParamOrnament);
  registry.AddBinder("MapEffectParam", CFG_PARAM_RECORD(MapEffectParam, fileName, filePath));
  // A class apart from IDNumParam, with Pro and Weight besides ID, Num and Str. HintRes and
  // BuildRewardBoom hold IDNumParam, not this one.
  registry.AddBinder("IdNumStruct", CFG_PARAM_RECORD(IdNumStruct, ID, Num, Str, Pro, Weight));
  registry.AddBinder("PositionStruct",
                     CFG_PARAM_RECORD(PositionStruct, Pos_ID, Pos_X, Pos_Y, Pos_Z, Pos_W));
  // Registered so that a script can create the argument of BuildingOrnamentConfig's AddRelatedPos.
  registry.AddBinder("RelatedPositionStruct",
                     CFG_PARAM_RECORD(RelatedPositionStruct, GridIndex, SubGridIndex, Offset_X,
                                      Offset_Y, Offset_Z));
  registry.AddBinder("HeroAttrTypeStruct",
                     CFG_PARAM_RECORD(HeroAttrTypeStruct, HAT_HeroAttr, HAT_Num, HAT_Per));
}

#undef CFG_PARAM_RECORD
#undef CFG_PARAM_FIELD_
