// Fun's creators: fresh collections, arrays and records for the script
// layer, which cannot make native ones itself.

#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "game_utils/common_query_extra_data.h"
#include "game_utils/fun.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "protocol/gamepb/equipment.pb.h"
#include "protocol/gamepb/home_facilities.pb.h"
#include "protocol/gamepb/home_state.pb.h"
#include "protocol/gamepb/shop_tavern_merchant.pb.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

// Builds a new array from the list's elements, in the list's order. The 32-bit and 64-bit list
// converters below share it, so both treat a missing list the same way.
template <class T>
CommonLang::Ref<CommonLang::Array<T>> FunCreatorsArrayOf(
    const CommonLang::Ref<CommonLang::List<T>>& list) {
  // The check has to come before list->Span(), which goes through the reference. A null list is an
  // error for the caller, while an empty list simply gives an array of length 0.
  if (list == nullptr) throw CommonLang::ArgumentNullException("list");
  return CommonLang::New<CommonLang::Array<T>>(std::span<const T>(list->Span()));
}

}  // namespace

// Each call makes a new list, so two scripts that each ask for one never see each other's
// additions. The same holds for the other creators here.
CommonLang::Ref<CommonLang::List<int32_t>> Fun::CreateEmptyIntegerList() {
  return CommonLang::New<CommonLang::List<int32_t>>();
}
CommonLang::Ref<CommonLang::List<int64_t>> Fun::CreateEmptyIongList() {
  return CommonLang::New<CommonLang::List<int64_t>>();
}
CommonLang::Ref<CommonLang::List<CommonLang::Str>> Fun::CreateEmptyStringList() {
  return CommonLang::New<CommonLang::List<CommonLang::Str>>();
}

// The result is filled, not blank: a list of 3 and 5 gives an array of length 2 holding 3 and 5.
// For a blank array of a chosen length use CreateEmptyIntArray.
CommonLang::Ref<CommonLang::Array<int32_t>> Fun::CreateEmptyIntegerArray(
    const CommonLang::Ref<CommonLang::List<int32_t>>& list) {
  return FunCreatorsArrayOf(list);
}
// Like CreateEmptyIntegerArray, this takes its length and contents from the list and throws
// ArgumentNullException for a null one.
CommonLang::Ref<CommonLang::Array<int64_t>> Fun::CreateEmptyLongArray(
    const CommonLang::Ref<CommonLang::List<int64_t>>& list) {
  return FunCreatorsArrayOf(list);
}

// The length is handed to the Array constructor as it is; nothing is checked or clamped here. The
// other creators that take a length work the same way.
CommonLang::Ref<CommonLang::Array<int32_t>> Fun::CreateEmptyIntArray(int32_t length) {
  return CommonLang::New<CommonLang::Array<int32_t>>(length);
}
// The length form has a name of its own because CreateEmptyLongArray already stands for the
// conversion from a list.
CommonLang::Ref<CommonLang::Array<int64_t>> Fun::CreateEmptyLongArrayByLength(int32_t length) {
  return CommonLang::New<CommonLang::Array<int64_t>>(length);
}
CommonLang::Ref<CommonLang::Array<float>> Fun::CreateEmptyFloatArray(int32_t length) {
  return CommonLang::New<CommonLang::Array<float>>(length);
}
CommonLang::Ref<CommonLang::Array<Platform::Engine::Vector3>> Fun::CreateEmptyVector3Array(
    int32_t length) {
  return CommonLang::New<CommonLang::Array<Platform::Engine::Vector3>>(length);
}
// The elements are references and no Formation is made for them here. The caller has to put one in
// each slot it means to use, for instance from CreateEmptyFormation.
CommonLang::Ref<CommonLang::Array<CommonLang::Ref<HalvoCommon::Formation>>>
Fun::CreateEmptyFormationArray(int32_t length) {
  return CommonLang::New<CommonLang::Array<CommonLang::Ref<HalvoCommon::Formation>>>(length);
}

CommonLang::Ref<Fun::HeroIdDic> Fun::CreateEmptyHeroIdDic() {
  return CommonLang::New<HeroIdDic>();
}
CommonLang::Ref<Fun::LongStringDic> Fun::CreateEmtpyLongStringDic() {
  return CommonLang::New<LongStringDic>();
}
CommonLang::Ref<Fun::IntIntDic> Fun::CreateEmptyIntIntDic() {
  return CommonLang::New<IntIntDic>();
}
// This is the dictionary type that AddHeroAttrBuffDic adds into. It can start empty, because that
// method treats a missing attribute as having no amount yet.
CommonLang::Ref<Fun::HeroAttrBuffDic> Fun::CreateHeroAttrBuffDic() {
  return CommonLang::New<HeroAttrBuffDic>();
}

CommonLang::Ref<Fun::MessageList<gamepb::HomeAdventureDispatch>>
Fun::CreateAdventureDispatchList() {
  return CommonLang::New<MessageList<gamepb::HomeAdventureDispatch>>();
}
CommonLang::Ref<Fun::MessageList<gamepb::RewardItem>> Fun::CreateRewardItemList() {
  return CommonLang::New<MessageList<gamepb::RewardItem>>();
}
CommonLang::Ref<Fun::MessageList<gamepb::EquipItem>> Fun::CreatePBEquipItems() {
  return CommonLang::New<MessageList<gamepb::EquipItem>>();
}
CommonLang::Ref<Fun::MessageList<gamepb::HomeBuildingRewardInfo>>
Fun::CreatePBHomeBuildingRewardInfos() {
  return CommonLang::New<MessageList<gamepb::HomeBuildingRewardInfo>>();
}
CommonLang::Ref<Fun::MessageList<gamepb::EventRewardSelect>> Fun::CreatePBEventRewardSelects() {
  return CommonLang::New<MessageList<gamepb::EventRewardSelect>>();
}
CommonLang::Ref<Fun::MessageList<gamepb::VentureBonfire>> Fun::CreatePBVentureBonfires() {
  return CommonLang::New<MessageList<gamepb::VentureBonfire>>();
}
// Gives one message, not a list of them. std::make_shared fits the Ref return type, and a new
// protobuf message starts with its fields at their defaults.
CommonLang::Ref<gamepb::VentureUnitBuild> Fun::CreatePBVentureUnitBuild() {
  return std::make_shared<gamepb::VentureUnitBuild>();
}
CommonLang::Ref<gamepb::VentureMonster> Fun::CreatePBVentureMonster() {
  return std::make_shared<gamepb::VentureMonster>();
}

// The formation is not quite bare: it comes with a RoleView of its own, made anew on each call.
CommonLang::Ref<HalvoCommon::Formation> Fun::CreateEmptyFormation() {
  auto formation = CommonLang::New<HalvoCommon::Formation>();
  // Set before the formation is handed out, so a script can go through RoleView at once. Two
  // formations made here never share a view.
  formation->RoleView = CommonLang::New<HalvoCommon::HalvoRoleView>();
  return formation;
}

CommonLang::Ref<HalvoCommon::StageScene> Fun::CreateEmptyStageScene() {
  return CommonLang::New<HalvoCommon::StageScene>();
}

CommonLang::Ref<CommonQueryExtraData> Fun::CreateQueryExtraData() {
  return CommonLang::New<CommonQueryExtraData>();
}

// Unlike the other creators, this one depends on outside state: an engine runtime must exist, and
// the new object is made by that runtime.
Platform::Engine::Handle<Platform::Engine::SceneObject> Fun::CreateEmptyGameObject() {
  Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  // Without this check the call below would go through a null pointer. Throwing turns a call made
  // while there is no runtime into an error the caller can catch.
  if (runtime == nullptr) throw CommonLang::InvalidOperationException("No engine runtime exists.");
  return runtime->CreateObject("New Game Object");
}
