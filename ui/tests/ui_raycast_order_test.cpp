// The game's UI raycaster (front-most graphic, dragging, off-screen
// rounding), the effect sorting offsets and the particle clip.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game_utils/client_graphics_raycaster.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/shader.h"
#include "platform/engine/render/ui_graphic_registry.h"
#include "platform/engine/render/ui_mask_package.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_raycast.h"
#include "game_utils/particels_order_set.h"
#include "ui/render/particle_mask.h"
#include "ui/render/ui_render_order_components.h"

namespace {

using Platform::Engine::Camera;
using Platform::Engine::Canvas;
using Platform::Engine::GraphicRegistry;
using Platform::Engine::Handle;
using Platform::Engine::Image;
using Platform::Engine::Material;
using Platform::Engine::RaycastResult;
using Platform::Engine::Renderer;
using Platform::Engine::SceneObject;
using Platform::Engine::Screen;
using Platform::Engine::Shader;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Engine::Vector4;

// The tests share a 1080 by 1920 screen, whose centre {540, 960} is the point most of them hit.
// The screen size is global, so TearDown puts it back.
class UiRaycastOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    Platform::Engine::RegisterUiRaycastComponents(mRuntime.Registry());
    GameUtils::RegisterGameUtilsComponents(mRuntime.Registry());
    RegisterUiRenderOrderComponents(mRuntime.Registry());
  }
  void TearDown() override { Screen::Reset(); }

  // A canvas with the game's raycaster at `position`.
  Handle<SceneObject> CanvasAt(const Vector3& position) {
    const auto object = mRuntime.CreateUIObject("Canvas");
    object->GetTransform().SetPosition(position);
    object->AddComponent<Canvas>();
    object->AddComponent<ClientGraphicsRaycaster>();
    return object;
  }
  // The image gets no position of its own, so it starts out centred on its canvas.
  Handle<Image> ImageUnder(const Handle<SceneObject>& canvas, const std::string& name) {
    const auto object = mRuntime.CreateUIObject(name, &canvas->GetTransform());
    return object->AddComponent<Image>();
  }
  // The names of the objects hit at `point`.
  static std::vector<std::string> Hits(SceneObject& canvas, const Vector2& point, bool dragging = false) {
    std::vector<RaycastResult> results;
    canvas.GetComponent<ClientGraphicsRaycaster>()->Raycast(PointerEventData{point, dragging}, results);
    std::vector<std::string> names;
    for (const RaycastResult& hit : results) names.push_back(hit.gameObject->GetName());
    return names;
  }
  // A renderer of `kind` on a new object under `parent`, drawn at `order`.
  template <class T>
  Handle<T> RendererAt(const std::string& name, int32_t order, Platform::Engine::Transform* parent) {
    const auto object = mRuntime.CreateObject(name, parent);
    const Handle<T> renderer = object->AddComponent<T>();
    renderer->SetSortingOrder(order);
    return renderer;
  }
  // Named after its shader, and a new material on each call, so a shader switched on one renderer
  // cannot show up on another through a shared material.
  static std::shared_ptr<Material> MaterialOf(const std::string& shader) {
    return std::make_shared<Material>(Shader::Find(shader), shader);
  }

  Platform::Engine::Runtime mRuntime;
};

TEST_F(UiRaycastOrderTest, OnlyTheFrontMostGraphicOfACanvasIsReportedAndNoneWhileDragging) {
  // Depths are set by hand instead of by drawing. The higher depth is in front, and -1 stands for
  // a graphic that has not been drawn.
  struct Case {
    const char* name;
    int32_t depthA;
    int32_t depthB;
    bool dragging;
    std::vector<std::string> hits;
  };
  const Case cases[] = {
      {"the deeper graphic is in front", 3, 5, false, {"B"}},
      {"whichever was registered", 5, 3, false, {"A"}},
      {"equal depths: the one registered first", 4, 4, false, {"A"}},
      {"a graphic not drawn is passed over", 4, -1, false, {"A"}},
      {"a dragging pointer hits nothing", 3, 5, true, {}},
  };
  const auto canvas = CanvasAt({540, 960, 0});
  // A is made before B, and the case with equal depths relies on that order.
  const Handle<Image> a = ImageUnder(canvas, "A");
  const Handle<Image> b = ImageUnder(canvas, "B");
  for (const Case& c : cases) {
    GraphicRegistry::SetDepth(*a, c.depthA);
    GraphicRegistry::SetDepth(*b, c.depthB);
    EXPECT_EQ(Hits(*canvas, {540, 960}, c.dragging), c.hits) << c.name;
  }
  // Off the images, culled or not a target: nothing.
  GraphicRegistry::SetDepth(*a, 3);
  GraphicRegistry::SetDepth(*b, 5);
  // A new UI object is 100 units wide, as the clip test's area shows, so the images span 490 to
  // 590 and 700 is outside.
  EXPECT_TRUE(Hits(*canvas, {700, 960}).empty());
  // B is taken out by culling and A by not being a target. Either one left in would be reported,
  // so an empty result proves both conditions.
  GraphicRegistry::SetCulled(*b, true);
  a->SetRaycastTarget(false);
  EXPECT_TRUE(Hits(*canvas, {540, 960}).empty());

  // The event system asks it like any raycaster: still one hit.
  GraphicRegistry::SetCulled(*b, false);
  a->SetRaycastTarget(true);
  const auto all = Platform::Engine::EventSystem::Current()->RaycastAll({540, 960});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].gameObject->GetName(), "B");
  // B wins again with its depth of 5, and A behind it is not listed even though the event system
  // collects all hits.
  EXPECT_EQ(all[0].depth, 5);
}

TEST_F(UiRaycastOrderTest, ACanvasCountsAsOnScreenUpToFourDecimalsOfTheViewport) {
  const auto cameraObject = mRuntime.CreateObject("Camera");
  // Ten units in front of the world's origin; the depth of 10 used below therefore puts the canvas
  // back at z = 0.
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  const Handle<Camera> camera = cameraObject->AddComponent<Camera>();
  camera->SetOrthographic(true);

  struct Case {
    float viewportX;
    bool out;
  };
  // The position is rounded to four decimals before it is compared with 0 and 1. So 1.00004
  // becomes 1.0000 and counts as on screen, while 1.0001 stays above 1 and is out; -0.00004 and
  // -0.0001 do the same at the other edge.
  const Case cases[] = {{0.5f, false}, {1.00004f, false}, {1.0001f, true}, {-0.00004f, false}, {-0.0001f, true}};
  const auto canvas = CanvasAt({0, 0, 0});
  // In world space the canvas stays where the test puts it, so its transform alone decides whether
  // it is on screen.
  canvas->GetComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
  const auto raycaster = canvas->GetComponent<ClientGraphicsRaycaster>();
  raycaster->TargetCamera = camera;
  const Handle<Image> image = ImageUnder(canvas, "Picture");
  for (const Case& c : cases) {
    const Vector3 at = camera->ViewportToWorldPoint({c.viewportX, 0.5f, 10});
    canvas->GetTransform().SetPosition(at);
    // Must follow the move of the canvas, which carries its child along. With the picture always
    // under the pointer, a missing hit can only come from the canvas being out.
    image->GetTransform().SetPosition({0, 0, 0});  // the picture stays at the screen's centre
    EXPECT_EQ(raycaster->IsOutScreen(), c.out) << c.viewportX;
    // The raycast follows IsOutScreen: a canvas that is out reports nothing, even with a picture
    // right under the pointer.
    EXPECT_EQ(Hits(*canvas, {540, 960}).size(), c.out ? 0u : 1u) << c.viewportX;
  }
}

TEST_F(UiRaycastOrderTest, SortingOrdersMoveTogetherAndTheOwnRendererKeepsItsScale) {
  // A renderer's place is its authored order minus the base, plus the order asked for. In the
  // first case 100, 101 and 103 less 100 are 0, 1 and 3, and with 20 added they become 20, 21 and
  // 23.
  struct Case {
    const char* name;
    int32_t base;
    std::vector<int32_t> authored;
    std::optional<int32_t> rebase;
    int32_t order;
    std::vector<int32_t> placed;
  };
  const Case cases[] = {
      {"offsets from the authored base", 100, {100, 101, 103}, std::nullopt, 20, {20, 21, 23}},
      {"offsets taken again from a new base", 0, {50, 52}, 50, 0, {0, 2}},
  };
  for (const Case& c : cases) {
    const auto root = mRuntime.CreateObject("Effect");
    root->SetActive(false);  // collected when it first goes live, with its settings in
    std::vector<Handle<Renderer>> renderers;
    // The effect's own renderer comes first in the list; the scale check below treats it
    // differently from the parts under it.
    renderers.push_back(root->AddComponent<Platform::Engine::ParticleSystemRenderer>());
    renderers.back()->SetSortingOrder(c.authored[0]);
    for (size_t i = 1; i < c.authored.size(); ++i)
      renderers.push_back(
          RendererAt<Platform::Engine::ParticleSystemRenderer>("Part", c.authored[i], &root->GetTransform()));
    const Handle<ParticelsOrderSet> set = ParticelsOrderSet::AddParticelsOrderSet(&root->GetTransform());
    // Has to be set before the effect goes live, because the offsets are taken from this base at
    // that moment.
    set->BaseRendererOrder = c.base;
    root->SetActive(true);
    // In the second case the offsets are first 50 and 52, from base 0. Taking them again from 50
    // makes them 0 and 2, so order 0 places the renderers at 0 and 2.
    if (c.rebase) set->SetBaseRenderOrder(*c.rebase);
    set->SetSortingOrder(c.order);
    std::vector<int32_t> placed;
    for (const auto& renderer : renderers) placed.push_back(renderer->GetSortingOrder());
    EXPECT_EQ(placed, c.placed) << c.name;

    // Only the parts are scaled. Scaling the root as well would reach them a second time through
    // their parent.
    set->SetRenderScale(2, 2, 2);
    EXPECT_EQ(root->GetTransform().GetLocalScale(), (Vector3{1, 1, 1})) << c.name;
    EXPECT_EQ(renderers[1]->GetTransform().GetLocalScale(), (Vector3{2, 2, 2})) << c.name;
    mRuntime.DestroyImmediate(root.Get());
  }
}

TEST_F(UiRaycastOrderTest, RenderersAddedLaterOrInactiveAreLeftOut) {
  const auto root = mRuntime.CreateObject("Effect");
  const auto hidden = RendererAt<Platform::Engine::MeshRenderer>("Hidden", 7, &root->GetTransform());
  // Switched off before the set is added, which is when the set collects its renderers; the one
  // named Later is made after that moment.
  hidden->GetSceneObject().SetActive(false);
  const auto shown = RendererAt<Platform::Engine::MeshRenderer>("Shown", 7, &root->GetTransform());
  const Handle<ParticelsOrderSet> set = root->AddComponent<ParticelsOrderSet>();
  const auto later = RendererAt<Platform::Engine::MeshRenderer>("Later", 7, &root->GetTransform());

  // The base was never set here and counts as 0, so the authored 7 is the offset and 30 + 7 gives
  // 37.
  set->SetSortingOrder(30);
  set->SetSortingLayer("MapSorting");
  set->SetLayer(5);
  set->EnableRender(false);
  EXPECT_EQ(shown->GetSortingOrder(), 37);
  EXPECT_EQ(shown->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(shown->GetSceneObject().GetLayer(), 5);
  EXPECT_FALSE(shown->IsEnabled());
  // The two left out keep every authored value: none of the four calls above reaches them.
  for (const auto& left : {hidden, later}) {
    EXPECT_EQ(left->GetSortingOrder(), 7);
    EXPECT_EQ(left->GetSortingLayerName(), "Default");
    EXPECT_TRUE(left->IsEnabled());
  }
}

TEST_F(UiRaycastOrderTest, TheClipSwitchesToMaskedShadersAndWritesTheAreaIntoEveryMaterialKept) {
  // Three kinds of renderer are covered: particles and a trail on one object, and a mesh on a
  // child of its own.
  const auto effect = mRuntime.CreateObject("Effect");
  const auto particles = mRuntime.CreateObject("Particles", &effect->GetTransform());
  particles->AddComponent<Platform::Engine::ParticleSystem>();
  particles->AddComponent<Platform::Engine::ParticleSystemRenderer>()->SetMaterial(MaterialOf("Particles/Add"));
  particles->AddComponent<Platform::Engine::TrailRenderer>()->SetMaterial(MaterialOf("Particles/Trail"));
  const auto mesh = RendererAt<Platform::Engine::MeshRenderer>("Mesh", 0, &effect->GetTransform());
  mesh->SetMaterial(MaterialOf("Unlit/Texture"));
  mesh->GetSceneObject().SetActive(false);  // inactive ones are clipped too

  const auto area = mRuntime.CreateUIObject("Area");
  area->GetTransform().SetPosition({10, 20, 0});
  const Handle<ParticleMask> mask = effect->AddComponent<ParticleMask>();
  // The mask needs the rect, while GetTransform gives the base type. The cast succeeds because the
  // area was made as a UI object.
  mask->m_rectTrans = Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(&area->GetTransform()));
  // Called directly, with no frame stepped, so the clip seen below is the work of this call alone.
  mask->InitParticleMask(*effect);

  // Fetched after the clip, so these are the materials the renderers use now, whichever objects
  // the clip left them with.
  const auto system = particles->GetComponent<Platform::Engine::ParticleSystemRenderer>()->GetMaterial();
  const auto trail = particles->GetComponent<Platform::Engine::TrailRenderer>()->GetMaterial();
  const auto meshMaterial = mesh->GetMaterial();
  EXPECT_EQ(system->GetShader()->GetName(), "Particles/AddMask");
  EXPECT_EQ(trail->GetShader()->GetName(), "Particles/TrailMask");
  EXPECT_EQ(meshMaterial->GetShader()->GetName(), "Unlit/TextureMask");
  ASSERT_EQ(mask->m_materialList.size(), 3u);
  // The vector holds left, bottom, right and top. The area is 100 by 100 around {10, 20}: 10 - 50
  // = -40, 20 - 50 = -30, 10 + 50 = 60 and 20 + 50 = 70.
  for (const auto& material : mask->m_materialList)
    EXPECT_EQ(material->GetVector("_Area"), (Vector4{-40, -30, 60, 70}));

  // An effect already masked is passed over, but the clip still moves the
  // area of the materials kept before.
  const auto masked = mRuntime.CreateObject("Masked");
  masked->AddComponent<Platform::Engine::ParticleSystem>();
  masked->AddComponent<Platform::Engine::ParticleSystemRenderer>()->SetMaterial(MaterialOf("Particles/AddMask"));
  masked->AddComponent<Platform::Engine::TrailRenderer>()->SetMaterial(MaterialOf("Particles/Trail"));
  // Moved before the new item is added, so the call has a changed area to write: -50 to 50 on both
  // axes.
  area->GetTransform().SetPosition({0, 0, 0});
  mask->AddNewItem(*masked);
  EXPECT_EQ(mask->m_materialList.size(), 3u);
  // The masked particle shader makes the clip pass over the whole object, so even its unmasked
  // trail keeps the plain shader.
  EXPECT_EQ(masked->GetComponent<Platform::Engine::TrailRenderer>()->GetMaterial()->GetShader()->GetName(),
            "Particles/Trail");
  EXPECT_EQ(system->GetVector("_Area"), (Vector4{-50, -50, 50, 50}));
  EXPECT_FALSE(masked->GetComponent<Platform::Engine::ParticleSystemRenderer>()->GetMaterial()->HasProperty("_Area"));
}

TEST_F(UiRaycastOrderTest, ADelayedClipComesHalfASecondAfterStart) {
  struct Case {
    const char* name;
    bool isStart;
    bool clippedAtStart;
  };
  // With both flags set the clip comes twice, at the start and again after the delay; with the
  // delay alone it comes only once.
  for (const Case& c : {Case{"delay only", false, false}, Case{"delay and start", true, true}}) {
    const auto effect = mRuntime.CreateObject("Effect");
    const auto mesh = RendererAt<Platform::Engine::MeshRenderer>("Mesh", 0, &effect->GetTransform());
    mesh->SetMaterial(MaterialOf("Unlit/Color"));
    const auto area = mRuntime.CreateUIObject("Area");
    const Handle<ParticleMask> mask = effect->AddComponent<ParticleMask>();
    mask->m_rectTrans = Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(&area->GetTransform()));
    mask->isDelay = true;
    mask->isStart = c.isStart;
    mRuntime.Step(0.25f);  // starts
    // Right after the first frame the delay has not run out, so a material in the list can only
    // come from the clip at start.
    EXPECT_EQ(mask->m_materialList.size(), c.clippedAtStart ? 1u : 0u) << c.name;
    mRuntime.Step(0.25f);
    mRuntime.Step(0.25f);
    mRuntime.Step(0.25f);
    // Three frames of 0.25 s after the start make 0.75 s, safely past the half second.
    EXPECT_EQ(mesh->GetMaterial()->GetShader()->GetName(), "Unlit/ColorMask") << c.name;
    // Still one and not two in the second case: the delayed clip does not list the already masked
    // material again.
    EXPECT_EQ(mask->m_materialList.size(), 1u) << c.name;
  }
}

}  // namespace
