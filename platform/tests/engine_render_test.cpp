// Render and UI stand-ins: material queues, properties and copies;
// renderers' own material copies; canvas sorting; graphics' materials;
// text measures; canvas groups and buttons; copies by Instantiate; and
// the small plain types.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/rich_text.h"
#include "platform/engine/render/clipboard.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"

namespace Platform::Engine {
namespace {

// Builds a new shader for each call instead of asking Shader::Find, so a test can choose the
// shader's queue without touching the shader that others share under a name.
std::shared_ptr<Material> RenderTestMaterial(const char* name,
                                             int32_t shaderQueue = Shader::kDefaultRenderQueue) {
  return std::make_shared<Material>(std::make_shared<const Shader>("Test/Shader", shaderQueue),
                                    name);
}

// A material keeps a queue of its own only once a value of zero or more is set. Until then, and
// again after a negative value, it reports the shader's queue, or 2000 when there is no shader.
TEST(MaterialTest, RenderQueueFallsBackToTheShader) {
  struct QueueCase {
    const char* name;
    bool withShader;
    int32_t shaderQueue;
    // Applied in order, so the last one decides: 2450 followed by -1 ends with the shader's 3000
    // and no own queue.
    std::vector<int32_t> sets;
    int32_t expected;
    bool own;
  };
  const QueueCase cases[] = {
      {"no shader, unset", false, 0, {}, 2000, false},
      {"shader's queue", true, 3000, {}, 3000, false},
      {"set", true, 3000, {2450}, 2450, true},
      {"set to zero", true, 3000, {0}, 0, true},
      {"-1 gives back the shader's", true, 3000, {2450, -1}, 3000, false},
      {"any negative is the shader's", true, 2500, {2450, -7}, 2500, false},
  };
  for (const QueueCase& c : cases) {
    Material m(c.withShader ? std::make_shared<const Shader>("S", c.shaderQueue) : nullptr);
    for (int32_t q : c.sets) m.SetRenderQueue(q);
    EXPECT_EQ(m.GetRenderQueue(), c.expected) << c.name;
    EXPECT_EQ(m.HasOwnRenderQueue(), c.own) << c.name;
  }

  // A set queue stays across a change of shader; an unset one follows it.
  Material set(std::make_shared<const Shader>("A", 2000));
  Material unset(std::make_shared<const Shader>("A", 2000));
  set.SetRenderQueue(2450);
  set.SetShader(std::make_shared<const Shader>("B", 3000));
  unset.SetShader(std::make_shared<const Shader>("B", 3000));
  EXPECT_EQ(set.GetRenderQueue(), 2450);
  EXPECT_EQ(unset.GetRenderQueue(), 3000);
}

TEST(MaterialTest, PropertiesReadWithinTheirKind) {
  // Without a shader, so the properties live in the material alone and need no declaration
  // elsewhere.
  Material m(nullptr);
  m.SetInt("_Enable", 1);
  m.SetFloat("_Cutoff", 2.75f);
  m.SetColor("_Color", {0.5f, 0.25f, 1, 0.125f});
  m.SetVector("_Offset", {1, 2, 0, 0});
  m.SetFloat("_Huge", 1e20f);

  // Reads every name as all three kinds. Ints and floats convert into each other, while a number
  // read as a vector, or a vector read as a number, gives zero, just as a missing name does.
  struct PropertyCase {
    const char* name;
    bool has;
    int32_t asInt;
    float asFloat;
    Vector4 asVector;
  };
  // 1e20 does not fit an int32_t, and a bare cast would be undefined behaviour, so the int read
  // stops at INT32_MAX while the float read keeps the full value.
  const PropertyCase cases[] = {
      {"_Enable", true, 1, 1.0f, {}},
      {"_Cutoff", true, 2, 2.75f, {}},  // truncated toward zero
      {"_Huge", true, INT32_MAX, 1e20f, {}},
      {"_Color", true, 0, 0, {0.5f, 0.25f, 1, 0.125f}},
      {"_Offset", true, 0, 0, {1, 2, 0, 0}},
      {"_Missing", false, 0, 0, {}},
      {"_enable", false, 0, 0, {}},  // names match exactly
  };
  for (const PropertyCase& c : cases) {
    EXPECT_EQ(m.HasProperty(c.name), c.has) << c.name;
    EXPECT_EQ(m.GetInt(c.name), c.asInt) << c.name;
    EXPECT_EQ(m.GetFloat(c.name), c.asFloat) << c.name;
    EXPECT_EQ(m.GetVector(c.name), c.asVector) << c.name;
  }
  // Colours and vectors are one kind: x, y, z, w come back as r, g, b, a, and the 2 is not cut
  // down to 1.
  EXPECT_EQ(m.GetColor("_Offset"), (Color{1, 2, 0, 0}));

  m.SetVector("_Enable", {3, 3, 3, 3});  // a name takes the kind set last
  // The earlier int is gone and does not linger beside the vector, so the number read falls back
  // to 0.
  EXPECT_EQ(m.GetInt("_Enable"), 0);
  EXPECT_EQ(m.GetVector("_Enable"), (Vector4{3, 3, 3, 3}));
}

TEST(MaterialTest, CopiesAreIndependentAndKeepTheName) {
  const std::shared_ptr<Material> original = RenderTestMaterial("ColorGray", 3000);
  original->SetRenderQueue(2450);
  original->SetInt("_UseGray", 1);
  original->SetColor("_Color", {1, 1, 1, 1});

  // The copy shares the shader pointer but has its own name, queue and properties. The edits below
  // go both ways, so that a property table shared by the two would show up from either side.
  Material copy(*original);
  EXPECT_EQ(copy.GetName(), "ColorGray");
  EXPECT_EQ(copy.GetShader(), original->GetShader());
  EXPECT_EQ(copy.GetRenderQueue(), 2450);
  EXPECT_EQ(copy.GetInt("_UseGray"), 1);

  copy.SetInt("_UseGray", 0);
  copy.SetInt("_Enable", 1);
  copy.SetRenderQueue(3060);
  copy.SetName("Mine");
  original->SetColor("_Color", {0, 0, 0, 1});
  EXPECT_EQ(original->GetInt("_UseGray"), 1);
  EXPECT_FALSE(original->HasProperty("_Enable"));
  EXPECT_EQ(original->GetRenderQueue(), 2450);
  EXPECT_EQ(original->GetName(), "ColorGray");
  EXPECT_EQ(copy.GetColor("_Color"), (Color{1, 1, 1, 1}));
}

// Shaders are shared by exact name, so pointer equality is enough to tell whether two materials
// use the same one. An empty name yields null, and callers have to allow for that.
TEST(ShaderTest, FindSharesOneShaderPerName) {
  const std::shared_ptr<const Shader> a = Shader::Find("UI/Gray");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Shader::Find("UI/Gray"), a);
  EXPECT_NE(Shader::Find("UI/Grey"), a);
  EXPECT_EQ(a->GetName(), "UI/Gray");
  EXPECT_EQ(a->GetRenderQueue(), Shader::kDefaultRenderQueue);
  EXPECT_EQ(Shader::Find(""), nullptr);
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty runtime and
// its objects go away with it.
class RenderSceneTest : public ::testing::Test {
 protected:
  // Puts the component on a UI object of its own, so two calls never share an object even when the
  // names match. Without a parent the object stands at the top level.
  template <class T>
  Handle<T> OnNew(const char* name, Transform* parent = nullptr) {
    return mRuntime.CreateUIObject(name, parent)->AddComponent<T>();
  }

  Runtime mRuntime;
};

TEST_F(RenderSceneTest, RendererCopiesItsMaterialsOnFirstRead) {
  const std::shared_ptr<Material> asset = RenderTestMaterial("Asset");
  const std::shared_ptr<Material> second = RenderTestMaterial("Second");
  Handle<MeshRenderer> mine = OnNew<MeshRenderer>("Mine");
  Handle<MeshRenderer> other = OnNew<MeshRenderer>("Other");
  // The empty middle slot checks that copying passes over null entries and keeps the positions of
  // the others.
  mine->SetSharedMaterials({asset, nullptr, second});
  other->SetSharedMaterial(asset);

  // The first read through GetMaterials replaces the shared materials with copies owned by this
  // renderer. Later reads return those copies, so a change made through them stays with this
  // renderer, and the asset other renderers use is not altered.
  const MaterialList first = mine->GetMaterials();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(first[0], asset);
  EXPECT_EQ(first[0]->GetName(), "Asset");
  EXPECT_EQ(first[1], nullptr);  // empty slots stay empty
  EXPECT_NE(first[2], second);
  EXPECT_EQ(mine->GetSharedMaterials(), first);  // the copies took the slots
  EXPECT_EQ(mine->GetMaterials(), first);        // and are read again, not copied again
  EXPECT_EQ(mine->GetMaterial(), first[0]);

  // Shows what the copy is for: the change lands on this renderer's instance, and the asset keeps
  // its 2000.
  first[0]->SetRenderQueue(3060);
  EXPECT_EQ(asset->GetRenderQueue(), 2000);
  EXPECT_EQ(other->GetSharedMaterial(), asset);

  // An assigned material is shared until the next read.
  mine->SetSharedMaterial(asset);
  EXPECT_EQ(mine->GetSharedMaterial(), asset);
  const std::shared_ptr<Material> again = mine->GetMaterial();
  EXPECT_NE(again, asset);
  EXPECT_NE(again, first[0]);
  EXPECT_EQ(mine->GetSharedMaterials()[2], first[2]);  // still its own

  // `material` copies the first slot only.
  other->SetSharedMaterials({asset, second});
  EXPECT_NE(other->GetMaterial(), asset);
  EXPECT_EQ(other->GetSharedMaterials()[1], second);
  // A renderer with no materials at all answers null, so the result needs a check before use.
  EXPECT_EQ(OnNew<SpriteRenderer>("Empty")->GetMaterial(), nullptr);
}

// A canvas takes its order from the nearest enabled canvas with override set, starting with
// itself, and from the root when none is found. Plain's 9 is therefore ignored in favour of 5, and
// Inner's 1 in favour of Own's 12.
TEST_F(RenderSceneTest, SortingComesFromTheNearestOverridingCanvasElseTheRoot) {
  // Root(5) > Plain(9, no override) > Own(12, override) > Inner(1, no override)
  Handle<Canvas> root = OnNew<Canvas>("Root");
  Handle<Canvas> plain = OnNew<Canvas>("Plain", &root->GetTransform());
  Handle<Canvas> own = OnNew<Canvas>("Own", &plain->GetTransform());
  Handle<Canvas> inner = OnNew<Canvas>("Inner", &own->GetTransform());
  Handle<Canvas> off = OnNew<Canvas>("Off", &inner->GetTransform());
  root->SetSortingOrder(5);
  root->SetOverrideSorting(false);
  plain->SetSortingOrder(9);
  own->SetSortingOrder(12);
  own->SetOverrideSorting(true);
  inner->SetSortingOrder(1);
  off->SetSortingOrder(40);
  off->SetOverrideSorting(true);
  off->SetEnabled(false);  // disabled canvases do not count

  // Canvases are compared by object name, so the names in this scene have to stay distinct.
  struct SortingCase {
    Handle<Canvas> canvas;
    const char* sortingCanvas;
    const char* rootCanvas;
    int32_t order;
  };
  const SortingCase cases[] = {
      {root, "Root", "Root", 5},
      {plain, "Root", "Root", 5},
      {own, "Own", "Root", 12},
      {inner, "Own", "Root", 12},
  };
  for (const SortingCase& c : cases) {
    EXPECT_EQ(c.canvas->GetSortingCanvas().GetName(), c.sortingCanvas) << c.canvas->GetName();
    EXPECT_EQ(c.canvas->GetRootCanvas().GetName(), c.rootCanvas) << c.canvas->GetName();
    EXPECT_EQ(c.canvas->GetDrawSortingOrder(), c.order) << c.canvas->GetName();
  }
  EXPECT_TRUE(root->IsRootCanvas());
  EXPECT_FALSE(own->IsRootCanvas());
  EXPECT_EQ(own->GetParentCanvas(), plain.Get());

  // Graphics placed under each parent. GetCanvas gives the nearest enabled canvas, which need not
  // be the one that decides the order: under Plain the canvas is Plain but the order is the root's
  // 5. Under the disabled Off both come from above it, giving Inner and 12 instead of 40.
  struct GraphicCase {
    Transform* parent;
    const char* canvas;
    int32_t order;
  };
  const GraphicCase graphics[] = {
      {&plain->GetTransform(), "Plain", 5},
      {&inner->GetTransform(), "Inner", 12},
      {&off->GetTransform(), "Inner", 12},
  };
  for (const GraphicCase& g : graphics) {
    Handle<Image> image = OnNew<Image>("Image", g.parent);
    // Asserted because the next line dereferences the pointer; a graphic outside any canvas gets
    // null here and a draw order of 0.
    ASSERT_NE(image->GetCanvas(), nullptr);
    EXPECT_EQ(image->GetCanvas()->GetName(), g.canvas);
    EXPECT_EQ(image->GetDrawSortingOrder(), g.order) << g.canvas;
  }
  EXPECT_EQ(OnNew<Image>("Loose")->GetDrawSortingOrder(), 0);
  EXPECT_EQ(OnNew<Image>("Loose")->GetCanvas(), nullptr);
}

// All graphics without a material of their own share one default, so GetMaterial gives a usable
// material even before one is set, and changing the one it returns would reach every such graphic.
TEST_F(RenderSceneTest, GraphicDrawsWithItsDefaultMaterialUntilGivenOne) {
  Handle<Image> a = OnNew<Image>("A");
  Handle<Text> b = OnNew<Text>("B");
  const std::shared_ptr<Material> fallback = a->GetMaterial();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback, a->GetDefaultMaterial());
  EXPECT_EQ(fallback, b->GetMaterial());  // one default for all
  EXPECT_EQ(fallback->GetName(), "Default UI Material");
  EXPECT_FALSE(a->HasOwnMaterial());
  // Reading the material does not count as a refresh; setting one does, and so does an explicit
  // SetMaterialDirty.
  EXPECT_EQ(a->MaterialDirtyCount(), 0);

  const std::shared_ptr<Material> gray = RenderTestMaterial("ColorGray");
  a->SetMaterial(gray);
  EXPECT_EQ(a->GetMaterial(), gray);
  EXPECT_EQ(a->GetMaterialForRendering(), gray);
  EXPECT_TRUE(a->HasOwnMaterial());
  EXPECT_EQ(b->GetMaterial(), fallback);
  a->SetMaterialDirty();
  EXPECT_EQ(a->MaterialDirtyCount(), 2);  // the set counts as one refresh

  // Null does not leave the graphic without a material. It takes away the own one and brings the
  // default back.
  a->SetMaterial(nullptr);
  EXPECT_EQ(a->GetMaterial(), fallback);
  EXPECT_FALSE(a->HasOwnMaterial());

  EXPECT_TRUE(a->GetRaycastTarget());
  EXPECT_EQ(a->GetColor(), (Color{1, 1, 1, 1}));
  EXPECT_NE(a->GetRectTransform(), nullptr);
  // On an object with a plain Transform the image still works but has no rectangle, so
  // GetRectTransform may be null.
  EXPECT_EQ(mRuntime.CreateObject("Plain")->AddComponent<Image>()->GetRectTransform(), nullptr);
}

// An ASCII character is half the font size wide and a CJK one the full size, so "abcd" at 20
// measures 4 times 10 = 40. Height is the number of lines times font size times line spacing. An
// empty text has no lines and measures 0.
TEST_F(RenderSceneTest, TextMeasuresLinesAndWidths) {
  // The rectangle's width affects the height only. The preferred width is that of the longest line
  // before wrapping, which is why eleven characters report 110 in a rectangle 100 wide.
  struct TextCase {
    const char* text;
    int32_t fontSize;
    float lineSpacing;
    bool wrapping;
    float rectWidth;
    float width;
    float height;
  };
  const TextCase cases[] = {
      {"", 20, 1, true, 100, 0, 0},
      {"abcd", 20, 1, true, 100, 40, 20},
      {"abcd", 20, 1.5f, true, 100, 40, 30},
      {"ab\ncd\n", 20, 1, true, 100, 20, 60},                  // a trailing newline starts a line
      {"\xE4\xB8\xAD\xE6\x96\x87", 20, 1, true, 100, 40, 20},  // two CJK characters, 20 each
      {"a\xE4\xB8\xAD", 10, 1, true, 100, 15, 10},
      {"abcdefghij", 20, 1, true, 100, 100, 20},    // fills the width exactly: one line
      {"abcdefghijk", 20, 1, true, 100, 110, 40},   // one more character wraps
      {"abcdefghijk", 20, 1, false, 100, 110, 20},  // not when wrapping is off
      {"abcdefghijk", 20, 1, true, 0, 110, 20},     // nor in a zero-wide rectangle
      {"\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", 20, 1, true, 50, 60, 40},  // 20 + 20, then 20
      {"\xE4\xB8\xAD", 20, 1, true, 5, 20, 20},  // a character wider than the rectangle still shows
      {"abcdefgh\nab", 20, 2, true, 60, 80, 120},  // 6 + 2 characters, then 2: three lines of 40
  };
  for (const TextCase& c : cases) {
    Handle<Text> text = OnNew<Text>("Label");
    // The height of 50 plays no part: results of 60 and 120 go past it without being cut.
    dynamic_cast<RectTransform&>(text->GetTransform()).SetSizeDelta({c.rectWidth, 50});
    text->SetText(c.text);
    text->SetFontSize(c.fontSize);
    text->SetLineSpacing(c.lineSpacing);
    text->SetWrapping(c.wrapping);
    EXPECT_EQ(text->GetPreferredWidth(), c.width) << c.text;
    EXPECT_EQ(text->GetPreferredHeight(), c.height) << c.text;
  }
}

// The numbers run row by row from the upper left, three to a row, so 4 is the middle of the middle
// row and 8 the last corner. A value outside 0 to 8 throws before anything is stored, and the
// earlier alignment stays.
TEST_F(RenderSceneTest, TextAlignmentTakesNineValues) {
  Handle<Text> text = OnNew<Text>("Label");
  EXPECT_EQ(text->GetAlignment(), TextAnchor::UpperLeft);
  text->SetAlignmentValue(4);
  EXPECT_EQ(text->GetAlignment(), TextAnchor::MiddleCenter);
  text->SetAlignmentValue(8);
  EXPECT_EQ(text->GetAlignment(), TextAnchor::LowerRight);
  EXPECT_THROW(text->SetAlignmentValue(9), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(text->SetAlignmentValue(-1), CommonLang::ArgumentOutOfRangeException);
  EXPECT_EQ(text->GetAlignment(), TextAnchor::LowerRight);
}

// A label that measures its text without its tags, as rich labels do.
class RenderTaglessLabel : public Text {
 protected:
  // Both preferred sizes go through this virtual call, so overriding it changes width and height
  // together. It ignores the stored text: five characters at size 10 give 25 by 10, where the 26
  // characters set below would be 130 wide.
  TextExtent Measure(float wrapWidth) const override {
    return MeasureTextLines("shown", static_cast<float>(GetFontSize()), wrapWidth);
  }
};

TEST_F(RenderSceneTest, ALabelCanMeasureWhatItShows) {
  // A component type from outside the engine is registered, with Text as its base, before one is
  // added to an object. The registry belongs to this fixture's runtime, so the name does not reach
  // other tests.
  mRuntime.Registry().Register<RenderTaglessLabel, Text>("RenderTaglessLabel",
                                                         "Tests.Render.TaglessLabel");
  Handle<RenderTaglessLabel> label = OnNew<RenderTaglessLabel>("Label");
  label->SetText("<b>shown</b> and much more");
  label->SetFontSize(10);
  EXPECT_EQ(label->GetPreferredWidth(), 25);
  EXPECT_EQ(label->GetPreferredHeight(), 10);
}

// Effective values are gathered upwards from the target: alphas multiply, 0.5 times 0.5 = 0.25,
// while a single group that says no is enough to block interaction or raycasts.
TEST_F(RenderSceneTest, CanvasGroupsCombineUpToOneIgnoringItsParents) {
  Handle<CanvasGroup> top = OnNew<CanvasGroup>("Top");
  Handle<CanvasGroup> middle = OnNew<CanvasGroup>("Middle", &top->GetTransform());
  Handle<Button> button = OnNew<Button>("Button", &middle->GetTransform());
  top->SetAlpha(0.5f);
  middle->SetAlpha(0.5f);
  SceneObject& target = button->GetSceneObject();
  EXPECT_EQ(CanvasGroup::EffectiveAlpha(target), 0.25f);
  EXPECT_TRUE(button->IsInteractable());

  top->SetInteractable(false);
  top->SetBlocksRaycasts(false);
  EXPECT_FALSE(CanvasGroup::EffectiveInteractable(target));
  EXPECT_FALSE(CanvasGroup::EffectiveBlocksRaycasts(target));
  EXPECT_FALSE(button->IsInteractable());
  // The button's own flag stays true. Only IsInteractable takes the groups into account, so input
  // code must ask that one.
  EXPECT_TRUE(button->GetInteractable());

  // The walk stops at Middle but still counts it, so the alpha becomes 0.5 rather than 1, and
  // Top's two refusals no longer reach the button.
  middle->SetIgnoreParentGroups(true);
  EXPECT_EQ(CanvasGroup::EffectiveAlpha(target), 0.5f);
  EXPECT_TRUE(button->IsInteractable());
  EXPECT_TRUE(CanvasGroup::EffectiveBlocksRaycasts(target));

  // Alpha is held between 0 and 1. NaN compares false with everything, so an ordinary clamp could
  // let it through; here it must read back as 0, as a stored NaN would also spoil each product
  // below it.
  struct AlphaCase {
    float set;
    float read;
  };
  for (const AlphaCase c :
       {AlphaCase{-1, 0}, AlphaCase{2, 1}, AlphaCase{0.75f, 0.75f}, AlphaCase{NAN, 0}}) {
    top->SetAlpha(c.set);
    EXPECT_EQ(top->GetAlpha(), c.read) << c.set;
  }
}

TEST_F(RenderSceneTest, ButtonClicksReachListenersWhileInteractable) {
  Handle<Button> button = OnNew<Button>("Button");
  std::vector<std::string> heard;
  ButtonClickedEvent& click = button->OnClick();
  // Adds a listener while the event is calling its listeners. The new one is not part of the
  // current round, so "late" is missing below; calling it at once would let listeners prolong
  // their own round.
  click.AddListener([&] {
    heard.push_back("first");
    click.AddListener([&] { heard.push_back("late"); });  // waits for the next click
  });
  click.AddListener([&] { heard.push_back("second"); });

  // The click comes in as a pointer event here, so the path from the scene object to the button is
  // covered as well, not just Press.
  EXPECT_EQ(
      SendPointerEvent(button->GetSceneObject(), PointerEvent{PointerEventKind::Click, {}, -1}), 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));

  // Either switch is enough to stop a press: the interactable flag, or the enabled state of the
  // component. Press then returns false and calls nobody.
  heard.clear();
  button->SetInteractable(false);
  EXPECT_FALSE(button->Press());
  button->SetInteractable(true);
  button->SetEnabled(false);
  EXPECT_FALSE(button->Press());
  EXPECT_TRUE(heard.empty());

  button->SetEnabled(true);
  // Clears the listeners of the first part, including "late", which would otherwise be heard in
  // the next round.
  click.RemoveAllListeners();
  // Removal, unlike adding, takes effect in the round under way: the listener after this one is
  // not called. It also removes the listener that is running at that moment, which must still be
  // able to finish.
  click.AddListener([&] {
    heard.push_back("clearing");
    click.RemoveAllListeners();
  });
  click.AddListener([&] { heard.push_back("removed meanwhile"); });
  EXPECT_TRUE(button->Press());
  EXPECT_EQ(heard, (std::vector<std::string>{"clearing"}));
  EXPECT_EQ(click.ListenerCount(), 0);
}

// Listeners hear real changes only. The click turns the toggle from on to off and is heard as
// false, SetIsOn(false) then changes nothing, and SetIsOn(true) is heard as true. The silent
// setter leaves no entry.
TEST_F(RenderSceneTest, TogglesFlipOnClickAndTellEveryChange) {
  Handle<Toggle> toggle = OnNew<Toggle>("Keep");
  std::vector<bool> heard;
  toggle->OnValueChanged().AddListener([&](bool isOn) { heard.push_back(isOn); });
  EXPECT_TRUE(toggle->GetIsOn());
  EXPECT_EQ(SendPointerEvent(toggle->GetSceneObject(), PointerEvent{PointerEventKind::Click, {}, -1}), 1);
  toggle->SetIsOn(false);  // no change, no notice
  toggle->SetIsOn(true);
  toggle->SetIsOnWithoutNotify(false);
  toggle->SetInteractable(false);
  // The toggle is off and not interactable, so this click must not flip it. A flip would leave it
  // on and add a third entry.
  SendPointerEvent(toggle->GetSceneObject(), PointerEvent{PointerEventKind::Click, {}, -1});
  EXPECT_FALSE(toggle->GetIsOn());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  // A copy takes over the value but none of the listeners, so code that instantiates a toggle has
  // to subscribe again.
  auto copy = mRuntime.Instantiate(toggle->GetSceneObject())->GetComponent<Toggle>();
  EXPECT_FALSE(copy->GetIsOn());
  EXPECT_EQ(copy->OnValueChanged().ListenerCount(), 0);
}

TEST_F(RenderSceneTest, InputFieldsKeepTextFocusAndCaret) {
  Handle<InputField> input = OnNew<InputField>("Command");
  std::vector<std::string> changed;
  std::vector<std::string> ended;
  input->OnValueChanged().AddListener([&](const std::string& t) { changed.push_back(t); });
  input->OnEndEdit().AddListener([&](const std::string& t) { ended.push_back(t); });
  input->ActivateInputField();
  input->SetText("setPF \xe4\xb8\xad");  // 7 characters, 9 bytes
  input->MoveTextEnd();
  EXPECT_EQ(input->GetCaretPosition(), 7);
  // Positions past the end are pulled back to it, here from 99 to 7. The count is in characters,
  // not in the 9 bytes.
  input->SetCaretPosition(99);
  EXPECT_EQ(input->GetCaretPosition(), 7);
  input->SetText("gm");  // the caret stays inside
  EXPECT_EQ(input->GetCaretPosition(), 2);
  // Setting the same text again is no change, so "gm" is heard once. Ending the edit twice is
  // likewise reported once, because the second call finds the field no longer focused.
  input->SetText("gm");
  input->DeactivateInputField();
  input->DeactivateInputField();
  EXPECT_FALSE(input->IsFocused());
  EXPECT_EQ(changed, (std::vector<std::string>{"setPF \xe4\xb8\xad", "gm"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"gm"}));
  // Focused again before copying; otherwise the copy's lack of focus would prove nothing.
  input->ActivateInputField();
  auto copy = mRuntime.Instantiate(input->GetSceneObject())->GetComponent<InputField>();
  EXPECT_EQ(copy->GetText(), "gm");
  EXPECT_FALSE(copy->IsFocused());
}

// Fields get values unlike the usual starting ones wherever possible, so a setting that
// Instantiate forgets shows up as a mismatch. What belongs to the running original, such as
// listeners, play counts and refresh counts, must start afresh in the copy. A new setting on these
// components needs a line in both halves.
TEST_F(RenderSceneTest, CopiesKeepTheSettings) {
  const std::shared_ptr<Material> gray = RenderTestMaterial("ColorGray");
  Handle<SceneObject> model = mRuntime.CreateUIObject("Model");
  Handle<Canvas> canvas = model->AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(30);
  canvas->SetSortingLayerName("UI");
  canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  // The canvas names itself as its camera. The copy is later expected to hold this same original
  // canvas, so the reference is carried over as it is and not redirected to the copy's own canvas.
  canvas->SetWorldCamera(
      HandleOf<Component>(canvas.Get()));  // any component stands in for a camera
  Handle<CanvasGroup> group = model->AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  group->SetInteractable(false);
  group->SetIgnoreParentGroups(true);
  Handle<Image> image = model->AddComponent<Image>();
  image->SetColor({1, 0, 0, 1});
  image->SetMaterial(gray);
  image->SetRaycastTarget(false);
  image->SetSprite("icon_gold");
  image->SetFillAmount(0.25f);
  image->SetType(Image::Type::Filled);
  Handle<Button> button = model->AddComponent<Button>();
  button->SetInteractable(false);
  int clicks = 0;
  button->OnClick().AddListener([&clicks] { ++clicks; });
  Handle<Animator> animator = model->AddComponent<Animator>();
  animator->SetSpeed(2);
  // No states have been added, yet the request is still recorded on the original; the copy must
  // show a count of 0 and an empty name.
  animator->Play("Idle");
  animator->SetEnabled(false);

  Handle<SceneObject> textModel = mRuntime.CreateUIObject("Label", &model->GetTransform());
  Handle<Text> text = textModel->AddComponent<Text>();
  text->SetText("Hello");
  text->SetFontSize(22);
  text->SetAlignment(TextAnchor::MiddleRight);
  text->SetLineSpacing(1.25f);
  text->SetWrapping(false);
  Handle<SpriteRenderer> sprite = textModel->AddComponent<SpriteRenderer>();
  sprite->SetSharedMaterial(gray);
  // This read gives the original renderer its own instance in the shared slot, which is what the
  // copy then receives in place of gray.
  const std::shared_ptr<Material> instance = sprite->GetMaterial();
  sprite->SetSortingOrder(7);
  sprite->SetSortingLayerName("Effects");
  sprite->SetSprite("spark");
  sprite->SetColor({0, 1, 0, 0.5f});
  sprite->SetFlipX(true);
  sprite->SetEnabled(false);

  const Handle<SceneObject> copy = mRuntime.Instantiate(*model);
  const Handle<Canvas> c2 = copy->GetComponent<Canvas>();
  EXPECT_TRUE(c2->GetOverrideSorting());
  EXPECT_EQ(c2->GetSortingOrder(), 30);
  EXPECT_EQ(c2->GetSortingLayerName(), "UI");
  EXPECT_EQ(c2->GetRenderMode(), Canvas::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(c2->GetWorldCamera(), HandleOf<Component>(canvas.Get()));
  const Handle<CanvasGroup> g2 = copy->GetComponent<CanvasGroup>();
  EXPECT_EQ(g2->GetAlpha(), 0.5f);
  EXPECT_FALSE(g2->GetInteractable());
  EXPECT_TRUE(g2->GetIgnoreParentGroups());
  const Handle<Image> i2 = copy->GetComponent<Image>();
  EXPECT_EQ(i2->GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(i2->GetMaterial(), gray);
  EXPECT_FALSE(i2->GetRaycastTarget());
  EXPECT_EQ(i2->GetSprite(), "icon_gold");
  EXPECT_EQ(i2->GetFillAmount(), 0.25f);
  EXPECT_EQ(i2->GetType(), Image::Type::Filled);
  // The copy received a material without this counting as a refresh, although setting it on the
  // original did count.
  EXPECT_EQ(i2->MaterialDirtyCount(), 0);
  const Handle<Button> b2 = copy->GetComponent<Button>();
  EXPECT_FALSE(b2->GetInteractable());
  EXPECT_EQ(b2->OnClick().ListenerCount(), 0);
  const Handle<Animator> a2 = copy->GetComponent<Animator>();
  EXPECT_EQ(a2->GetSpeed(), 2);
  EXPECT_FALSE(a2->IsEnabled());
  EXPECT_EQ(a2->PlayCount(), 0);
  EXPECT_EQ(a2->GetLastPlayedState(), "");

  const SceneObject& label = copy->GetTransform().GetChild(0)->GetSceneObject();
  const Handle<Text> t2 = label.GetComponent<Text>();
  EXPECT_EQ(t2->GetText(), "Hello");
  EXPECT_EQ(t2->GetFontSize(), 22);
  EXPECT_EQ(t2->GetAlignment(), TextAnchor::MiddleRight);
  EXPECT_EQ(t2->GetLineSpacing(), 1.25f);
  EXPECT_FALSE(t2->GetWrapping());
  const Handle<SpriteRenderer> s2 = label.GetComponent<SpriteRenderer>();
  EXPECT_EQ(s2->GetSharedMaterial(), instance);  // the same material, not owned by the copy
  EXPECT_EQ(s2->GetSortingOrder(), 7);
  EXPECT_EQ(s2->GetSortingLayerName(), "Effects");
  EXPECT_EQ(s2->GetSprite(), "spark");
  EXPECT_EQ(s2->GetColor(), (Color{0, 1, 0, 0.5f}));
  EXPECT_TRUE(s2->GetFlipX());
  EXPECT_FALSE(s2->IsEnabled());
  // Ownership does not travel with the copy. If it did, both renderers would change one instance,
  // and a colour set through one would appear on the other.
  EXPECT_NE(s2->GetMaterial(), instance);  // its first read makes its own
  EXPECT_EQ(sprite->GetMaterial(), instance);
}

// Times are sums of binary fractions, so the comparisons can be exact. Normalised time is elapsed
// time times speed divided by the state's length.
TEST_F(RenderSceneTest, AnimatorStatesPlayOnTheirLayerWhileEnabled) {
  Handle<Animator> animator = mRuntime.CreateObject("Door")->AddComponent<Animator>();
  animator->AddState("Closed", 0.5f);
  animator->AddState("Open", 0.25f);
  // A length of zero, on a second layer. Its normalised time must read 1 and not come from a
  // division by zero, and its layer number is what makes the layer count 2.
  animator->AddState("Glow", 0, 1);
  // A state is found by the hash of its bare name or of its layer and name joined by a dot. The
  // hash with the layer name matches on that layer alone.
  const int32_t open = Animator::StringToHash("Base Layer.Open");
  EXPECT_EQ(animator->LayerCount(), 2);
  EXPECT_TRUE(animator->HasState(0, open));
  EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Open")));
  EXPECT_FALSE(animator->HasState(1, open));

  // The first state of a layer is under way from the start.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash,
            Animator::StringToHash("Base Layer.Closed"));
  // 0.125 seconds into a state of 0.5 seconds is a quarter of the way.
  mRuntime.Step(0.125f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.0f);  // no length

  animator->SetSpeed(2);
  // Layer -1 leaves it to the animator to find the layer that has the state, and 0.5 starts
  // halfway. At speed 2 the next step adds 0.0625 times 2 divided by 0.25 = 0.5, which brings the
  // time to 1.
  animator->Play(open, -1, 0.5f);
  EXPECT_EQ(animator->GetLastPlayedState(), "Open");
  mRuntime.Step(0.0625f);
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(info.fullPathHash, open);
  EXPECT_EQ(info.normalizedTime, 1.0f);  // runs on past the end
  EXPECT_EQ(info.length, 0.25f);

  // A disabled animator keeps its state but stops its clock, so the step below leaves the time at
  // 1.
  animator->SetEnabled(false);
  mRuntime.Step(0.0625f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  // An unknown state changes nothing that is playing, yet the call still counts, which makes the
  // play count 2.
  animator->Play(Animator::StringToHash("Nowhere"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, open);
  EXPECT_EQ(animator->PlayCount(), 2);
  // Play works while the animator is disabled and starts the state from 0.
  animator->Play("Closed");
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  // A layer that does not exist gives an empty result with hash 0 instead of an exception.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(3).fullPathHash, 0);

  const Handle<Animator> copy = mRuntime.Instantiate(animator->GetSceneObject())->GetComponent<Animator>();
  EXPECT_TRUE(copy->HasState(1, Animator::StringToHash("Layer 1.Glow")));
  EXPECT_EQ(copy->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Closed"));
}

// The short name and the name with the "Engine." prefix lead to the same type object. Renderer and
// Graphic are there as bases to search by and cannot be created themselves.
TEST_F(RenderSceneTest, TypesAreRegisteredByShortAndFullName) {
  const ComponentRegistry& registry = mRuntime.Registry();
  struct NameCase {
    const char* shortName;
    const char* base;
    bool canCreate;
  };
  const NameCase cases[] = {
      {"Renderer", "Component", false},   {"SpriteRenderer", "Renderer", true},
      {"MeshRenderer", "Renderer", true}, {"ParticleSystemRenderer", "Renderer", true},
      {"Graphic", "Behaviour", false},    {"Image", "Graphic", true},
      {"Text", "Graphic", true},          {"Canvas", "Behaviour", true},
      {"CanvasGroup", "Component", true}, {"Selectable", "Behaviour", true},
      {"Button", "Selectable", true},     {"Animator", "Behaviour", true},
  };
  for (const NameCase& c : cases) {
    const ComponentType* type = registry.Find(c.shortName);
    // Asserted because the checks below dereference the type.
    ASSERT_NE(type, nullptr) << c.shortName;
    EXPECT_EQ(registry.Find(std::string("Engine.") + c.shortName), type) << c.shortName;
    EXPECT_EQ(type->Base()->ShortName(), c.base) << c.shortName;
    EXPECT_EQ(type->CanCreate(), c.canCreate) << c.shortName;
  }
  Handle<SceneObject> object = mRuntime.CreateUIObject("ByName");
  EXPECT_TRUE(HandleCast<CanvasGroup>(object->AddComponent("CanvasGroup")));
  EXPECT_TRUE(HandleCast<Image>(object->AddComponent("Engine.Image")));
  // A lookup by a base name finds the derived Image added just above, so the order of these lines
  // matters.
  EXPECT_TRUE(HandleCast<Graphic>(object->GetComponent("Graphic")));
  // Adding a type that cannot be created gives an empty handle rather than an exception, so
  // callers have to check the result.
  EXPECT_FALSE(object->AddComponent("Graphic"));
}

TEST(RenderTextureTest, TakesAPositiveSizeAndAKnownDepth) {
  const RenderTexture texture(512, 256, 24);
  EXPECT_EQ(texture.GetWidth(), 512);
  EXPECT_EQ(texture.GetHeight(), 256);
  EXPECT_EQ(texture.GetDepth(), 24);
  EXPECT_FALSE(texture.IsCreated());
  struct BadSize {
    int32_t width, height, depth;
  };
  // Each entry breaks a single argument and keeps the others valid, so a failure points at one
  // check. A depth of 8 is positive but still refused.
  for (const BadSize b :
       {BadSize{0, 1, 0}, BadSize{1, -1, 0}, BadSize{1, 1, 8}, BadSize{1, 1, -16}})
    EXPECT_THROW(RenderTexture(b.width, b.height, b.depth), CommonLang::ArgumentOutOfRangeException)
        << b.width << "x" << b.height << "@" << b.depth;
}

TEST(ClipboardTest, KeepsTheLastText) {
  // The text is shared by the whole process, so it is saved here and restored at the end.
  const std::string before = Clipboard::GetText();
  Clipboard::SetText("copied \xE4\xB8\xAD");
  EXPECT_EQ(Clipboard::GetText(), "copied \xE4\xB8\xAD");
  Clipboard::SetText(before);
}

// Templates colour their graphics, label their texts and fade their groups; a colour of the
// wrong shape or an unknown key is refused with its place.
TEST_F(RenderSceneTest, GraphicsTakeTheirLooksFromADescription) {
  // The panel's colour has three numbers and gets an alpha of 1, while the label's has four and
  // keeps its 0.5. The child is nested in the same text, so building has to go down into children
  // too.
  const ObjectDescription panel = ParseObjectTemplate(R"({"name":"Panel","ui":true,
    "components":[{"type":"Image","params":{"color":[0.2,0.4,0.6],"sprite":"frame"}},
                  {"type":"CanvasGroup","params":{"alpha":0.25,"interactable":false}}],
    "children":[{"name":"Label","ui":true,"components":[{"type":"Text",
      "params":{"text":"OK","fontSize":40,"alignment":4,"color":[0,0,0,0.5],"raycastTarget":false}}]}]})");
  const Handle<SceneObject> built = BuildObject(mRuntime, panel);
  const Handle<Image> image = built->GetComponent<Image>();
  // The colours were parsed from decimal text, and 0.4 has no exact binary form, so these checks
  // allow for rounding.
  EXPECT_FLOAT_EQ(image->GetColor().g, 0.4f);
  EXPECT_FLOAT_EQ(image->GetColor().a, 1.0f);
  EXPECT_EQ(image->GetSprite(), "frame");
  EXPECT_FLOAT_EQ(built->GetComponent<CanvasGroup>()->GetAlpha(), 0.25f);
  EXPECT_FALSE(built->GetComponent<CanvasGroup>()->GetInteractable());
  const Handle<Text> label = built->GetTransform().Find("Label")->GetSceneObject().GetComponent<Text>();
  EXPECT_EQ(label->GetText(), "OK");
  EXPECT_EQ(label->GetFontSize(), 40);
  EXPECT_EQ(label->GetAlignment(), TextAnchor::MiddleCenter);
  EXPECT_FLOAT_EQ(label->GetColor().a, 0.5f);
  EXPECT_FALSE(label->GetRaycastTarget());
  // A colour with two numbers, a colour that is a string, and a key that belongs to Text but not
  // to Image.
  for (const char* params : {R"({"color":[1,1]})", R"({"color":"red"})", R"({"text":"no"})"}) {
    SCOPED_TRACE(params);
    const std::string doc = std::string(R"({"name":"P","ui":true,"components":[{"type":"Image","params":)") +
                            params + "}]}";
    // Parsing and building both stand inside the check, so the refusal may come from either step.
    EXPECT_THROW(BuildObject(mRuntime, ParseObjectTemplate(doc)), SceneDescriptionException);
  }
}

// A rich label's description names its font; one name is one asset for
// the process, and a label not given one keeps the default.
TEST_F(RenderSceneTest, ARichLabelTakesTheFontItsDescriptionNames) {
  // B has no params at all, which must be accepted and leave the default font in place.
  const ObjectDescription panel = ParseObjectTemplate(R"({"name":"P","ui":true,"children":[
    {"name":"A","ui":true,"components":[{"type":"RichText","params":{"font":"Demo Sans","fontSize":30}}]},
    {"name":"B","ui":true,"components":[{"type":"RichText"}]}]})");
  const Handle<SceneObject> built = BuildObject(mRuntime, panel);
  const auto label = [&built](const char* name) {
    return built->GetTransform().Find(name)->GetSceneObject().GetComponent<RichText>();
  };
  // Compares pointers: asking for the name again has to return the very asset the label holds, not
  // an equal one.
  EXPECT_EQ(label("A")->GetFontAsset(), RichText::NamedFont("Demo Sans"));
  EXPECT_EQ(label("A")->GetFontAsset()->name, "Demo Sans");
  EXPECT_EQ(label("A")->GetFontSize(), 30);
  EXPECT_EQ(label("B")->GetFontAsset(), RichText::DefaultFont());
  // An empty name, a number in place of a name, and an unknown key. The last has a valid font
  // beside it, so the key alone must cause the refusal.
  for (const char* params : {R"({"font":""})", R"({"font":7})", R"({"font":"X","size":1})"}) {
    SCOPED_TRACE(params);
    const std::string doc = std::string(R"({"name":"P","ui":true,"components":[{"type":"RichText","params":)") +
                            params + "}]}";
    EXPECT_THROW(BuildObject(mRuntime, ParseObjectTemplate(doc)), SceneDescriptionException);
  }
}

}  // namespace
// --- Typing: the validator per UTF-16 unit, the caret in UTF-16 units,
// pairs kept whole, keys only for a live, interactable, focused field.



struct TypingSeen {
  // One call to the validator: the text before the unit goes in, the caret position offered, and
  // the unit itself.
  std::string text;
  int32_t index;
  char16_t unit;
  friend bool operator==(const TypingSeen&, const TypingSeen&) = default;
};

// The listener captures this, so a world must stay where it was built and not be copied or moved
// while its field is in use.
struct TypingWorld {
  TypingWorld() {
    field = runtime.CreateUIObject("Input")->AddComponent<InputField>();
    field->OnValueChanged().AddListener([this](const std::string& t) { changes.push_back(t); });
  }
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<InputField> field;
  std::vector<std::string> changes;
};

// Units are offered one at a time, and each sees the text left by those before it. For "a中x" the
// second call already gets "A", the replacement, and the refused x neither moves the caret nor
// raises a change notice. The result is the number of units taken, here 2.
TEST(InputFieldTyping, EachUnitPassesTheValidatorAtTheCaret) {
  TypingWorld w;
  using Seen = TypingSeen;
  std::vector<Seen> seen;
  w.field->onValidateInput = [&](const std::string& text, int32_t index, char16_t unit) -> char16_t {
    seen.push_back({text, index, unit});
    if (unit == u'x') return u'\0';  // refused
    if (unit == u'a') return u'A';   // replaced
    return unit;
  };
  // The validator is not asked either: the recorded calls below start with the later text.
  EXPECT_EQ(w.field->TypeText("ab"), 0) << "an unfocused field takes no keys";
  w.field->ActivateInputField();
  EXPECT_EQ(w.field->TypeText("a中x"), 2);
  EXPECT_EQ(w.field->GetText(), "A中");
  EXPECT_EQ(w.field->GetCaretPosition(), 2);
  EXPECT_EQ(seen, (std::vector<Seen>{{"", 0, u'a'}, {"A", 1, u'中'}, {"A中", 2, u'x'}}));
  EXPECT_EQ(w.changes, (std::vector<std::string>{"A", "A中"}));

  // In the middle: the caret counts UTF-16 units, a pair counts two.
  w.field->SetCaretPosition(1);
  // The high half goes in at 1 and the low half at 2, so the caret ends at 3 and the call reports
  // 2 units for one visible character.
  EXPECT_EQ(w.field->TypeText("\xF0\x9F\x98\x80"), 2);
  EXPECT_EQ(w.field->GetText(), "A\xF0\x9F\x98\x80中");
  EXPECT_EQ(w.field->GetCaretPosition(), 3);
  EXPECT_EQ(seen.back().index, 2) << "the low half follows the high one";
  w.field->SetCaretPosition(2);  // inside the pair: moved past it
  EXPECT_EQ(w.field->GetCaretPosition(), 3);
  w.field->MoveTextEnd();
  // One unit for A, two for the pair and one for the last character.
  EXPECT_EQ(w.field->GetCaretPosition(), 4);

  // A pair whose half is refused goes whole.
  w.field->onValidateInput = [](const std::string&, int32_t, char16_t unit) -> char16_t {
    return unit >= 0xDC00 && unit <= 0xDFFF ? u'\0' : unit;
  };
  EXPECT_EQ(w.field->TypeText("\xF0\x9F\x98\x81z"), 1);
  EXPECT_EQ(w.field->GetText(), "A\xF0\x9F\x98\x80中z");
}

TEST(InputFieldTyping, BackspaceTakesAWholeCharacterAndSwitchesStopKeys) {
  TypingWorld w;
  w.field->SetText("a\xF0\x9F\x98\x80");
  w.field->MoveTextEnd();
  EXPECT_EQ(w.field->GetCaretPosition(), 3);
  EXPECT_FALSE(w.field->Backspace()) << "not focused";
  w.field->ActivateInputField();
  // One key press removes both units of the pair, taking the caret from 3 to 1.
  EXPECT_TRUE(w.field->Backspace());
  EXPECT_EQ(w.field->GetText(), "a");
  EXPECT_EQ(w.field->GetCaretPosition(), 1);
  EXPECT_TRUE(w.field->Backspace());
  // With nothing before the caret the key reports false and raises no notice, so the list below
  // ends with the single empty text.
  EXPECT_FALSE(w.field->Backspace());
  EXPECT_EQ(w.changes, (std::vector<std::string>{"a\xF0\x9F\x98\x80", "a", ""}));

  w.field->SetInteractable(false);
  EXPECT_EQ(w.field->TypeText("q"), 0);
  w.field->SetInteractable(true);
  w.field->SetEnabled(false);
  EXPECT_EQ(w.field->TypeText("q"), 0);
  w.field->SetEnabled(true);
  // Accepted without activating the field again, so switching it off and on did not take the focus
  // away.
  EXPECT_EQ(w.field->TypeText("q"), 1);
  // Setting a shorter text keeps the caret inside, off a pair's middle.
  w.field->SetText("\xF0\x9F\x98\x80");
  EXPECT_EQ(w.field->GetCaretPosition(), 1 + 1);
}

}  // namespace Platform::Engine
