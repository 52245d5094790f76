/*
 * Checks that the creator functions on Fun hand out new objects with known starting values. The
 * two helper templates take a creator by address and call it twice, so one body serves many result
 * types and the text argument names the creator in a failure. The later tests call the creators
 * directly, for array copies, record defaults and scene objects. The scene object test also
 * depends on call order, because creation fails until a Runtime exists.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_role_view.h"
#include "game_utils/common_query_extra_data.h"
#include "game_utils/fun.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

// Two calls give two distinct, empty instances.
template <class Make>
void FunCreatorsExpectFreshEmpty(Make make, const char* what) {
  // Both results are held until the comparison, so a second object cannot pass or fail by landing
  // on the freed address of the first.
  const auto a = make();
  const auto b = make();
  // Fatal because the last check dereferences the result. ASSERT returns from this helper only, so
  // the calling test still goes on to its next creator.
  ASSERT_NE(a, nullptr) << what;
  EXPECT_NE(a, b) << what;
  EXPECT_EQ(a->Count(), 0) << what;
}

// Two calls give two distinct arrays of `length` zero values.
template <class Make>
void FunCreatorsExpectZeroes(Make make, int32_t length, const char* what) {
  const auto a = make(length);
  const auto b = make(length);
  ASSERT_NE(a, nullptr) << what;
  // Holds for length 0 too: handing out one shared empty array would fail here.
  EXPECT_NE(a, b) << what;
  ASSERT_EQ(a->Length(), length) << what;
  // decltype(v) is a const reference, so the braces bind it to a value-initialized temporary of
  // the element type. With length 0 the body never runs, and only the identity and length checks
  // count.
  for (const auto& v : *a) EXPECT_EQ(v, decltype(v){}) << what;
}

TEST(FunCreatorsTest, CollectionsAndArraysAreFreshAndEmpty) {
  FunCreatorsExpectFreshEmpty(&Fun::CreateEmptyIntegerList, "int list");
  FunCreatorsExpectFreshEmpty(&Fun::CreateEmptyIongList, "long list");
  FunCreatorsExpectFreshEmpty(&Fun::CreateEmptyStringList, "string list");
  FunCreatorsExpectFreshEmpty(&Fun::CreateEmptyHeroIdDic, "hero ids");
  FunCreatorsExpectFreshEmpty(&Fun::CreateEmtpyLongStringDic, "long to text");
  FunCreatorsExpectFreshEmpty(&Fun::CreateEmptyIntIntDic, "int to int");
  FunCreatorsExpectFreshEmpty(&Fun::CreateHeroAttrBuffDic, "hero attributes");
  FunCreatorsExpectFreshEmpty(&Fun::CreateAdventureDispatchList, "dispatches");
  FunCreatorsExpectFreshEmpty(&Fun::CreateRewardItemList, "reward items");
  FunCreatorsExpectFreshEmpty(&Fun::CreatePBEquipItems, "equip items");
  FunCreatorsExpectFreshEmpty(&Fun::CreatePBHomeBuildingRewardInfos, "building rewards");
  FunCreatorsExpectFreshEmpty(&Fun::CreatePBEventRewardSelects, "reward selects");
  FunCreatorsExpectFreshEmpty(&Fun::CreatePBVentureBonfires, "bonfires");
  for (const int32_t length : {0, 3}) {
    FunCreatorsExpectZeroes(&Fun::CreateEmptyIntArray, length, "int array");
    FunCreatorsExpectZeroes(&Fun::CreateEmptyLongArrayByLength, length, "long array");
    FunCreatorsExpectZeroes(&Fun::CreateEmptyFloatArray, length, "float array");
    FunCreatorsExpectZeroes(&Fun::CreateEmptyVector3Array, length, "vector array");
    FunCreatorsExpectZeroes(&Fun::CreateEmptyFormationArray, length, "formation array");
  }
  // A negative length is rejected with an exception and is not treated as 0.
  EXPECT_THROW(Fun::CreateEmptyIntArray(-1), CommonLang::ArgumentOutOfRangeException);
}

TEST(FunCreatorsTest, ArraysFromListsCopyTheElements) {
  const auto ints = Fun::CreateEmptyIntegerList();
  for (const int32_t v : {4, -1, 9}) ints->Add(v);
  const auto array = Fun::CreateEmptyIntegerArray(ints);
  // Had the array shared storage with the list, its first element would now read 100 instead of 4.
  ints->Set(0, 100);  // the array is a copy
  EXPECT_EQ(std::vector<int32_t>(array->begin(), array->end()), (std::vector<int32_t>{4, -1, 9}));
  const auto longs = Fun::CreateEmptyIongList();
  // Bit 40 lies outside 32 bits, so a copy that narrowed the element to int32_t would yield 0.
  longs->Add(int64_t{1} << 40);
  EXPECT_EQ((*Fun::CreateEmptyLongArray(longs))[0], int64_t{1} << 40);
  // An empty list is valid input and gives an array of length 0, while a null list throws.
  EXPECT_EQ(Fun::CreateEmptyLongArray(Fun::CreateEmptyIongList())->Length(), 0);
  EXPECT_THROW(Fun::CreateEmptyIntegerArray(nullptr), CommonLang::ArgumentNullException);
  EXPECT_THROW(Fun::CreateEmptyLongArray(nullptr), CommonLang::ArgumentNullException);
}

TEST(FunCreatorsTest, RecordsHaveTheirDefaults) {
  const auto formation = Fun::CreateEmptyFormation();
  ASSERT_NE(formation->RoleView, nullptr);
  // Each formation needs its own RoleView, since a shared one would carry changes from one
  // formation to another.
  EXPECT_NE(Fun::CreateEmptyFormation()->RoleView, formation->RoleView);
  EXPECT_EQ(formation->RoleView->ID, 0);
  EXPECT_EQ(formation->Index, 0);

  const auto scene = Fun::CreateEmptyStageScene();
  EXPECT_NE(scene, Fun::CreateEmptyStageScene());
  // This default is not zero, so a scene that was merely zero-filled fails here.
  EXPECT_EQ(scene->monsterStrongRate, 10000);

  const auto query = Fun::CreateQueryExtraData();
  EXPECT_NE(query, Fun::CreateQueryExtraData());
  EXPECT_EQ(query->finishTime, 0);
  EXPECT_TRUE(query->showContent.IsNull());

  const auto build = Fun::CreatePBVentureUnitBuild();
  EXPECT_NE(build, Fun::CreatePBVentureUnitBuild());
  // A protobuf message whose fields are all unset serializes to 0 bytes, so the size shows that
  // the creator filled nothing in, without naming the fields.
  EXPECT_EQ(build->ByteSizeLong(), 0u);
  EXPECT_EQ(Fun::CreatePBVentureMonster()->ByteSizeLong(), 0u);
}

TEST(FunCreatorsTest, EmptySceneObjectsBelongToTheRuntime) {
  // Must run before the Runtime below is constructed, as the same call succeeds once one exists.
  EXPECT_THROW(Fun::CreateEmptyGameObject(), CommonLang::InvalidOperationException);
  Platform::Engine::Runtime runtime;
  const auto a = Fun::CreateEmptyGameObject();
  const auto b = Fun::CreateEmptyGameObject();
  ASSERT_TRUE(a);
  // Compares the underlying objects through Get(), not the handles that refer to them.
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(a->GetName(), "New Game Object");
  EXPECT_EQ(a->GetTransform().ChildCount(), 0);
}

}  // namespace
