// The scripts' map mesh: its mesh arrays, the cell texture, channel
// writes and when they upload, and the red fade.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "platform/assets/asset.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "stage/map_obj_mesh_renderer.h"

namespace {

using Platform::Engine::Color;
using Platform::Engine::Material;
using MeshComp = MapObjMeshRenderer;

// Drives the map mesh component inside a Runtime and checks both what it stores and what it
// uploads. The fixture gives one object the component, a material and a 4 x 3 texture. Tests then
// write cells, step frames and compare RenderColors(), the values the component holds, with the
// texture's pixels, which follow only at an upload. Uploads are read from the texture's own
// ApplyCount, and CreateTexture swaps the texture, so two counts can be compared only while no
// CreateTexture runs between them.
constexpr float kMeshFrame = 1.0f / 30;
constexpr int32_t kMeshCols = 4;
constexpr int32_t kMeshRows = 3;

MeshComp::PointList MeshPoints(std::initializer_list<int32_t> points) {
  return std::make_shared<CommonLang::List<int32_t>>(points);
}

// Copies by index up to Count(), because the array and hash calls take standard containers while
// the cases hand over a PointList.
std::vector<int32_t> MeshPointVec(const MeshComp::PointList& points) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < points->Count(); ++i) out.push_back((*points)[i]);
  return out;
}

// The three forms of a red change, as one call.
struct RedForm {
  const char* name;
  // The arguments are the cells, the target red, the seconds and the callback. They are the same
  // for the three forms, so one test body can run on them, and each lambda converts the braced
  // cells to the container its call needs.
  std::function<void(MeshComp&, std::initializer_list<int32_t>, float, float, MeshComp::Action)> set;
};

// Built on the first call and kept for the whole run, so the references the test loops take to its
// elements stay valid.
const std::vector<RedForm>& RedForms() {
  static const std::vector<RedForm> forms = {
      {"list", [](MeshComp& m, std::initializer_list<int32_t> p, float r, float t,
                  MeshComp::Action done) { m.SetTexturePointsRByList(MeshPoints(p), r, t, std::move(done)); }},
      {"array", [](MeshComp& m, std::initializer_list<int32_t> p, float r, float t,
                   MeshComp::Action done) { m.SetTexturePointsRByArray(std::vector<int32_t>(p), r, t, std::move(done)); }},
      {"hash", [](MeshComp& m, std::initializer_list<int32_t> p, float r, float t, MeshComp::Action done) {
         m.SetTexturePointsRByHash(std::unordered_set<int32_t>(p), r, t, std::move(done));
       }},
  };
  return forms;
}

class MeshRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MeshComp::RegisterType(runtime.Registry());
    object = runtime.CreateObject("CloudMesh");
    mesh = MeshComp::AddMapMeshRenderer(*object).Get();
    // The material goes in before the texture, as CreateTexture binds the new texture to it under
    // "_MainTex".
    mesh->SetMetrial(mat);
    mesh->CreateTexture(kMeshCols, kMeshRows);
  }

  // Looked up afresh on each call, since a reference kept across CreateTexture would still mean
  // the old texture.
  Platform::Assets::Texture& Tex() { return *mesh->Texture(); }
  int32_t Uploads() { return Tex().ApplyCount(); }
  // Cells are numbered row by row: with 4 columns, index 6 is x 2, y 1 and index 11 is x 3, y 2.
  // The divisor is the fixture's width, so this does not fit the 2 x 2 textures some tests create.
  Color Pixel(int32_t index) { return Tex().GetPixel(index % kMeshCols, index / kMeshCols); }
  // Steps frames until no fade is pending (at most `limit`); returns the uploads made.
  int32_t RunFade(int32_t limit = 100) {
    const int32_t before = Uploads();
    // One fade tick makes one upload, so the difference returned doubles as the number of ticks.
    // The limit keeps a fade that never ends from hanging the test.
    for (int32_t i = 0; i < limit && mesh->IsFading(); ++i) runtime.Step(kMeshFrame);
    return Uploads() - before;
  }

  // Declared first and so destroyed last, after the handle and pointers below that refer to things
  // living in it.
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> object;
  MeshComp* mesh = nullptr;
  std::shared_ptr<Material> mat = std::make_shared<Material>(nullptr, "MapCloudMesh");
};

TEST_F(MeshRendererTest, CreateTextureMakesTheCellTextureAndBindsIt) {
  EXPECT_EQ(Tex().GetName(), "MapCloud");
  EXPECT_EQ(Tex().Width(), 4u);
  EXPECT_EQ(Tex().Height(), 3u);
  EXPECT_EQ(Tex().Format(), Platform::Assets::TextureFormat::RGB565);
  EXPECT_FALSE(Tex().MipChain());
  // 4 x 3 gives 12 cells, which start at zero in all four channels, alpha included.
  EXPECT_EQ(mesh->RenderColors(), std::vector<Color>(12, Color{0, 0, 0, 0}));
  // Creating the texture already uploads once, so the other tests measure from a recorded count
  // and not from zero.
  EXPECT_EQ(Uploads(), 1);
  EXPECT_EQ(mat->GetTexture("_MainTex"), mesh->Texture());
  EXPECT_EQ(mesh->Material, mat);
  EXPECT_EQ(mesh->MeshRenderer()->GetSharedMaterial(), mat);

  const auto first = mesh->Texture();
  // A second call on a live mesh makes a new texture, resizes the colours to 2 x 2 = 4 and binds
  // the material again; without the last step the material would go on showing the old texture.
  mesh->CreateTexture(2, 2);
  EXPECT_NE(mesh->Texture(), first);
  EXPECT_EQ(mesh->RenderColors().size(), 4u);
  EXPECT_EQ(mat->GetTexture("_MainTex"), mesh->Texture());

  // Each pair breaks one side only: zero columns, a negative row count, then 4097 columns with a
  // valid single row.
  for (auto [cols, rows] : {std::pair{0, 2}, std::pair{2, -1}, std::pair{4097, 1}})
    EXPECT_THROW(mesh->CreateTexture(cols, rows), CommonLang::ArgumentOutOfRangeException) << cols << " " << rows;
}

TEST_F(MeshRendererTest, ApplyBuildsTheQuadAndWritesPastTheArraysRaise) {
  mesh->SetSorting("MapSorting", 330);
  EXPECT_EQ(mesh->MeshRenderer()->GetSortingLayerName(), "MapSorting");
  EXPECT_EQ(mesh->MeshRenderer()->GetSortingOrder(), 330);
  mesh->SetMeshCount(4, 6);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}, std::pair{1, 0}})
    mesh->AppendVexPoint(static_cast<float>(x), static_cast<float>(y), 0);
  // Two triangles, 0-1-2 and 2-3-0, share the edge from 0 to 2. Their six indices use up the count
  // given to SetMeshCount.
  for (int32_t order : {0, 1, 2, 2, 3, 0}) mesh->AppendTriangleOrder(order);
  // The four vertices and six indices have filled the arrays, so one more write of either kind
  // raises and does not grow them.
  EXPECT_THROW(mesh->AppendVexPoint(9, 9, 9), CommonLang::IndexOutOfRangeException);
  EXPECT_THROW(mesh->AppendTriangleOrder(1), CommonLang::IndexOutOfRangeException);

  mesh->Apply();
  const Platform::Engine::Mesh& built = *mesh->MeshFilter()->GetMesh();
  EXPECT_EQ(built.GetVertices(), (std::vector<Platform::Engine::Vector3>{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}));
  EXPECT_EQ(built.GetTriangles(), (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
  // The test appends no UVs; the component supplies them. For this unit quad u is x and v is 1 -
  // y, so vertex (0, 0) gets (0, 1) and vertex (0, 1) gets (0, 0).
  EXPECT_EQ(built.GetUV(), (std::vector<Platform::Engine::Vector2>{{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
  EXPECT_EQ(built.NormalRecalculations(), 1);
  // Sorting, accessor and Apply share a single renderer; a second one on the object would draw the
  // mesh twice.
  EXPECT_EQ(object->GetComponents<Platform::Engine::MeshRenderer>().size(), 1u);

  // Counts are set once: a second call keeps the write positions.
  mesh->SetMeshCount(4, 6);
  EXPECT_THROW(mesh->AppendVexPoint(0, 0, 0), CommonLang::IndexOutOfRangeException);
}

TEST_F(MeshRendererTest, RedWithNoTimeAppliesAtOnceWithoutCallback) {
  for (const RedForm& form : RedForms()) {
    SCOPED_TRACE(form.name);
    // A new texture for each form brings the colours back to zero, so red left by the previous
    // form cannot make this one pass.
    mesh->CreateTexture(kMeshCols, kMeshRows);
    int32_t calls = 0;
    const int32_t before = Uploads();
    form.set(*mesh, {1, 6}, 0.5f, 0, [&calls] { ++calls; });
    EXPECT_EQ(Uploads(), before + 1);
    EXPECT_FALSE(mesh->IsFading());
    EXPECT_EQ(mesh->RenderColors()[6].r, 0.5f);
    // RGB565 has no alpha bits, so the pixel reads back with alpha 1 although the cell colour
    // holds 0, and its channels are rounded to 5, 6 and 5 bits. Quantize brings the expected
    // colour to the same form before comparing.
    EXPECT_EQ(Pixel(6), Tex().Quantize(Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(Pixel(0), Tex().Quantize(Color{0, 0, 0, 1}));
    // One more frame, so that a callback put off to the next step would be counted as well.
    runtime.Step(kMeshFrame);
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(MeshRendererTest, HalfSecondFadeTakesAboutFifteenTicksAndCallsBackOnce) {
  for (const RedForm& form : RedForms()) {
    SCOPED_TRACE(form.name);
    mesh->CreateTexture(kMeshCols, kMeshRows);
    mesh->SetTextureIndexR(5, 2.0f);  // already past the target: settles at the first tick
    int32_t calls = 0;
    const int32_t before = Uploads();
    form.set(*mesh, {0, 5, 11}, 1.0f, 0.5f, [&calls] { ++calls; });
    EXPECT_EQ(Uploads(), before + 1);  // the first tick runs at once
    EXPECT_EQ(mesh->RenderColors()[5].r, 1.0f);
    runtime.Step(kMeshFrame);
    runtime.Step(kMeshFrame);
    // Half a second at 30 frames a second is 15 frames, about 0.067 of red per frame. The two
    // stepped frames therefore bring cell 0 to about 0.133, inside the bounds below.
    const float early = mesh->RenderColors()[0].r;
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(early, 0.2f);
    EXPECT_EQ(Pixel(0), Tex().Quantize(Color{early, 0, 0, 1}));

    // The 3 stands for the tick made at once and the two steps above; RunFade adds the rest. A
    // range is checked because the immediate tick and the rounding of summed float steps can shift
    // the end by a tick or two.
    const int32_t ticks = 3 + RunFade();
    EXPECT_GE(ticks, 15);
    EXPECT_LE(ticks, 17);
    EXPECT_EQ(calls, 1);
    // Compared without a tolerance: the fade has to end exactly on the target, whatever its last
    // step was.
    for (int32_t p : {0, 5, 11}) EXPECT_EQ(mesh->RenderColors()[p].r, 1.0f) << p;
    EXPECT_EQ(Pixel(11), Tex().Quantize(Color{1, 0, 0, 1}));
    EXPECT_EQ(mesh->RenderColors()[1].r, 0);

    // Five frames past the end show that a finished fade neither uploads nor calls back again.
    const int32_t after = Uploads();
    for (int32_t i = 0; i < 5; ++i) runtime.Step(kMeshFrame);
    EXPECT_EQ(Uploads(), after);
    EXPECT_EQ(calls, 1);
  }
}

TEST_F(MeshRendererTest, ANewFadeReplacesTheRunningOne) {
  int32_t first = 0;
  int32_t second = 0;
  mesh->SetTexturePointsRByList(MeshPoints({0}), 1, 0.5f, [&first] { ++first; });
  runtime.Step(kMeshFrame);
  runtime.Step(kMeshFrame);
  const float stopped = mesh->RenderColors()[0].r;
  mesh->SetTexturePointsRByList(MeshPoints({1}), 1, 0.5f, [&second] { ++second; });
  // Counted after the second fade's immediate tick. If the first routine were still running, its
  // uploads would add to this number.
  const int32_t ticks = RunFade();
  EXPECT_LE(ticks, 17);  // one routine steps, not two
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The replaced fade leaves its cell at the value it had reached; it neither jumps to the target
  // nor goes back to zero.
  EXPECT_EQ(mesh->RenderColors()[0].r, stopped);
  EXPECT_EQ(mesh->RenderColors()[1].r, 1.0f);

  // A new texture drops the fade: its pixels belong to the old size.
  mesh->SetTexturePointsRByList(MeshPoints({11}), 1, 0.5f, [&second] { ++second; });
  // Cell 11 is the last of 12, but a 2 x 2 texture has only cells 0 to 3, so a fade that went on
  // would index past the new colours.
  mesh->CreateTexture(2, 2);
  EXPECT_FALSE(mesh->IsFading());
  // Twenty frames outlast the 15 of a half-second fade, so a surviving one would have called back
  // and raised the counter to 2.
  for (int32_t i = 0; i < 20; ++i) runtime.Step(kMeshFrame);
  EXPECT_EQ(second, 1);
}

TEST_F(MeshRendererTest, GreenBlueAlphaChangesShowOnlyAfterAnUpload) {
  struct Case {
    const char* name;
    std::function<void(const MeshComp::PointList&, float)> set;
    // A pointer to member lets one test body read and write g, b or a through the same expression.
    float Color::*channel;
  };
  // Each channel goes through a different container form: green by list, blue by array, alpha by
  // hash.
  const std::vector<Case> cases = {
      {"G", [this](const MeshComp::PointList& p, float v) { mesh->SetTexturePointsGByList(p, v); }, &Color::g},
      {"B", [this](const MeshComp::PointList& p, float v) { mesh->SetTexturePointsBByArray(MeshPointVec(p), v); },
       &Color::b},
      {"A", [this](const MeshComp::PointList& p, float v) {
         const std::vector<int32_t> points = MeshPointVec(p);
         mesh->SetTexturePointsAByHash({points.begin(), points.end()}, v);
       },
       &Color::a},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mesh->CreateTexture(kMeshCols, kMeshRows);
    const int32_t before = Uploads();
    c.set(MeshPoints({2, 3}), 0.75f);
    EXPECT_EQ(mesh->RenderColors()[3].*c.channel, 0.75f);
    EXPECT_EQ(Uploads(), before);
    // The stored colour has changed while the pixel still shows black: these channels wait for
    // SetTexturePixels or for a red change.
    EXPECT_EQ(Pixel(3), Tex().Quantize(Color{0, 0, 0, 1}));

    Color expected{0, 0, 0, 0};
    expected.*c.channel = 0.75f;
    mesh->SetTexturePixels();
    // For alpha the expected pixel equals the earlier one, as RGB565 cannot hold it; there the
    // upload count below is what shows that the upload took place.
    EXPECT_EQ(Pixel(3), Tex().Quantize(expected));
    EXPECT_EQ(Uploads(), before + 1);
  }

  // A later red change uploads the pending channels too.
  mesh->CreateTexture(kMeshCols, kMeshRows);
  mesh->SetTexturePointsGByList(MeshPoints({4}), 1);
  // The red list names cell 0 only, yet cell 4 turns green too, because the upload sends the
  // stored colours and not just the cells of the call.
  mesh->SetTexturePointsRByList(MeshPoints({0}), 1, 0, nullptr);
  EXPECT_EQ(Pixel(4), Tex().Quantize(Color{0, 1, 0, 1}));
}

TEST_F(MeshRendererTest, PixelsOutsideTheTextureRaiseBeforeAnythingChanges) {
  const int32_t before = Uploads();
  // Valid cells are 0 to 11. Cell 1 comes before the bad 12, so it would turn red if writing began
  // before the whole list was checked.
  EXPECT_THROW(mesh->SetTexturePointsRByList(MeshPoints({1, 12}), 1, 0, nullptr), CommonLang::IndexOutOfRangeException);
  // The half-second time makes this a fade request; IsFading at the end shows that a bad cell
  // keeps the fade from starting.
  EXPECT_THROW(mesh->SetTexturePointsRByArray({-1}, 1, 0.5f, nullptr), CommonLang::IndexOutOfRangeException);
  EXPECT_THROW(mesh->SetTexturePointsGByList(MeshPoints({3, 40}), 1), CommonLang::IndexOutOfRangeException);
  EXPECT_THROW(mesh->SetTextureIndexColor(12, 1, 1, 1, 1), CommonLang::IndexOutOfRangeException);
  EXPECT_EQ(mesh->RenderColors(), std::vector<Color>(12, Color{0, 0, 0, 0}));
  EXPECT_EQ(Uploads(), before);
  EXPECT_FALSE(mesh->IsFading());
}

}  // namespace
