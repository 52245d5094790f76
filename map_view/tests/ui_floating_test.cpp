// Floating map UI: elements kept on the screen point of a map point or
// object, the reminder and text-bubble pools and their scales.

#include <string>
#include <vector>

#include "config/lang_text.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "map_view/map_ui_element_sync_pos_comp.h"
#include "map_view/tests/ui_fixture.h"

namespace UiTesting {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

// Checks UI elements that float over the map. An element is bound to a map point or object, and
// each frame turns that into a position relative to the screen centre and a scale taken from the
// camera's orthographic size. Reminders and text bubbles come from pools kept per type and return
// there on Recover, while a list per type tracks those in use. Pools and lists are static, so the
// cases rely on the base fixture emptying them.
class UiFloatingTest : public UiWorldTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because both objects below are created in its world and
    // the target hangs under its map root.
    UiWorldTest::SetUp();
    uiParent = &world.MakeParent("UIParent");
    target = world.Runtime().CreateObject("Target", &Root());
    target->GetTransform().SetPosition({1.25f, -0.5f, 0});
  }
  void SetSize(float size) { Camera().SetOrthographicSize(size); }

  Platform::Engine::Transform* uiParent = nullptr;
  Handle<SceneObject> target;
};

struct ScaleCase {
  float size;
  float scale;
};

TEST_F(UiFloatingTest, SyncedElementsScaleWithTheCameraSize) {
  // The values fit a scale of 1 up to size 1.5 that then falls by 0.43 per unit and stops at 0.6.
  // Size 2.0 gives 1 - 0.43 x 0.5 = 0.785; size 2.5 would give 0.57 and is held at 0.6.
  const ScaleCase cases[] = {{1.0f, 1.0f}, {1.5f, 1.0f}, {2.0f, 0.785f}, {2.5f, 0.6f}, {3.0f, 0.6f}};
  auto holder = world.Runtime().CreateObject("Element", uiParent);
  Handle<MapUIElementSyncPosComp> element = holder->AddComponent<MapUIElementSyncPosComp>();
  // Started once, outside the loop: each later size has to be picked up by the running sync during
  // Step.
  element->StartSyncPosByPos({0, 0, 0}, 0, 0);
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(c.size);
    EXPECT_FLOAT_EQ(MapUIElementSyncPosComp::ScaleForSize(c.size), c.scale);
    SetSize(c.size);
    world.Step();
    EXPECT_FLOAT_EQ(element->BindScale, c.scale);
    EXPECT_FLOAT_EQ(holder->GetTransform().GetLocalScale().x, c.scale);
    EXPECT_FLOAT_EQ(element->LastOrthographicSize, c.size);
  }
}

TEST_F(UiFloatingTest, AFixedPointIgnoresTheOffsetsAndPlacesFromTheNextFrame) {
  auto holder = world.Runtime().CreateObject("Element", uiParent);
  Handle<MapUIElementSyncPosComp> element = holder->AddComponent<MapUIElementSyncPosComp>();
  const Vector3 fixed{0.75f, 0.5f, 0};
  element->StartSyncPosByPos(fixed, 5, 7);
  // Starting on a fixed point does not move the element yet; it is placed during the next frame,
  // unlike one bound to an object.
  EXPECT_EQ(holder->GetTransform().GetLocalPosition(), (Vector3{0, 0, 0}));
  world.Step();
  const Vector3 expected = FromCentre(fixed);
  EXPECT_EQ(holder->GetTransform().GetLocalPosition(), (Vector3{expected.x, expected.y, 0}));
  // BindPos keeps the depth of the screen point, while the element's own z is set to 0.
  EXPECT_EQ(element->BindPos, expected);
}

TEST_F(UiFloatingTest, AnObjectIsFollowedWithItsOffsetsAtOnce) {
  auto holder = world.Runtime().CreateObject("Element", uiParent);
  Handle<MapUIElementSyncPosComp> element = holder->AddComponent<MapUIElementSyncPosComp>();
  Handle<LifecycleComp> bound = target->AddComponent<LifecycleComp>();
  // The size must be set before the start and before the expected point is computed, since both
  // depend on the camera's projection.
  SetSize(2.0f);
  int32_t called = 0;
  element->StartSyncPosByObj(bound, 0.5f, 0.25f, [&called] { ++called; });
  EXPECT_EQ(called, 1);
  // The offsets are added in map space before projecting: 1.25 + 0.5 = 1.75 and -0.5 + 0.25 =
  // -0.25. No Step has run yet, so this also proves that the placing is immediate.
  const Vector3 expected = FromCentre({1.75f, -0.25f, 0});
  EXPECT_EQ(holder->GetTransform().GetLocalPosition(), (Vector3{expected.x, expected.y, 0}));
  EXPECT_FLOAT_EQ(holder->GetTransform().GetLocalScale().z, 0.785f);

  target->GetTransform().SetPosition({0, 0, 0});
  // After the cancel the moved target is no longer followed. The element keeps its last place and
  // does not jump back to the origin.
  element->CancelSyncPos();
  world.Step();
  EXPECT_EQ(holder->GetTransform().GetLocalPosition(), (Vector3{expected.x, expected.y, 0}));
  element->Dispose();
  EXPECT_FALSE(element->startSync);
  EXPECT_FALSE(element->TargetObj);
}

TEST_F(UiFloatingTest, AFullReminderPoolDestroysWhatComesBack) {
  // Fills the pool to its limit of 30. The extra element is built without going through the pool,
  // so recovering it finds no room and destroys it.
  MapUIBase::Load<MapUIReminder>(MapUIReminder::PrefabPath, 30);
  ASSERT_EQ(MapUIPool::Count<MapUIReminder>(), 30);
  auto extra = MapUIBase::LoadSceneObject(MapUIReminder::PrefabPath)->GetComponent<MapUIReminder>();
  extra->Recover();
  world.Step();
  EXPECT_FALSE(extra);
  EXPECT_EQ(MapUIPool::Count<MapUIReminder>(), 30);

  Handle<MapUIReminder> used = MapUIReminder::GetReminder(uiParent);
  ASSERT_TRUE(used);
  EXPECT_EQ(MapUIPool::Count<MapUIReminder>(), 29);
  EXPECT_EQ(used->GetTransform().GetParent().Get(), uiParent);
  EXPECT_EQ(MapUIReminder::allUse.size(), 1u);
  used->Recover();
  // The step gives a pending destruction time to happen, so a handle that is still valid
  // afterwards shows that the element really was kept.
  world.Step();
  EXPECT_TRUE(used);
  EXPECT_EQ(MapUIPool::Count<MapUIReminder>(), 30);
  EXPECT_EQ(used->GetTransform().GetParent().Get(), &MapMain::CacheRoot->GetTransform());
  EXPECT_TRUE(MapUIReminder::allUse.empty());
}

TEST_F(UiFloatingTest, PoolGetSkipsDestroyedElementsAndDropsThem) {
  auto first = MapUIReminder::GetReminder(uiParent);
  auto second = MapUIReminder::GetReminder(uiParent);
  MapUIPool::Put<MapUIReminder>(first);
  // Putting an element back twice must not store it twice, or two later callers would share it.
  MapUIPool::Put<MapUIReminder>(first);  // once only
  MapUIPool::Put<MapUIReminder>(second);
  EXPECT_EQ(MapUIPool::Count<MapUIReminder>(), 2);
  world.Runtime().DestroyImmediate(&first->GetSceneObject());
  // Get starts with the oldest entry. That one is dead, so it is dropped and the next returned,
  // which empties the pool although only one element was handed out.
  EXPECT_EQ(MapUIPool::Get<MapUIReminder>(), second);
  EXPECT_EQ(MapUIPool::Count<MapUIReminder>(), 0);
  // Get on an empty pool returns an empty handle and creates nothing, whereas GetReminder above
  // made its elements without any preloading.
  EXPECT_FALSE(MapUIPool::Get<MapUIReminder>());
  EXPECT_FALSE(MapUIPool::Get<MapUITextBubble>());

  MapUIPool::Put<MapUIReminder>(second);
  MapUIPool::ClearAll();
  world.Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(MapUIPool::Count<MapUIReminder>(), 0);
}

TEST_F(UiFloatingTest, PreloadingMakesAtLeastOneElement) {
  // A count of 0 still makes one element. Later loads add to the pool and do not fill it up to a
  // number, so 1 + 3 = 4.
  MapUIBase::Load<MapUITextBubble>(MapUITextBubble::PrefabPath, 0);
  EXPECT_EQ(MapUIPool::Count<MapUITextBubble>(), 1);
  MapUIBase::Load<MapUITextBubble>(MapUITextBubble::PrefabPath, 3);
  EXPECT_EQ(MapUIPool::Count<MapUITextBubble>(), 4);
  auto bubble = MapUITextBubble::GetBubble(uiParent);
  EXPECT_EQ(bubble->GetTransform().GetParent().Get(), uiParent);
  EXPECT_FLOAT_EQ(bubble->maxScale, 0.5f);
  EXPECT_FLOAT_EQ(bubble->minCameraSize, 1.5f);
  EXPECT_EQ(MapUIPool::Count<MapUITextBubble>(), 3);
}

struct KindScaleCase {
  const char* kind;
  float size;
  float scale;
};

TEST_F(UiFloatingTest, RemindersAndBubblesScaleByTheirOwnRanges) {
  auto reminder = MapUIReminder::GetReminder(uiParent);
  auto bubble = MapUITextBubble::GetBubble(uiParent);
  reminder->BindObject(target, 0.2f);
  bubble->BindObject(target, 0.2f);
  // Both kinds lose 0.43 per unit of size but have their own start and floor. A reminder starts at
  // 0.65 for size 0.5, so 0.6 gives 0.65 - 0.043 = 0.607, and its floor is 0.6. A bubble starts at
  // 0.5 for size 1.5, so 1.85 gives 0.5 - 0.1505 = 0.3495, and its floor is 0.2.
  const KindScaleCase cases[] = {{"reminder", 0.5f, 0.65f}, {"reminder", 1.0f, 0.6f},
                                 {"reminder", 1.5f, 0.6f},  {"reminder", 0.6f, 0.607f},
                                 {"bubble", 1.5f, 0.5f},    {"bubble", 1.85f, 0.3495f},
                                 {"bubble", 2.2f, 0.2f},    {"bubble", 3.0f, 0.2f}};
  for (const KindScaleCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.size));
    SetSize(c.size);
    MapUIBase& ui = std::string(c.kind) == "reminder" ? static_cast<MapUIBase&>(*reminder)
                                                      : static_cast<MapUIBase&>(*bubble);
    EXPECT_NEAR(ui.ScaleUI(), c.scale, 1e-6);
    world.Step();
    EXPECT_NEAR(ui.GetTransform().GetLocalScale().x, c.scale, 1e-6);
    // The z scale stays 1 here, while MapUIElementSyncPosComp scales z as well.
    EXPECT_EQ(ui.GetTransform().GetLocalScale().z, 1);
  }
}

TEST_F(UiFloatingTest, ElementsFollowTheirObjectAndRescaleOnlyOnAZoom) {
  auto reminder = MapUIReminder::GetReminder(uiParent);
  reminder->BindObject(target, 0.2f);
  reminder->SetOffset(3, 4);
  reminder->weight = 0.4f;
  world.Step();
  // Two offsets are at work: the one in map units is added to the target before projecting, and
  // the one from SetOffset is added afterwards in screen units, so zooming does not change it.
  const Vector3 at = FromCentre({1.25f + 0.5f, -0.5f + 0.3f, 0});
  const Vector3 placed = reminder->GetTransform().GetLocalPosition();
  EXPECT_FLOAT_EQ(placed.x, at.x + 3);
  EXPECT_FLOAT_EQ(placed.y, at.y + 4);

  // A scale set by hand survives a frame in which the camera size stays the same, which shows that
  // the scale is recomputed just on a change of size.
  reminder->GetTransform().SetLocalScale({2, 2, 2});
  world.Step();
  EXPECT_EQ(reminder->GetTransform().GetLocalScale().x, 2);
  SetSize(1.0f);
  world.Step();
  EXPECT_FLOAT_EQ(reminder->GetTransform().GetLocalScale().x, 0.6f);

  // An element whose object is gone deactivates itself on the next frame and does not linger at
  // its last place.
  world.Runtime().DestroyImmediate(target.Get());
  world.Step();
  EXPECT_FALSE(reminder->GetSceneObject().ActiveSelf());
}

TEST_F(UiFloatingTest, BindingNothingKeepsAnElementIdle) {
  auto bubble = MapUITextBubble::GetBubble(uiParent);
  // An empty handle leaves the element invalid but usable: a later bind to a real object makes it
  // valid. Recover undoes that bind before the element goes back to the pool.
  bubble->BindObject({}, 1);
  EXPECT_FALSE(bubble->isValid);
  bubble->BindObject(target, 1);
  EXPECT_TRUE(bubble->isValid);
  bubble->Recover();
  EXPECT_FALSE(bubble->isValid);
  EXPECT_FALSE(bubble->bindObject);
  EXPECT_EQ(MapUIPool::Count<MapUITextBubble>(), 1);
}

TEST_F(UiFloatingTest, BubbleTextsComeAsGivenOrFromTheLanguageTable) {
  ConfigToolsHooks::GetLanguageValue = [](int32_t id) { return CommonLang::Str("L" + std::to_string(id)); };
  auto bubble = MapUITextBubble::GetBubble(uiParent);
  // Id 0 means that the given text is used as it is. Any other id tried here goes to the language
  // table and the text argument is ignored.
  bubble->SetText(0, "plain");
  ASSERT_TRUE(bubble->langText);
  EXPECT_EQ(bubble->langText->GetText(), "plain");
  bubble->SetText(10001, "ignored");
  EXPECT_EQ(bubble->langText->GetText(), "L10001");
  // The hook is global, so it is cleared here to keep later cases from going through this lambda.
  ConfigToolsHooks::GetLanguageValue = nullptr;
}

TEST_F(UiFloatingTest, BubblesShowUpToTheirVisibleLayer) {
  auto low = MapUITextBubble::GetBubble(uiParent);
  auto high = MapUITextBubble::GetBubble(uiParent);
  low->visibleLayer = 1;
  high->visibleLayer = 2;
  // A bubble shows while the camera layer is not above its visibleLayer: at 2 the one with 1 is
  // hidden and the one with 2 shown, and at 1 the first comes back.
  MapUITextBubble::OnCameraLayerChanged(2);
  EXPECT_FALSE(low->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(high->GetSceneObject().ActiveSelf());
  MapUITextBubble::OnCameraLayerChanged(1);
  EXPECT_TRUE(low->GetSceneObject().ActiveSelf());

  MapUITextBubble::ResetAllUse();
  EXPECT_TRUE(MapUITextBubble::allUse.empty());
  EXPECT_EQ(MapUIPool::Count<MapUITextBubble>(), 2);
  EXPECT_EQ(MapUIPool::Get<MapUITextBubble>(), high);  // the last in use goes back first
}

}  // namespace
}  // namespace UiTesting
