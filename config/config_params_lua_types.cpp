#include "config/config_params_lua_types.h"

#include "base/binding/type_builder.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

// Fields under their own names (the script tables' column names), each
// spelt once; C is the record type.
#define CFG_PARAM_FIELD_(b, name) b.Field(#name, &C::name);
#define CFG_PARAM_FIELDS(b, ...) CL_FOR_EACH(CFG_PARAM_FIELD_, b, __VA_ARGS__)

template <class T>
ClassBinder<T> CfgParamRecord(const char* name) {
  ClassBinder<T> b(name);
  b.template Constructor<>();
  return b;
}

ClassBinder<IDNumParam> CfgParamIdNum() {
  using C = IDNumParam;
  ClassBinder<C> b = CfgParamRecord<C>("IDNumParam");
  CFG_PARAM_FIELDS(b, ID, Num, Str)
  return b;
}

ClassBinder<ChatLookConfigParam> CfgParamChatLook() {
  using C = ChatLookConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("ChatLookConfigParam");
  CFG_PARAM_FIELDS(b, ID, ChatLookType, ChatLookGroup, EmojiID, ChatPictureID)
  return b;
}

ClassBinder<BuildingBaseConfigParam> CfgParamBuildingBase() {
  using C = BuildingBaseConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("BuildingBaseConfigParam");
  CFG_PARAM_FIELDS(b, BuildingSub, BuildingType, IsProduction, MaxLv, UpgradeCid, MaxNum,
                   BuildingName, Function, OpenType, ManRes, ID, BuildingAreaType,
                   StaffConfiguration, BuildingSize, Pavement, WorkPos, WallPos)
  return b;
}

ClassBinder<BuildingFuncPosConfigParam> CfgParamBuildingFuncPos() {
  using C = BuildingFuncPosConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("BuildingFuncPosConfigParam");
  CFG_PARAM_FIELDS(b, ID, DirectArrowScale, DirectArrowMinScale, Function, FuncIcon, HintRes,
                   FuncTipsPosition, HintPosition, ResourcePosition, ProgressBarPosition,
                   NamePosition, LvPosition, CountsPosition, SurePosition)
  return b;
}

ClassBinder<BuildingUpgradeConfigParam> CfgParamBuildingUpgrade() {
  using C = BuildingUpgradeConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("BuildingUpgradeConfigParam");
  CFG_PARAM_FIELDS(b, ID, BuildingBase, WorkerNum, SkinID, MaxProduceTime, RecoveryITotem,
                   BuildingLv, BuildRewardBoom)
  return b;
}

ClassBinder<HomePlantConfigParam> CfgParamHomePlant() {
  using C = HomePlantConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("HomePlantConfigParam");
  CFG_PARAM_FIELDS(b, ID, Time, ShowTime)
  return b;
}

ClassBinder<SkelanTypeParam> CfgParamSkelanType() {
  using C = SkelanTypeParam;
  ClassBinder<C> b = CfgParamRecord<C>("SkelanTypeParam");
  CFG_PARAM_FIELDS(b, SkelanType_Skelan, SkelanType_Name, SkelanType_Time)
  return b;
}

ClassBinder<HomeResidentConfigParam> CfgParamHomeResident() {
  using C = HomeResidentConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("HomeResidentConfigParam");
  CFG_PARAM_FIELDS(b, ID, UnitCid, SkelanTime, WorkingTime)
  return b;
}

ClassBinder<HomeWorkerSynsConfigParam> CfgParamWorkerSyns() {
  using C = HomeWorkerSynsConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("HomeWorkerSynsConfigParam");
  CFG_PARAM_FIELDS(b, ID, OutputUp, Level, Quality)
  return b;
}

ClassBinder<HonourConfigParam> CfgParamHonour() {
  using C = HonourConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("HonourConfigParam");
  CFG_PARAM_FIELDS(b, ID, Level, Index, SmallIcon)
  return b;
}

ClassBinder<SoundConfigParam> CfgParamSound() {
  using C = SoundConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("SoundConfigParam");
  CFG_PARAM_FIELDS(b, IdName, IsCache, IsLoop, PlayInterval, ResourcesPath)
  return b;
}

ClassBinder<SpellEffectConfigParam> CfgParamSpellEffect() {
  using C = SpellEffectConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("SpellEffectConfigParam");
  CFG_PARAM_FIELDS(b, IdName, SpellEffectType, Audio)
  return b;
}

ClassBinder<UIResourceConfigParam> CfgParamUIResource() {
  using C = UIResourceConfigParam;
  ClassBinder<C> b = CfgParamRecord<C>("UIResourceConfigParam");
  CFG_PARAM_FIELDS(b, UIType, UIPath, UIName, MainAroundEffect, UIAnimationIn, UIAnimationOut,
                   GoToTagert, Function, MaskValue, AdaptScreenArea)
  return b;
}

ClassBinder<BuildingOrnamentConfig> CfgParamOrnament() {
  using C = BuildingOrnamentConfig;
  ClassBinder<C> b = CfgParamRecord<C>("BuildingOrnamentConfig");
  CFG_PARAM_FIELDS(b, skinId, ornamentRes, scaleConfig, relatedPos)
  b.Method("AddOrnamentRes", &C::AddOrnamentRes, {"res"})
      .Method("AddScaleConfig", &C::AddScaleConfig, {"scale"})
      .Method("AddRelatedPos", &C::AddRelatedPos, {"pos"});
  return b;
}

ClassBinder<MapEffectParam> CfgParamMapEffect() {
  using C = MapEffectParam;
  ClassBinder<C> b = CfgParamRecord<C>("MapEffectParam");
  CFG_PARAM_FIELDS(b, fileName, filePath)
  return b;
}

ClassBinder<IdNumStruct> CfgParamIdNumStruct() {
  using C = IdNumStruct;
  ClassBinder<C> b = CfgParamRecord<C>("IdNumStruct");
  CFG_PARAM_FIELDS(b, ID, Num, Str, Pro, Weight)
  return b;
}

ClassBinder<PositionStruct> CfgParamPosition() {
  using C = PositionStruct;
  ClassBinder<C> b = CfgParamRecord<C>("PositionStruct");
  CFG_PARAM_FIELDS(b, Pos_ID, Pos_X, Pos_Y, Pos_Z, Pos_W)
  return b;
}

ClassBinder<RelatedPositionStruct> CfgParamRelatedPosition() {
  using C = RelatedPositionStruct;
  ClassBinder<C> b = CfgParamRecord<C>("RelatedPositionStruct");
  CFG_PARAM_FIELDS(b, GridIndex, SubGridIndex, Offset_X, Offset_Y, Offset_Z)
  return b;
}

ClassBinder<HeroAttrTypeStruct> CfgParamHeroAttrType() {
  using C = HeroAttrTypeStruct;
  ClassBinder<C> b = CfgParamRecord<C>("HeroAttrTypeStruct");
  CFG_PARAM_FIELDS(b, HAT_HeroAttr, HAT_Num, HAT_Per)
  return b;
}

#undef CFG_PARAM_FIELDS
#undef CFG_PARAM_FIELD_

}  // namespace

void RegisterConfigParamLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("IDNumParam", &CfgParamIdNum);
  registry.AddBinder("ChatLookConfigParam", &CfgParamChatLook);
  registry.AddBinder("BuildingBaseConfigParam", &CfgParamBuildingBase);
  registry.AddBinder("BuildingFuncPosConfigParam", &CfgParamBuildingFuncPos);
  registry.AddBinder("BuildingUpgradeConfigParam", &CfgParamBuildingUpgrade);
  registry.AddBinder("HomePlantConfigParam", &CfgParamHomePlant);
  registry.AddBinder("SkelanTypeParam", &CfgParamSkelanType);
  registry.AddBinder("HomeResidentConfigParam", &CfgParamHomeResident);
  registry.AddBinder("HomeWorkerSynsConfigParam", &CfgParamWorkerSyns);
  registry.AddBinder("HonourConfigParam", &CfgParamHonour);
  registry.AddBinder("SoundConfigParam", &CfgParamSound);
  registry.AddBinder("SpellEffectConfigParam", &CfgParamSpellEffect);
  registry.AddBinder("UIResourceConfigParam", &CfgParamUIResource);
  registry.AddBinder("Game.DataCenter.BuildingOrnamentConfig", &CfgParamOrnament);
  registry.AddBinder("MapEffectParam", &CfgParamMapEffect);
  registry.AddBinder("IdNumStruct", &CfgParamIdNumStruct);
  registry.AddBinder("PositionStruct", &CfgParamPosition);
  registry.AddBinder("RelatedPositionStruct", &CfgParamRelatedPosition);
  registry.AddBinder("HeroAttrTypeStruct", &CfgParamHeroAttrType);
}
