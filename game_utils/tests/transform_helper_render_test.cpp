// The helpers over renderers, UI graphics, canvases, layout and cameras:
// what they reach (descendants, inactive ones included or not) and in
// which order.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "game_utils/client_graphics_raycaster.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/camera.h"
#include "platform/engine/layout.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::Material;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Set by the fixture's constructor and null again after its destructor. The probe writes through
// it, so a layout over probes needs a live fixture.
std::vector<std::string>* gRenderHelperLayoutLog = nullptr;

// Reports which object's size a fitter asked for, on which axis.
class RenderHelperLayoutProbe : public Platform::Engine::Behaviour,
                                public Platform::Engine::ILayoutElement {
 public:
  float MinWidth() const override { return -1; }
  float PreferredWidth() const override { return Note("w"); }
  float FlexibleWidth() const override { return -1; }
  float MinHeight() const override { return -1; }
  float PreferredHeight() const override { return Note("h"); }
  float FlexibleHeight() const override { return -1; }
  int32_t LayoutPriority() const override { return 1; }

 private:
  float Note(const char* axis) const {
    const std::string entry = GetSceneObject().GetName() + "." + axis;
    // A repeat right after the same entry is dropped, so a fitter that reads one axis twice in a
    // row still gives one line. An object that comes back after another one is logged again, which
    // is what makes a second pass visible: Target, Child, Target stays three visits.
    if (gRenderHelperLayoutLog->empty() || gRenderHelperLayoutLog->back() != entry)
      gRenderHelperLayoutLog->push_back(entry);
    return 10;
  }
};

class TransformHelperRenderTest : public ::testing::Test {
 protected:
  TransformHelperRenderTest() {
    // Component types go into the registry before a test body adds one. Members exist before this
    // body runs, so the address of layoutLog is already valid when it is stored.
    GameUtils::RegisterGameUtilsComponents(engine.Registry());
    engine.Registry().Register<RenderHelperLayoutProbe, Platform::Engine::Behaviour>(
        "RenderHelperLayoutProbe", "Test.RenderHelperLayoutProbe");
    gRenderHelperLayoutLog = &layoutLog;
  }
  // Runs before the members are destroyed, so the global is cleared while layoutLog still exists
  // and does not point at a dead vector.
  ~TransformHelperRenderTest() override { gRenderHelperLayoutLog = nullptr; }

  Handle<SceneObject> Make(const char* name, const Handle<SceneObject>& parent = {},
                           bool active = true) {
    Handle<SceneObject> object =
        engine.CreateUIObject(name, parent ? &parent->GetTransform() : nullptr);
    object->SetActive(active);
    return object;
  }
  // Each call makes a new asset, which lets a test compare it with the renderer's own copy
  // afterwards. A queue of -1 is not kept as such: it reads back as 2000.
  static std::shared_ptr<Material> MaterialWithQueue(int32_t queue) {
    auto material = std::make_shared<Material>(nullptr, "m" + std::to_string(queue));
    material->SetRenderQueue(queue);
    return material;
  }

  Platform::Engine::Runtime engine;
  std::vector<std::string> layoutLog;
};

TEST_F(TransformHelperRenderTest, RenderQueueKeepsTheOldQueuesLastTwoDigits) {
  struct Case {
    int32_t old;
    int32_t renderQueue;
    int32_t expected;
  };
  // The result is 3000 + argument + old queue % 100. So 2450 with 10 gives 3000 + 10 + 50 = 3060,
  // and 2450 with -500 gives 2550. For -1 the material's queue reads 2000, whose last two digits
  // are 0, hence 3005 and not 3004.
  const std::vector<Case> cases = {
      {2450, 10, 3060}, {3000, 10, 3010}, {2099, 0, 3099}, {2450, -500, 2550}, {-1, 5, 3005},
  };
  for (const Case& c : cases) {
    const auto root = Make("Root");
    const auto hidden = Make("Hidden", root, false);  // inactive descendants count
    auto shared = MaterialWithQueue(c.old);
    const auto renderer = hidden->AddComponent<Platform::Engine::MeshRenderer>();
    // The empty second slot checks that a null material among the slots is stepped over.
    renderer->SetSharedMaterials({shared, nullptr});
    TransformHelper::SetRenderQueue(root->GetTransform(), c.renderQueue);
    EXPECT_EQ(renderer->GetMaterials()[0]->GetRenderQueue(), c.expected) << c.old;
    // The change goes to the renderer's own copy, not to the shared asset.
    EXPECT_EQ(shared->GetRenderQueue(), c.old < 0 ? 2000 : c.old);
    engine.DestroyImmediate(root.Get());
  }
}

TEST_F(TransformHelperRenderTest, SortingShaderAndAlphaReachInactiveDescendants) {
  const auto root = Make("Root");
  const auto hidden = Make("Hidden", root, false);
  const auto deep = Make("Deep", hidden);
  const auto top = root->AddComponent<Platform::Engine::SpriteRenderer>();
  const auto low = deep->AddComponent<Platform::Engine::ParticleSystemRenderer>();
  auto tinted = MaterialWithQueue(3000);
  tinted->SetColor("_TintColor", {0.2f, 0.4f, 0.6f, 1});
  top->SetSharedMaterial(tinted);
  low->SetSharedMaterials({MaterialWithQueue(3000), MaterialWithQueue(2000)});

  TransformHelper::SetSortingOrder(root->GetTransform(), 42);
  const auto shader = Platform::Engine::Shader::Find("Effects/Glow");
  TransformHelper::SetShader(root->GetTransform(), shader);
  // Runs after the shader change, so the tint has to survive that too: the colour read back is
  // 0.2, 0.4, 0.6 from the asset with the alpha of 0.25 from here.
  TransformHelper::SetColorAlphaProperty(root->GetTransform(), "_TintColor", 0.25f);

  EXPECT_EQ(top->GetSortingOrder(), 42);
  EXPECT_EQ(low->GetSortingOrder(), 42);
  for (const auto& m : low->GetMaterials()) EXPECT_EQ(m->GetShader(), shader);
  EXPECT_EQ(top->GetMaterial()->GetShader(), shader);
  const Platform::Engine::Color tint = top->GetMaterial()->GetColor("_TintColor");
  EXPECT_EQ(tint, (Platform::Engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
  EXPECT_FALSE(low->GetMaterials()[0]->HasProperty("_TintColor"));  // not added where absent
  EXPECT_EQ(tinted->GetColor("_TintColor").a, 1);                   // the asset stays
}

TEST_F(TransformHelperRenderTest, MaterialsAreRememberedAndRestoredInSearchOrder) {
  const auto root = Make("Root");
  const auto hidden = Make("Hidden", root, false);
  const auto deep = Make("Deep", hidden);
  auto own = std::make_shared<Material>(nullptr, "Own");
  auto other = std::make_shared<Material>(nullptr, "Other");
  const auto first = root->AddComponent<Platform::Engine::Image>();
  const auto second = hidden->AddComponent<Platform::Engine::Image>();  // default material
  const auto third = deep->AddComponent<Platform::Engine::Text>();
  first->SetMaterial(own);
  third->SetMaterial(other);
  auto gray = std::make_shared<Material>(nullptr, "Gray");

  // Returns the previous materials by position: root, then Hidden, then Deep, parents before
  // children. The list does not say which graphic an entry belongs to, so a later restore relies
  // on the same search order and needs the same set of graphics.
  const TransformHelper::MaterialList remembered =
      TransformHelper::SetMaterial(root->GetTransform(), gray);
  ASSERT_EQ(remembered.size(), 3u);
  EXPECT_EQ(remembered[0], own);
  // A graphic without its own material is remembered by its default one, not by null.
  EXPECT_EQ(remembered[1], second->GetDefaultMaterial());
  EXPECT_EQ(remembered[2], other);
  for (Platform::Engine::Graphic* g :
       std::vector<Platform::Engine::Graphic*>{first.Get(), second.Get(), third.Get()})
    EXPECT_EQ(g->GetMaterial(), gray);

  // One entry for three graphics. The size has to be checked before the first assignment, or the
  // root image would already have its material back when the exception comes.
  const TransformHelper::MaterialList tooFew = {own};
  EXPECT_THROW(TransformHelper::ReSetMaterial(root->GetTransform(), &tooFew),
               CommonLang::ArgumentException);
  EXPECT_EQ(first->GetMaterial(), gray);  // nothing changed

  TransformHelper::ReSetMaterial(root->GetTransform(), &remembered);
  EXPECT_EQ(first->GetMaterial(), own);
  // Putting the default material back counts as having none of its own, so the round trip leaves
  // this graphic as it began.
  EXPECT_FALSE(second->HasOwnMaterial());
  EXPECT_EQ(third->GetMaterial(), other);

  TransformHelper::ReSetMaterial(root->GetTransform(), nullptr);
  EXPECT_FALSE(first->HasOwnMaterial());
  EXPECT_FALSE(third->HasOwnMaterial());
}

TEST_F(TransformHelperRenderTest, LayoutRunsDescendantsThenTheChainUpward) {
  const auto root = Make("Root");
  const auto mid = Make("Mid", root);
  const auto target = Make("Target", mid);
  const auto child = Make("Child", target);
  const auto hidden = Make("Hidden", target, false);
  const auto bystander = Make("Bystander", root);
  // All six get the same probe and fitter, so a name absent from the log was not laid out, rather
  // than unable to report.
  for (const auto& o : {root, mid, target, child, hidden, bystander}) {
    o->AddComponent<RenderHelperLayoutProbe>();
    const auto fitter = o->AddComponent<Platform::Engine::ContentSizeFitter>();
    fitter->SetHorizontalFit(Platform::Engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(Platform::Engine::ContentSizeFitter::FitMode::PreferredSize);
  }
  TransformHelper::ResetLayout(target->GetTransform());
  // First pass: Target itself, then Child; Hidden is inactive and left out. Second pass: Target
  // again, then its parents Mid and Root. Bystander, a sibling of Mid, is on neither way. Width
  // comes before height for each object.
  EXPECT_EQ(layoutLog,
            (std::vector<std::string>{"Target.w", "Target.h", "Child.w", "Child.h", "Target.w",
                                      "Target.h", "Mid.w", "Mid.h", "Root.w", "Root.h"}));
}

TEST_F(TransformHelperRenderTest, AddersTakeWhatIsThereOrAddOne) {
  const auto panel = Make("Panel");
  const auto canvas = TransformHelper::AddCanvasToGameObject(*panel, true);
  EXPECT_TRUE(canvas->GetOverrideSorting());
  EXPECT_EQ(TransformHelper::AddCanvasToGameObject(*panel, true), canvas);
  EXPECT_EQ(panel->GetComponents<ClientGraphicsRaycaster>().size(), 1u);
  const auto plain = Make("Plain");
  TransformHelper::AddCanvasToGameObject(*plain, false);
  EXPECT_FALSE(plain->GetComponent<ClientGraphicsRaycaster>());

  // One of the two calls adds the component and the other finds it. The handles are equal
  // whichever argument the language evaluates first.
  EXPECT_EQ(TransformHelper::AddCanvasGroupToGameObject(*panel),
            TransformHelper::AddCanvasGroupToGameObject(*panel));
  EXPECT_EQ(TransformHelper::AddLayoutElementToGameObject(*panel),
            TransformHelper::AddLayoutElementToGameObject(*panel));
  EXPECT_EQ(TransformHelper::AddSpriteRendererToGameObject(*panel),
            TransformHelper::AddSpriteRendererToGameObject(*panel));
  EXPECT_EQ(TransformHelper::AddParticelsOrderSetToGameObject(*panel),
            TransformHelper::AddParticelsOrderSetToGameObject(*panel));
  EXPECT_EQ(panel->GetComponents<ParticelsOrderSet>().size(), 1u);

  EXPECT_TRUE(TransformHelper::CanvasIsAlive(canvas));
  // The destruction takes effect at once, so the handle kept from above can be asked right away.
  // It reports a dead canvas, just as an empty handle does.
  engine.DestroyImmediate(panel.Get());
  EXPECT_FALSE(TransformHelper::CanvasIsAlive(canvas));
  EXPECT_FALSE(TransformHelper::CanvasIsAlive({}));
}

TEST_F(TransformHelperRenderTest, CameraIsTheNearestOnTheWayUp) {
  const auto world = Make("World");
  const auto rig = Make("Rig", world);
  const auto eye = Make("Eye", rig);
  const auto far = world->AddComponent<Platform::Engine::Camera>();
  EXPECT_EQ(TransformHelper::GetTransformCamera(eye->GetTransform()), far);
  // A camera closer by now wins over the one in World, although that one was added first.
  const auto near = rig->AddComponent<Platform::Engine::Camera>();
  EXPECT_EQ(TransformHelper::GetTransformCamera(eye->GetTransform()), near);
  EXPECT_FALSE(TransformHelper::GetTransformCamera(Make("Alone")->GetTransform()));
}

TEST_F(TransformHelperRenderTest, LabelMarginsAndSwitches) {
  const auto object = Make("Label");
  const auto label = object->AddComponent<LangTextBase>();
  TransformHelper::SetLangTextMargin(label.Get(), 1, 2, 3, 4);
  EXPECT_EQ(label->GetMargin(), (Platform::Engine::Vector4{1, 2, 3, 4}));
  TransformHelper::SetLangTextMargin(nullptr, 1, 2, 3, 4);  // no label: nothing

  const auto button = object->AddComponent<Platform::Engine::Button>();
  const auto image = object->AddComponent<Platform::Engine::Image>();
  // The flag is the value the control ends up with, as in the routine test below: after true the
  // button is still interactable and the image still a raycast target.
  TransformHelper::SetDisable(*button, true, 0.5f);
  TransformHelper::SetDisable(*image, true);
  TransformHelper::ShowOutline(*image, true);
  EXPECT_TRUE(button->GetInteractable());
  EXPECT_TRUE(image->GetRaycastTarget());
}

TEST_F(TransformHelperRenderTest, SetDisableRoutineWaitsForAFurtherStep) {
  const auto object = Make("Control");
  const auto button = object->AddComponent<Platform::Engine::Button>();
  // Captured by reference, so it has to outlive the routine; the test reads the number of advances
  // from it.
  int advances = 0;
  // Reports a further step at its third advance.
  std::function<bool()> enumerator = [&advances] { return ++advances == 3; };
  // One advance at the start, then one in each engine step. Advances 1 and 2 return false and the
  // routine waits; advance 3 returns true, the flag is set and the routine ends.
  button->StartRoutine(TransformHelper::IESetDisable(button, false, enumerator), "disable");
  EXPECT_EQ(advances, 1);  // the first advance runs at the start
  engine.Step(1.0f / 32);
  EXPECT_TRUE(button->GetInteractable());
  engine.Step(1.0f / 32);
  EXPECT_EQ(advances, 3);
  EXPECT_FALSE(button->GetInteractable());  // the flag takes the value passed
  engine.Step(1.0f / 32);
  EXPECT_EQ(advances, 3);  // ended

  const auto other = object->AddComponent<Platform::Engine::Selectable>();
  // Without an enumerator there is no step to wait for and the flag is not applied: false was
  // passed, yet the control stays interactable.
  button->StartRoutine(TransformHelper::IESetDisable(other, false, nullptr), "none");
  EXPECT_TRUE(other->GetInteractable());
}

}  // namespace
