// UI rectangles laid out from anchors, pivot and the parent's rectangle;
// anchored places kept across resizes, moves and copies; layers; and the
// runtime's services and frame tickers.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {
namespace {

// The reference form of dynamic_cast throws std::bad_cast for a plain Transform, so the wrong kind
// of object stops a test here instead of yielding a null pointer.
RectTransform& RectOf(const Handle<SceneObject>& object) {
  return dynamic_cast<RectTransform&>(object->GetTransform());
}

// A 1000 × 800 root with the pivot at its centre.
struct RectTestScene {
  // Declared before root, whose initialiser already calls engine.
  Runtime engine;
  Handle<SceneObject> root = engine.CreateUIObject("Root");
  // With both anchors on one point the size delta is the whole size. The expected numbers rely on
  // this root spanning -500 to 500 across and -400 to 400 up.
  RectTestScene() {
    RectOf(root).SetAnchorMin({0, 0});
    RectOf(root).SetAnchorMax({0, 0});
    RectOf(root).SetSizeDelta({1000, 800});
  }
  // The handle is dropped on return, so the reference relies on the runtime keeping the child and
  // must not outlive the scene.
  RectTransform& Child(const char* name) {
    return RectOf(engine.CreateUIObject(name, &root->GetTransform()));
  }
};

struct RectLayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
  Rect rect;               // in the child's own space
  Vector2 localPosition;   // in the root's space (origin at the root's centre)
  // Corners measured from their anchors: anchored minus pivot times sizeDelta, and that plus
  // sizeDelta. The top-left case gives (5 - 0, -5 - 100) = (5, -105), then (205, -5).
  Vector2 offsetMin, offsetMax;
};

// Size is the anchor span times the parent's size plus the size delta: with margins, 1000 - 20 =
// 980 by 800 - 40 = 760. Local position is the anchor point in the root's space plus the anchored
// position: (-500, 400) plus (5, -5) gives (-495, 395).
TEST(RectTransformTest, LaysOutFromAnchorsPivotAndParent) {
  const RectLayoutCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20},
       {-50, -25, 100, 50}, {10, 20}, {-40, -5}, {60, 45}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0},
       {-500, -400, 1000, 800}, {0, 0}, {0, 0}, {0, 0}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0},
       {-490, -380, 980, 760}, {0, 0}, {10, 20}, {-10, -20}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {5, -5},
       {0, -100, 200, 100}, {-495, 395}, {5, -105}, {205, -5}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0},
       {-500, -60, 1000, 60}, {0, 400}, {0, -60}, {0, 0}},
  };
  for (const RectLayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    RectTestScene scene;
    RectTransform& rect = scene.Child(c.name);
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetPivot(c.pivot);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetAnchoredPosition(c.anchored);
    EXPECT_EQ(rect.GetRect(), c.rect);
    EXPECT_EQ(rect.GetLocalPosition().x, c.localPosition.x);
    EXPECT_EQ(rect.GetLocalPosition().y, c.localPosition.y);
    EXPECT_EQ(rect.GetOffsetMin(), c.offsetMin);
    EXPECT_EQ(rect.GetOffsetMax(), c.offsetMax);
  }
}

TEST(RectTransformTest, OffsetsMoveOneCornerOnly) {
  RectTestScene scene;
  RectTransform& rect = scene.Child("Column");
  rect.SetAnchorMin({0.5f, 0});
  rect.SetAnchorMax({0.5f, 1});
  rect.SetOffsetMin({-540, 30});
  rect.SetOffsetMax({540, -50});
  // Read after both setters have run, so this also shows that SetOffsetMax left the lower corner
  // alone.
  EXPECT_EQ(rect.GetOffsetMin(), (Vector2{-540, 30}));
  EXPECT_EQ(rect.GetOffsetMax(), (Vector2{540, -50}));
  EXPECT_EQ(rect.GetRect().width, 1080);
  EXPECT_EQ(rect.GetRect().height, 800 - 80);
  // The column's bottom edge sits 30 above the parent's.
  EXPECT_EQ(rect.GetLocalPosition().y + rect.GetRect().y, -400 + 30);

  // The anchors already span 800 vertically, so a height of 100 is stored as a size delta of 100 -
  // 800 = -700.
  rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 100);
  EXPECT_EQ(rect.GetRect().height, 100);
  EXPECT_EQ(rect.GetSizeDelta().y, -700);
}

TEST(RectTransformTest, ResizingAParentKeepsTheAnchoredPlacesBelowIt) {
  RectTestScene scene;
  RectTransform& panel = scene.Child("Panel");
  panel.SetAnchorMin({0, 0});
  panel.SetAnchorMax({1, 1});
  panel.SetSizeDelta({0, 0});
  // The button is two levels below the root, so the resize has to pass through the stretched
  // panel, whose own values are never touched again.
  auto button = scene.engine.CreateUIObject("Button", &panel);
  RectTransform& buttonRect = RectOf(button);
  buttonRect.SetAnchorMin({1, 1});
  buttonRect.SetAnchorMax({1, 1});
  buttonRect.SetAnchoredPosition({-30, -30});
  EXPECT_EQ(buttonRect.GetLocalPosition().x, 500 - 30);

  RectOf(scene.root).SetSizeDelta({600, 400});  // the panel shrinks with its parent
  EXPECT_EQ(panel.GetRect().width, 600);
  EXPECT_EQ(buttonRect.GetAnchoredPosition(), (Vector2{-30, -30}));
  EXPECT_EQ(buttonRect.GetLocalPosition().x, 300 - 30);
  EXPECT_EQ(buttonRect.GetLocalPosition().y, 200 - 30);
}

TEST(RectTransformTest, MovesAndCopiesKeepTheAnchoredPosition) {
  RectTestScene scene;
  RectTransform& left = scene.Child("Left");
  left.SetSizeDelta({200, 200});
  RectTransform& right = scene.Child("Right");
  right.SetSizeDelta({400, 400});
  auto item = scene.engine.CreateUIObject("Item", &left);
  RectOf(item).SetAnchorMin({0, 1});
  RectOf(item).SetAnchorMax({0, 1});
  RectOf(item).SetAnchoredPosition({10, -10});

  // The anchor is the parent's left edge, so local x follows the parent's width while the anchored
  // position stays: -200 + 10 under the 400 wide parent, -100 + 10 under the 200 wide one.
  item->GetTransform().SetParent(&right);
  EXPECT_EQ(RectOf(item).GetAnchoredPosition(), (Vector2{10, -10}));
  EXPECT_EQ(RectOf(item).GetLocalPosition().x, -200 + 10);

  auto copy = scene.engine.Instantiate(*item, &left);
  EXPECT_NE(dynamic_cast<RectTransform*>(&copy->GetTransform()), nullptr);
  EXPECT_EQ(RectOf(copy).GetAnchoredPosition(), (Vector2{10, -10}));
  EXPECT_EQ(RectOf(copy).GetAnchorMin(), (Vector2{0, 1}));
  EXPECT_EQ(RectOf(copy).GetSizeDelta(), RectOf(item).GetSizeDelta());
  EXPECT_EQ(RectOf(copy).GetLocalPosition().x, -100 + 10);

  // A plain object stays plain, and is not a rectangle.
  auto plain = scene.engine.CreateObject("Plain");
  EXPECT_EQ(dynamic_cast<RectTransform*>(&scene.engine.Instantiate(*plain)->GetTransform()),
            nullptr);
  EXPECT_EQ(scene.engine.Registry().Of<RectTransform>()->Base(),
            scene.engine.Registry().Of<Transform>());
  EXPECT_FALSE(scene.engine.Registry().Of<RectTransform>()->CanCreate());
}

TEST(SceneObjectLayerTest, LayersAreCheckedAndCopied) {
  Runtime engine;
  auto object = engine.CreateObject("Ground");
  EXPECT_EQ(object->GetLayer(), 0);
  object->SetLayer(14);
  EXPECT_EQ(engine.Instantiate(*object)->GetLayer(), 14);
  EXPECT_THROW(object->SetLayer(32), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(object->SetLayer(-1), CommonLang::ArgumentOutOfRangeException);
  // The two refused values left the layer as it was; the accepted range is 0 to 31.
  EXPECT_EQ(object->GetLayer(), 14);
}

// Keeps the frame count seen at construction, which tells when the service was made. The
// destruction count is static so that it can be read after the runtime and its service are gone.
struct RuntimeServiceProbe {
  explicit RuntimeServiceProbe(Runtime& engine) : frames(engine.FrameCount()) {}
  ~RuntimeServiceProbe() { ++destroyed; }
  int64_t frames;
  static inline int destroyed = 0;
};

TEST(RuntimeServiceTest, OneServiceARuntimeMadeOnFirstUse) {
  RuntimeServiceProbe::destroyed = 0;
  {
    Runtime engine;
    // A frame passes before the first request, so a service made together with the runtime would
    // have recorded 0 instead of 1.
    engine.Step(1.0f / 32);
    RuntimeServiceProbe& first = engine.Service<RuntimeServiceProbe>();
    EXPECT_EQ(first.frames, 1);
    EXPECT_EQ(&engine.Service<RuntimeServiceProbe>(), &first);
  }
  EXPECT_EQ(RuntimeServiceProbe::destroyed, 1);
}

TEST(RuntimeFrameTickerTest, TickersRunAfterLateUpdateInOrderAndMayRemoveThemselves) {
  Runtime engine;
  LogCapture log;
  std::vector<std::string> calls;
  int64_t second = 0;
  engine.AddFrameTicker([&] { calls.push_back("first"); });
  // Changes the ticker list while that list is being run. The id is captured by reference because
  // it is assigned only after the lambda has been built. The ticker added here waits for the next
  // step.
  second = engine.AddFrameTicker([&] {
    calls.push_back("second");
    engine.RemoveFrameTicker(second);
    engine.AddFrameTicker([&] { calls.push_back("added"); });
  });
  // This ticker stays registered and throws in both steps, giving two log entries. In the second
  // step "added" still runs after it, so a throw does not cut the round short.
  engine.AddFrameTicker([] { throw CommonLang::InvalidOperationException("ticker failed"); });
  engine.Step(1.0f / 32);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  engine.Step(1.0f / 32);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first", "added"}));
  int exceptions = 0;
  for (const LogEntry& entry : log.Entries()) exceptions += entry.type == LogType::Exception;
  EXPECT_EQ(exceptions, 2);
}

}  // namespace
}  // namespace Platform::Engine
