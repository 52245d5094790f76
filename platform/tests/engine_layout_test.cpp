// Preferred sizes read from an object's layout elements (priority, unset
// values, ignored and disabled elements, min over preferred) and content
// size fitters sizing rectangles from them.

#include "platform/engine/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {
namespace {

// Checks how an object's layout sizes are read and then applied to its rectangle. One test puts
// layout elements on an object and reads the combined widths through LayoutUtility, one runs a
// ContentSizeFitter first by hand and then through a rebuild from the parent, and one builds both
// components from JSON text and checks the messages for bad input. This helper hands them the
// rectangle: it casts to a reference, so an object whose transform is no RectTransform throws
// std::bad_cast instead of giving null.
RectTransform& LayoutRectOf(const Handle<SceneObject>& object) {
  return dynamic_cast<RectTransform&>(object->GetTransform());
}

// A measured element that is no behaviour, as a text graphic would be.
class LayoutMeasure : public Component, public ILayoutElement {
 public:
  // Negative means no value here: with this component alone the minimum width reads 0, not -1.
  float MinWidth() const override { return -1; }
  float PreferredWidth() const override { return 200; }
  float FlexibleWidth() const override { return -1; }
  float MinHeight() const override { return -1; }
  float PreferredHeight() const override { return 30; }
  float FlexibleHeight() const override { return -1; }
  // Below the 1 of the element in the last table row, so that element's 120 beats the larger 200
  // here.
  int32_t LayoutPriority() const override { return 0; }
};

struct LayoutElementSpec {
  float minWidth;
  float preferredWidth;
  int32_t priority;
  // The defaults let a row stop early: {20, 90, 2, true} ignores layout, {20, 90, 2, false, false}
  // is disabled.
  bool ignore = false;
  bool enabled = true;
};

struct LayoutCase {
  const char* name;
  std::vector<LayoutElementSpec> elements;
  bool withMeasure;
  float minWidth;
  float preferredWidth;
};

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() {
    mRuntime.Registry().Register<LayoutMeasure, Component>("LayoutMeasure", "Tests.Layout.Measure");
  }

  Runtime mRuntime;
};

// Each value is settled on its own. With {80, 120} and {60, 150} at one priority, the minimum 80
// comes from the first element and the preferred 150 from the second. The result is then raised to
// the minimum, so {80, 50} prefers 80.
TEST_F(LayoutTest, PreferredSizeComesFromTheElementsOfTheHighestPriority) {
  const LayoutCase cases[] = {
      {"nothing: zero", {}, false, 0, 0},
      {"one element", {{80, 120, 1}}, false, 80, 120},
      {"same priority: the largest", {{80, 120, 1}, {60, 150, 1}}, false, 80, 150},
      {"higher priority wins though smaller", {{80, 150, 1}, {20, 90, 2}}, false, 20, 90},
      {"unset at the higher priority: the lower one", {{80, 150, 1}, {-1, -1, 2}}, false, 80, 150},
      {"ignoring layout gives nothing", {{80, 150, 1}, {20, 90, 2, true}}, false, 80, 150},
      {"disabled gives nothing", {{80, 150, 1}, {20, 90, 2, false, false}}, false, 80, 150},
      {"preferred at least min", {{80, 50, 1}}, false, 80, 80},
      {"a measured component counts", {}, true, 0, 200},
      {"an element outranks the measure", {{-1, 120, 1}}, true, 0, 120},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each row, so elements of earlier rows do not count.
    const Handle<SceneObject> object = mRuntime.CreateUIObject("Item");
    if (c.withMeasure) object->AddComponent<LayoutMeasure>();
    for (const LayoutElementSpec& spec : c.elements) {
      LayoutElement& element = *object->AddComponent<LayoutElement>();
      element.SetMinWidth(spec.minWidth);
      element.SetPreferredWidth(spec.preferredWidth);
      element.SetLayoutPriority(spec.priority);
      element.SetIgnoreLayout(spec.ignore);
      element.SetEnabled(spec.enabled);
    }
    EXPECT_EQ(LayoutUtility::GetMinWidth(LayoutRectOf(object)), c.minWidth);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(LayoutRectOf(object)), c.preferredWidth);
  }
}

TEST_F(LayoutTest, FittersSizeTheirRectangleOnEachConstrainedAxis) {
  const Handle<SceneObject> panel = mRuntime.CreateUIObject("Panel");
  LayoutRectOf(panel).SetSizeDelta({400, 300});
  const Handle<SceneObject> label = mRuntime.CreateUIObject("Label", &panel->GetTransform());
  RectTransform& rect = LayoutRectOf(label);
  // On x the anchors span the panel, so the width is 400 plus sizeDelta.x. On y they coincide, so
  // the height is sizeDelta.y alone.
  rect.SetAnchorMin({0, 0.5f});
  rect.SetAnchorMax({1, 0.5f});  // stretched across the panel
  LayoutElement& element = *label->AddComponent<LayoutElement>();
  element.SetPreferredWidth(150);
  element.SetMinHeight(40);
  element.SetPreferredHeight(60);
  ContentSizeFitter& fitter = *label->AddComponent<ContentSizeFitter>();

  // A new fitter constrains neither axis, so these two calls must leave the size as it was.
  fitter.SetLayoutHorizontal();
  fitter.SetLayoutVertical();
  EXPECT_EQ(rect.GetRect().width, 500);  // unconstrained: 400 + the 100 of sizeDelta
  EXPECT_EQ(rect.GetRect().height, 100);

  fitter.SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter.SetVerticalFit(ContentSizeFitter::FitMode::MinSize);
  fitter.SetLayoutHorizontal();
  EXPECT_EQ(rect.GetRect().width, 150);
  // The fitter reaches 150 through sizeDelta: 150 - 400 = -250.
  EXPECT_EQ(rect.GetSizeDelta().x, -250);  // anchors kept
  // The vertical mode is already MinSize, but the height waits for the vertical pass.
  EXPECT_EQ(rect.GetRect().height, 100);
  fitter.SetLayoutVertical();
  EXPECT_EQ(rect.GetRect().height, 40);

  // A rebuild reaches fitters below the rectangle it starts from.
  element.SetPreferredWidth(320);
  fitter.SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  // Nobody calls the fitter directly this time; the rebuild has to run both its horizontal and its
  // vertical pass.
  LayoutUtility::ForceRebuildLayoutImmediate(LayoutRectOf(panel));
  EXPECT_EQ(rect.GetRect().width, 320);
  EXPECT_EQ(rect.GetRect().height, 60);
  EXPECT_EQ(LayoutRectOf(panel).GetRect().width, 400);  // no fitter of its own
}

TEST_F(LayoutTest, DescriptionsSetElementsAndFitters) {
  const Handle<SceneObject> item = BuildObject(mRuntime, ParseObjectTemplate(R"({
    "name": "Item", "ui": true,
    "components": [
      {"type": "LayoutElement", "params": {"preferredWidth": 90, "minHeight": 12, "layoutPriority": 3}},
      {"type": "ContentSizeFitter", "params": {"horizontalFit": "PreferredSize", "verticalFit": "MinSize"}}
    ]})"));
  const LayoutElement& element = *item->GetComponent<LayoutElement>();
  EXPECT_EQ(element.PreferredWidth(), 90);
  EXPECT_EQ(element.MinHeight(), 12);
  // A key left out of the description stays unset and does not become 0.
  EXPECT_EQ(element.PreferredHeight(), LayoutElement::kUnset);
  EXPECT_EQ(element.LayoutPriority(), 3);
  const ContentSizeFitter& fitter = *item->GetComponent<ContentSizeFitter>();
  EXPECT_EQ(fitter.GetHorizontalFit(), ContentSizeFitter::FitMode::PreferredSize);
  EXPECT_EQ(fitter.GetVerticalFit(), ContentSizeFitter::FitMode::MinSize);

  // Returns the message of the description error, or "" if the text builds, so wrongly accepted
  // input fails the comparison. Other exception types pass through and fail the test.
  auto errorOf = [this](const char* text) -> std::string {
    try {
      BuildObject(mRuntime, ParseObjectTemplate(text));
    } catch (const SceneDescriptionException& e) {
      return e.what();
    }
    return "";
  };
  // The misspelt key is the point of the case; spelled correctly it would be accepted.
  EXPECT_EQ(
      errorOf(
          R"({"name": "A", "components": [{"type": "LayoutElement", "params": {"minWidht": 1}}]})"),
      "components[0].params: unknown key 'minWidht'");
  EXPECT_EQ(errorOf(R"({"name": "A", "components": [{"type": "ContentSizeFitter",
                        "params": {"verticalFit": "Preferred"}}]})"),
            "components[0].params: unknown fit mode 'Preferred'");
  // A fraction is refused, not rounded or cut to 1.
  EXPECT_EQ(
      errorOf(
          R"({"name": "A", "components": [{"type": "LayoutElement", "params": {"layoutPriority": 1.5}}]})"),
      "components[0].params: 'layoutPriority': expected an integer");
}

}  // namespace
}  // namespace Platform::Engine
