// Scene snapshots: which renderers a camera sees and in what order, one
// small frame where two quads overlap, and the frames it refuses.

#include "platform/snapshot/scene_snapshot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

using namespace Platform::Engine;
using Platform::Snapshot::DrawScene;
using Platform::Snapshot::SceneDrawOrder;
using Platform::Snapshot::SceneFrame;
using Platform::Snapshot::SpriteTile;

// Gives each test a root object and an orthographic camera at z -10 looking towards larger z, so
// of two renderers the one with the smaller z is nearer.
class SceneSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEffectRenderComponents(mRuntime.Registry());
    mRoot = mRuntime.CreateObject("MapRoot");
    mCamera = mRuntime.CreateObject("MapCamera")->AddComponent<Camera>();
    mCamera->SetOrthographic(true);
    mCamera->GetTransform().SetPosition({0, 0, -10});
  }

  // Adds a sprite under the root and uses its name as the sprite name too. That name is not empty,
  // so the renderer has something to draw until a test clears it.
  Handle<SpriteRenderer> Sprite(const char* name, const char* layer, int32_t order, Vector3 at = {}) {
    const auto object = mRuntime.CreateObject(name, &mRoot->GetTransform());
    object->GetTransform().SetPosition(at);
    const auto sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetSprite(name);
    sprite->SetSortingLayerName(layer);
    sprite->SetSortingOrder(order);
    return sprite;
  }

  // Reduces the draw order to object names, first drawn first, so a test can compare it with a
  // plain list.
  std::vector<std::string> Drawn() const {
    std::vector<std::string> names;
    for (const auto& item : SceneDrawOrder(*mRoot, *mCamera)) names.push_back(item.renderer->GetName());
    return names;
  }

  Runtime mRuntime;
  Handle<SceneObject> mRoot;
  Handle<Camera> mCamera;
};

TEST_F(SceneSnapshotTest, DrawOrderIsLayerThenOrderThenFartherFirstThenCreation) {
  // Created first but drawn last: the layer is compared before the order, so -5 does not pull it
  // ahead of the other layers.
  Sprite("construction", "Construction", -5);
  Sprite("up", "MapSorting", 4);
  // With the camera at -10 this sprite is 12 away and the next two 11, so it is drawn before them.
  // Those two tie on layer, order and depth, which leaves creation order to decide.
  Sprite("sortFar", "MapSorting", 0, {0, 0, 2});
  Sprite("sortNear", "MapSorting", 0, {0, 0, 1});
  Sprite("sortNearLater", "MapSorting", 0, {0, 0, 1});
  Sprite("ground", "Map", 0);
  Sprite("unknownLayer", "NoSuchLayer", 50);  // drawn in "Default"
  // One triangle is enough for the mesh renderer to count as having something to draw. It shares
  // layer, order and depth with "ground" and comes after it only because it was created later.
  const auto mesh = std::make_shared<Mesh>("cells");
  mesh->SetVertices({{0, 1, 0}, {1, 0, 0}, {0, -1, 0}});
  mesh->SetTriangles({0, 1, 2});
  const auto cells = mRuntime.CreateObject("cells", &mRoot->GetTransform());
  cells->AddComponent<MeshFilter>()->SetMesh(mesh);
  cells->AddComponent<MeshRenderer>()->SetSortingLayerName("Map");
  const auto route = mRuntime.CreateObject("route", &mRoot->GetTransform())->AddComponent<LineRenderer>();
  route->SetPositions({{0, 0, 0}, {1, 1, 0}});
  route->SetSortingLayerName("MapSorting");
  // 410 places the line after "up", whose order is 4 in the same layer, yet still before the
  // Construction layer.
  route->SetSortingOrder(410);

  EXPECT_EQ(Drawn(), (std::vector<std::string>{"unknownLayer", "ground", "cells", "sortFar", "sortNear",
                                                "sortNearLater", "up", "route", "construction"}));
}

TEST_F(SceneSnapshotTest, OnlyLiveRenderersWithSomethingToDrawOnSeenLayersCount) {
  Sprite("shown", "Map", 0)->GetSceneObject().SetLayer(9);
  Sprite("zoomHidden", "Map", 0)->GetSceneObject().SetLayer(10);
  Sprite("disabled", "Map", 0)->SetEnabled(false);
  Sprite("inactive", "Map", 0)->GetSceneObject().SetActive(false);
  // Sprite() has already set a name, so clearing it leaves an enabled renderer with nothing to
  // show.
  Sprite("noSprite", "Map", 0)->SetSprite("");
  // A line needs two points to make a segment, so a single one draws nothing.
  mRuntime.CreateObject("onePoint", &mRoot->GetTransform())->AddComponent<LineRenderer>()->SetPositionCount(1);
  const auto empty = mRuntime.CreateObject("emptyMesh", &mRoot->GetTransform());
  empty->AddComponent<MeshFilter>()->SetMesh(std::make_shared<Mesh>());
  empty->AddComponent<MeshRenderer>();
  mRuntime.CreateObject("noFilter", &mRoot->GetTransform())->AddComponent<MeshRenderer>();
  mRuntime.CreateObject("outside")->AddComponent<SpriteRenderer>()->SetSprite("outside");  // not under the root

  // Bit 9 alone lets through the object on layer 9 and hides the one on layer 10.
  mCamera->SetCullingMask(1 << 9);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"shown"}));
  // With each bit set the mask hides nothing. Whatever is still missing from the list is left out
  // for its own reason: disabled, inactive, empty, without a filter or outside the root.
  mCamera->SetCullingMask(-1);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"shown", "zoomHidden"}));
}

// 8 × 8 pixels, one pixel a unit: quad "a" covers x -3 to 1, quad "b"
// x -1 to 3, both y -2 to 2; they overlap from -1 to 1.
TEST_F(SceneSnapshotTest, TheQuadDrawnLastColoursTheOverlap) {
  // The size is half the height of the view: 4 gives 8 units over 8 pixels.
  mCamera->SetOrthographicSize(4);
  const auto a = Sprite("a", "Map", 0, {-1, 0, 0});
  const auto b = Sprite("b", "Map", 0, {1, 0, 0});
  SceneFrame frame;
  frame.width = 8;
  frame.height = 8;
  frame.tileOf = [](const SpriteRenderer&) { return SpriteTile{SpriteTile::Shape::Quad, 4, 4}; };
  // Column c covers x from c - 4 to c - 3. Column 1 is -3 to -2, in "a" alone; column 3 is -1 to
  // 0, in both; column 6 is 2 to 3, in "b" alone. Row 4 lies within y -2 to 2 whichever way rows
  // are counted.
  constexpr int32_t kRow = 4, kOnlyA = 1, kOverlap = 3, kOnlyB = 6;

  // The same two sprites serve each row, so the loop sets every key that varies; "b" stays in
  // layer "Map" at z 0. With zA -1, "a" is 9 from the camera against 10 for "b" and wins; on a
  // full tie "b" wins, being created later.
  const struct {
    const char* name;
    const char* layerA;
    int32_t orderA, orderB;
    float zA;
    bool aWins;
  } cases[] = {
      {"higher order wins", "Map", 1, 0, 0, true},
      {"lower order loses", "Map", -1, 0, 0, false},
      {"later layer wins over order", "MapSorting", -100, 100, 0, true},
      {"same keys: nearer wins", "Map", 0, 0, -1, true},
      {"same keys and depth: created later wins", "Map", 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    a->SetSortingLayerName(c.layerA);
    a->SetSortingOrder(c.orderA);
    b->SetSortingOrder(c.orderB);
    a->GetTransform().SetPosition({-1, 0, c.zA});
    std::string why;
    const auto image = DrawScene(*mRoot, *mCamera, frame, &why);
    ASSERT_TRUE(image) << why;
    const uint32_t onlyA = image->At(kOnlyA, kRow), onlyB = image->At(kOnlyB, kRow);
    // If both sprites had the same colour, the overlap check below would pass whichever was on
    // top.
    EXPECT_NE(onlyA, onlyB);
    EXPECT_EQ(onlyA >> 24, 0xffu);  // opaque sprites
    EXPECT_EQ(image->At(kOverlap, kRow), c.aWins ? onlyA : onlyB);
  }
}

TEST_F(SceneSnapshotTest, RefusesFramesItCannotDrawAndFilesItCannotWrite) {
  Sprite("ground", "Map", 0);
  CommonLang::testing::TempDir folder;
  // The first row is a frame that works, and each later row spoils one thing in it: zero width, a
  // height of 16385, a camera of size 0, a folder that does not exist.
  const struct {
    int32_t width, height;
    float size;
    std::string file;
    bool ok;
  } cases[] = {
      {64, 32, 5, folder.File("a.png"), true},
      {0, 32, 5, folder.File("b.png"), false},
      {64, 16385, 5, folder.File("c.png"), false},
      {64, 32, 0, folder.File("d.png"), false},
      {64, 32, 5, folder.File("no/such/folder/e.png"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    SceneFrame frame;
    frame.width = c.width;
    frame.height = c.height;
    // The camera outlives the loop, so its size is set again for each row; otherwise the 0 would
    // spoil the row after it.
    mCamera->SetOrthographicSize(c.size);
    std::string why;
    EXPECT_EQ(Platform::Snapshot::WriteScenePng(*mRoot, *mCamera, frame, c.file, &why), c.ok);
    // The reason is filled in exactly when the call fails; a refusal without one is an error too.
    EXPECT_EQ(why.empty(), c.ok) << why;
  }
}

}  // namespace
