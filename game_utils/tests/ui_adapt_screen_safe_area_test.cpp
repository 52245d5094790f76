// Fitting a form to the safe area: stretched over its layer, its container
// fitted to the measured safe area or made a centred column between the
// strips with the notch check; repeated fits start over.

#include <gtest/gtest.h>

#include "base/lang/exceptions.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/ui_manager_port.h"
#include "game_utils/ui_adapt_screen_safe_area.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::Rect;
using Platform::Engine::RectTransform;

// The cast to a reference throws when the object has a plain transform, so a wrongly built fixture
// stops at once instead of passing on a null pointer.
RectTransform& SafeAreaRect(const Platform::Engine::Handle<Platform::Engine::SceneObject>& o) {
  return dynamic_cast<RectTransform&>(o->GetTransform());
}

// A 1080 × 1920 layer holding a form placed off-centre and, when asked, its
// "Container" child.
class SafeAreaTest : public ::testing::Test {
 protected:
  // The components have to be registered before a test adds one. UIManagerPort holds its measures
  // in static fields, so they are reset here and again in the destructor to keep tests from seeing
  // each other's values.
  SafeAreaTest() {
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    UIManagerPort::Reset();
    RectTransform& layerRect = SafeAreaRect(layer);
    // With both anchors on the same point the size delta is the size itself, so the layer measures
    // exactly 1080 by 1920.
    layerRect.SetAnchorMin({0, 0});
    layerRect.SetAnchorMax({0, 0});
    layerRect.SetSizeDelta({1080, 1920});
    // A wrong size and an off-centre position, so a fit that failed to stretch the form would be
    // seen.
    SafeAreaRect(form).SetSizeDelta({300, 200});
    SafeAreaRect(form).SetAnchoredPosition({40, 50});
  }
  ~SafeAreaTest() override { UIManagerPort::Reset(); }

  // The container starts small and shifted for the same reason: each of these values has to be
  // overwritten by the fit.
  RectTransform& AddContainer() {
    auto container = engine.CreateUIObject("Container", &form->GetTransform());
    SafeAreaRect(container).SetSizeDelta({10, 10});
    SafeAreaRect(container).SetAnchoredPosition({5, 5});
    return SafeAreaRect(container);
  }
  // The rectangle's edges in the layer's space (left, bottom, width, height).
  static Rect InLayer(const RectTransform& rect, const RectTransform& layerRect) {
    // The own rectangle is relative to the pivot, so its corner is the local position plus x and
    // y. Adding the parents' local positions up to the layer is enough only because nothing here
    // is turned or scaled.
    const Rect own = rect.GetRect();
    float x = rect.GetLocalPosition().x + own.x;
    float y = rect.GetLocalPosition().y + own.y;
    for (auto up = rect.GetParent(); up && up.Get() != &layerRect; up = up->GetParent()) {
      x += up->GetLocalPosition().x;
      y += up->GetLocalPosition().y;
    }
    // Subtracting the layer's own corner moves the origin from its pivot to its bottom left. With
    // a centred pivot that corner is at (-540, -960).
    const Rect layer = layerRect.GetRect();
    return {x - layer.x, y - layer.y, own.width, own.height};
  }

  // Must stay above the two handles, whose initialisers create objects from it.
  Platform::Engine::Runtime engine;
  Platform::Engine::Handle<Platform::Engine::SceneObject> layer = engine.CreateUIObject("Layer");
  Platform::Engine::Handle<Platform::Engine::SceneObject> form =
      engine.CreateUIObject("UI_MainPanel", &layer->GetTransform());
};

TEST_F(SafeAreaTest, AFormWithoutContainerIsOnlyStretched) {
  auto adapt = form->AddComponent<UIAdaptScreenSafeArea>();
  // Set although there is no container yet: the first fit must leave it unused, and the second one
  // picks it up.
  UIManagerPort::AdaptAnchorMin = {0.1f, 0.1f};
  adapt->StartAdapt(true);
  EXPECT_EQ(InLayer(SafeAreaRect(form), SafeAreaRect(layer)), (Rect{0, 0, 1080, 1920}));
  EXPECT_EQ(adapt->RectTrans_Container(), nullptr);

  // A container added later is found on the next fit.
  RectTransform& container = AddContainer();
  adapt->StartAdapt(false);
  EXPECT_EQ(adapt->RectTrans_Container(), &container);
  // The lower anchor of 0.1 cuts 108 of 1080 on the left and 192 of 1920 at the bottom. The upper
  // anchor still reaches the far corner, which leaves 972 by 1728.
  EXPECT_EQ(InLayer(container, SafeAreaRect(layer)), (Rect{108, 192, 972, 1728}));
}

TEST_F(SafeAreaTest, ContainerRows) {
  struct Row {
    const char* name;
    Platform::Engine::Vector2 anchorMin, anchorMax;
    float top, bottom;
    bool checkNotch;
    Rect expected;  // in the layer's space
  };
  // In the safe area rows the anchors give 0.025 × 1920 = 48 and 0.95 × 1920 = 1824, a height of
  // 1776. The notch check gets the same from the strips, 1920 - 96 - 48, and on this layer its
  // column of 1080 fills the width.
  const Row rows[] = {
      {"no notch", {0, 0}, {1, 1}, 0, 0, false, {0, 0, 1080, 1920}},
      {"no notch, notch check", {0, 0}, {1, 1}, 0, 0, true, {0, 0, 1080, 1920}},
      {"safe area", {0, 0.025f}, {1, 0.95f}, 96, 48, false, {0, 48, 1080, 1776}},
      {"safe area, notch check", {0, 0.025f}, {1, 0.95f}, 96, 48, true, {0, 48, 1080, 1776}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A copy of the untouched form per row, because a fitted form would carry its stretched state
    // into the next row.
    auto formCopy = engine.Instantiate(*form, &layer->GetTransform());
    auto container = engine.CreateUIObject("Container", &formCopy->GetTransform());
    UIManagerPort::AdaptAnchorMin = row.anchorMin;
    UIManagerPort::AdaptAnchorMax = row.anchorMax;
    UIManagerPort::AdaptOffsetTop = row.top;
    UIManagerPort::AdaptOffsetBottom = row.bottom;
    formCopy->AddComponent<UIAdaptScreenSafeArea>()->StartAdapt(row.checkNotch);
    EXPECT_EQ(InLayer(SafeAreaRect(container), SafeAreaRect(layer)), row.expected);
  }
}

TEST_F(SafeAreaTest, TheNotchColumnIsTheDesignWidthCentredOnAWideScreen) {
  SafeAreaRect(layer).SetSizeDelta({2400, 1080});
  RectTransform& container = AddContainer();
  UIManagerPort::AdaptOffsetTop = 30;
  UIManagerPort::AdaptOffsetBottom = 20;
  auto adapt = form->AddComponent<UIAdaptScreenSafeArea>();
  adapt->StartAdapt(true);
  // The column keeps a width of 1080, so (2400 - 1080) ÷ 2 = 660 stay free on each side. The
  // height is 1080 less the strips of 30 and 20.
  EXPECT_EQ(InLayer(container, SafeAreaRect(layer)), (Rect{660, 20, 1080, 1030}));

  // Fitting again after the measure changed starts from a stretched form.
  UIManagerPort::AdaptOffsetTop = 0;
  SafeAreaRect(form).SetSizeDelta({5, 5});
  adapt->StartAdapt(false);
  // The bottom strip is still 20, yet the container reaches the lower edge: without the notch
  // check the anchors decide, and they span the whole layer.
  EXPECT_EQ(InLayer(container, SafeAreaRect(layer)), (Rect{0, 0, 2400, 1080}));
}

TEST_F(SafeAreaTest, AFormThatIsNotARectangleFails) {
  auto plain = engine.CreateObject("Plain");
  // Adding the component to an object with a plain transform is accepted; the failure comes only
  // from the fit.
  auto adapt = plain->AddComponent<UIAdaptScreenSafeArea>();
  EXPECT_THROW(adapt->StartAdapt(false), CommonLang::InvalidCastException);
}

}  // namespace
