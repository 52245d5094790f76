// Cell nodes: the shared cache under "CellNodePool" (at most 3000 nodes),
// the two templates, the show-layer rule, sprites and resets; water nodes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/game_app.h"
#include "map/frame/map_main.h"
#include "map_data/atlas_value.h"
#include "map_data/map_resource.h"
#include "map_view/cell_node.h"
#include "map_view/map_atlas_effect_comp.h"
#include "map_view/testing/map_view_world.h"
#include "map_view/water_node.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using MapViewTesting::MapViewWorld;
using Platform::Engine::Handle;
using Platform::Engine::SpriteRenderer;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;

// googletest builds a new fixture for each test, so each one starts with its own MapViewWorld and
// an empty "Surface" parent; the first test relies on this when it expects no CellNodePool yet.
class CellNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { surface = &world.MakeParent("Surface"); }

  // Dereferences the handle without a check, so the node must still be alive and have its
  // renderer.
  static const SpriteRenderer& Renderer(const CellNode& node) { return *node.spriteRenderer.Get(); }
  // Looked up by name on each call rather than stored, because the object does not exist until the
  // first Get or Create makes it.
  static Transform* CellNodePool() { return MapMain::CacheRoot->GetTransform().Find("CellNodePool").Get(); }

  MapViewWorld world;
  Transform* surface = nullptr;
};

TEST_F(CellNodeTest, GetCopiesATemplateKeptUnderCellNodePool) {
  // The pool object is made on demand: nothing stands under the cache root before the first Get.
  EXPECT_EQ(CellNodePool(), nullptr);
  const Handle<CellNode> node = CellNode::Get(surface);
  ASSERT_TRUE(node);
  ASSERT_NE(CellNodePool(), nullptr);
  // The one child is the template itself. The node handed out is a copy under the caller's parent,
  // so live nodes do not count here.
  ASSERT_EQ(CellNodePool()->ChildCount(), 1);
  const Transform& model = *CellNodePool()->GetChild(0);
  EXPECT_EQ(model.GetName(), "CellNode");
  EXPECT_TRUE(model.GetSceneObject().GetComponent<CellNode>());

  EXPECT_EQ(node->GetTransform().GetParent().Get(), surface);
  EXPECT_EQ(node->GetTransform().GetLocalScale(), CellNode::CellNodeScale);
  EXPECT_EQ(node->GetSceneObject().GetLayer(), MapViewWorld::kMapLayer);
  EXPECT_EQ(Renderer(*node).GetSortingLayerName(), "MapSorting");
  // -1 means that the node stands for no cell; 0 would be a real index.
  EXPECT_EQ(node->gridIndex, -1);
  EXPECT_EQ(CellNode::Get(surface)->GetTransform().GetParent().Get(), surface);
  EXPECT_EQ(CellNodePool()->ChildCount(), 1);  // one template
}

TEST_F(CellNodeTest, APutNodeIsResetAndServesTheNextGet) {
  const Handle<CellNode> node = CellNode::Get(surface);
  // Each field gets a value other than its reset value, so the checks after Put can fail if a
  // reset is left out.
  node->gridIndex = 12;
  node->spriteIndex = 7;
  node->setScale = 2;
  node->pos = {1, 2, 3};
  CellNode::Put(node.Get());
  EXPECT_EQ(CellNode::CacheCount(), 1);
  // A cached node moves under the same object as the template, so the children of CellNodePool are
  // not a count of the cache; CacheCount is.
  EXPECT_EQ(node->GetTransform().GetParent().Get(), CellNodePool());
  EXPECT_EQ(node->gridIndex, -1);
  EXPECT_EQ(node->spriteIndex, 0u);
  EXPECT_EQ(node->setScale, 0);
  EXPECT_EQ(node->pos, (Vector3{0, 0, 0}));
  // Zero scale makes a cached node draw nothing. The reused node below still has it, so a caller
  // that forgets to set the scale gets an invisible node.
  EXPECT_EQ(node->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));

  Transform& other = world.MakeParent("Other");
  // A layer other than the one the node had before shows that Get takes the layer from the new
  // parent on reuse as well, not just on the first copy.
  other.GetSceneObject().SetLayer(10);
  // The same handle comes back and the count drops to 0: the node was taken out of the cache, not
  // copied from the template.
  EXPECT_EQ(CellNode::Get(&other), node);
  EXPECT_EQ(CellNode::CacheCount(), 0);
  EXPECT_EQ(node->GetTransform().GetParent().Get(), &other);
  EXPECT_EQ(node->GetSceneObject().GetLayer(), 10);
  EXPECT_EQ(node->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));  // its user scales it
}

TEST_F(CellNodeTest, PutOfThe3001stNodeDestroysIt) {
  std::vector<Handle<CellNode>> nodes;
  // The bound is inclusive, so this makes 3000 + 1 nodes. All are taken before any is put back;
  // otherwise Get would reuse cached ones and the limit would not be reached.
  for (int32_t i = 0; i <= CellNode::MaxCacheCount; ++i) nodes.push_back(CellNode::Get(surface));
  CellNode::PutList(nodes);
  // A frame passes before the handles are checked, so the test does not depend on the surplus node
  // being destroyed within the call.
  world.Step();
  EXPECT_EQ(CellNode::CacheCount(), CellNode::MaxCacheCount);
  // The list is put in order: index 2999 is the last node that fits, index 3000 finds the cache
  // full.
  EXPECT_TRUE(nodes[CellNode::MaxCacheCount - 1]);
  EXPECT_FALSE(nodes[CellNode::MaxCacheCount]);
}

TEST_F(CellNodeTest, PutIgnoresGoneNodesAndTheQuittingApplication) {
  const Handle<CellNode> destroyed = CellNode::Get(surface);
  // Taken as a raw pointer while the node is alive, because Put expects one and a handle to a
  // destroyed object no longer tests true.
  CellNode* gone = destroyed.Get();
  world.Runtime().DestroyImmediate(&gone->GetSceneObject());
  EXPECT_TRUE(gone->IsDestroy);
  CellNode::Put(gone);
  CellNode::Put(nullptr);

  const Handle<CellNode> node = CellNode::Get(surface);
  // IsQuit is global state, so it is set just around the one call and put back before the checks;
  // left true, it would make later puts do nothing.
  GameApp::IsQuit = true;
  CellNode::Put(node.Get());
  GameApp::IsQuit = false;
  // Covers all three puts above: the destroyed node, the null pointer and the put during quitting
  // each left the cache alone.
  EXPECT_EQ(CellNode::CacheCount(), 0);
  EXPECT_EQ(node->GetTransform().GetParent().Get(), surface);
  EXPECT_EQ(node->GetTransform().GetLocalScale(), CellNode::CellNodeScale);  // not reset
}

TEST_F(CellNodeTest, CreateCopiesTheCellNodeObjectTemplate) {
  const Handle<CellNode> a = CellNode::Create(surface);
  const Handle<CellNode> b = CellNode::Create(surface);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  // Two calls give two separate objects, while the template below is loaded once and shared by
  // both.
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetTransform().GetParent().Get(), surface);
  EXPECT_EQ(a->GetName(), "CellNode");
  EXPECT_TRUE(a->spriteRenderer);
  ASSERT_NE(CellNodePool(), nullptr);
  EXPECT_EQ(CellNodePool()->ChildCount(), 1);  // the loaded template, once
}

TEST_F(CellNodeTest, SpritesAndEffectsFollowTheNode) {
  MapViewWorld::AddAtlasEffect("Sparkle");
  AtlasValue entry;
  entry.effectName = "Sparkle";
  entry.effectType = 1;
  const Handle<CellNode> node = CellNode::Get(surface);
  const std::shared_ptr<Platform::Assets::Sprite> sprite =
      MapResource::Instance().GetSprite("StageObject_Atlas", "ruin_1");
  ASSERT_NE(sprite, nullptr);
  // 2 becomes the show layer and 3 the sorting order; the different numbers make a swap of the two
  // visible in the checks below.
  node->SetSprite(sprite, 2, 3, 5);
  EXPECT_EQ(Renderer(*node).GetSprite(), "ruin_1");
  EXPECT_EQ(Renderer(*node).GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(Renderer(*node).GetSortingOrder(), 3);
  EXPECT_EQ(node->showLayer, 2);

  node->BindEffect(entry, 1, 2, 3, 0);
  // Frames run before the bound effect is read, so the test does not rely on it being there when
  // BindEffect returns.
  world.Step(4);
  ASSERT_TRUE(node->atlasEffectComp);
  // Bound effects are keyed by effect name, which is why "Sparkle" finds the entry below.
  const auto& bound = *node->atlasEffectComp->BindEffects();
  ASSERT_EQ(bound.size(), 1u);
  const auto* effectRenderer = bound.at("Sparkle")->GetSceneObject().GetComponent<SpriteRenderer>().Get();
  EXPECT_EQ(effectRenderer->GetSortingOrder(), 3);  // the node's sorting
  EXPECT_EQ(bound.at("Sparkle")->GetTransform().GetLocalPosition(), (Vector3{1, 2, 3}));

  // Clearing the sprite drops the bound effects too, with no frame in between, but keeps the
  // effect component, which is used again right after.
  node->ClearSprite();
  EXPECT_EQ(Renderer(*node).GetSprite(), "");
  EXPECT_TRUE(node->atlasEffectComp->BindEffects()->empty());
  AtlasValue plain;
  node->BindEffect(plain, {}, 0);  // no effect name: nothing
  EXPECT_TRUE(node->atlasEffectComp->BindEffects()->empty());
}

TEST_F(CellNodeTest, CameraLayerChangeShowsByShowLayer) {
  MapViewWorld::AddAtlasEffect("Sparkle");
  AtlasValue entry;
  entry.effectName = "Sparkle";
  entry.effectType = 1;
  // The rule in numbers: at zoom layer 3 a node shows if its show layer is 0 or at least 3, so 1
  // and 2 are hidden. Except for show layer 0, effectBefore is the opposite of effectAfter, so a
  // passing check means that the call changed the effect.
  struct Case {
    int32_t showLayer;
    bool effectBefore;
    bool shown;        // the renderer after CameraLayerChange(3)
    bool effectAfter;  // show layer 0 leaves the effects as they were
  };
  const Case cases[] = {
      {0, false, true, false}, {1, true, false, false}, {2, true, false, false},
      {3, false, true, true},  {4, false, true, true},  {5, false, true, true},
  };
  std::vector<Handle<CellNode>> nodes;
  for (const Case& c : cases) {
    const Handle<CellNode> node = CellNode::Get(surface);
    // No sprite is needed, since just the enabled flags of the renderers are compared.
    node->SetSprite(nullptr, c.showLayer, 2);
    node->BindEffect(entry, {}, 0);
    nodes.push_back(node);
  }
  world.Step(4);
  for (size_t i = 0; i < nodes.size(); ++i) {
    // Preset to the opposite of the expected result, so a call that does nothing fails in each
    // case.
    nodes[i]->spriteRenderer->SetEnabled(!cases[i].shown);
    nodes[i]->atlasEffectComp->EnableRender(cases[i].effectBefore);
    nodes[i]->CameraLayerChange(3);
  }
  for (size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE(cases[i].showLayer);
    EXPECT_EQ(Renderer(*nodes[i]).IsEnabled(), cases[i].shown);
    const auto& effect = nodes[i]->atlasEffectComp->BindEffects()->at("Sparkle");
    EXPECT_EQ(effect->GetSceneObject().GetComponent<SpriteRenderer>()->IsEnabled(),
              cases[i].effectAfter);
  }
  // Show layer 1 was just hidden at zoom layer 3; Enable turns the node and its effect on without
  // looking at the show layer.
  nodes[1]->Enable();
  EXPECT_TRUE(Renderer(*nodes[1]).IsEnabled());
  EXPECT_TRUE(nodes[1]->atlasEffectComp->BindEffects()->at("Sparkle")->GetSceneObject()
                  .GetComponent<SpriteRenderer>()->IsEnabled());
}

TEST_F(CellNodeTest, AClearedWaterNodeWaitsUnderTheCacheRoot) {
  const auto object = world.Runtime().CreateObject("water", surface);
  WaterNode& water = *object->AddComponent<WaterNode>();
  EXPECT_EQ(water.gridIndex, -1);
  // The resting position of a water node has z 100, unlike the zero position of a cell node; Clear
  // below must bring back this value.
  EXPECT_EQ(water.pos, (Vector3{0, 0, 100}));
  water.gridIndex = 4;
  water.pos = {1, 2, 3};
  water.Clear();
  EXPECT_EQ(water.gridIndex, -1);
  EXPECT_EQ(water.pos, (Vector3{0, 0, 100}));
  // Clear parks the object directly under the cache root, not under CellNodePool where cell nodes
  // wait.
  EXPECT_EQ(object->GetTransform().GetParent().Get(), &world.CacheRoot());
}

}  // namespace
