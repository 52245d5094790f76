/*
 * Builds a mesh from appended vertices and triangles, and colours it through a texture whose
 * pixels are mirrored in a CPU-side array. Writes go to that array first; the texture follows when
 * the whole array is uploaded, or pixel by pixel during a fade. The fade's state lives in the
 * component, so one fade runs at a time, and its coroutine finds the component again through a
 * handle on each tick. A counter tells a coroutine that a newer fade has taken over. The mesh
 * arrays must be sized before points are appended, and the texture created before a fade is asked
 * for.
 */
#include "stage/map_obj_mesh_renderer.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/list_int_pool.h"
#include "map/frame/map_ctrl.h"
#include "platform/assets/asset.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::Routine;

namespace {

// The fade's stopwatch runs on the engine's scaled clock, the clock its
// waits run on, so a fade's length follows the game's time.
class SceneTimeClock final : public CommonLang::Clock {
 public:
  // Rounds scaled seconds to whole milliseconds, so 1.2346 s reads as 1235. Without a current
  // runtime the clock stands at 0.
  int64_t NowMS() const override {
    const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
    return runtime != nullptr ? std::llround(static_cast<double>(runtime->Time()) * 1000.0) : 0;
  }
};

// The upper bound in the message is the length itself and is exclusive: "outside 0..4" means that
// 0 to 3 were valid.
[[noreturn]] void ThrowIndex(const char* what, int32_t index, size_t length) {
  throw CommonLang::IndexOutOfRangeException(std::string("MapObjMeshRenderer ") + what + " index " +
                                             std::to_string(index) + " outside 0.." + std::to_string(length));
}

// Lets one body serve lists, vectors and hash sets. A null list counts as empty, and a point
// listed twice is visited twice.
template <class Points, class Visit>
void EachPoint(const Points& points, Visit&& visit) {
  if constexpr (std::is_same_v<Points, MapObjMeshRenderer::PointList>) {
    if (points == nullptr) return;
    for (int32_t i = 0; i < points->Count(); ++i) visit((*points)[i]);
  } else {
    for (int32_t point : points) visit(point);
  }
}

}  // namespace

// The stopwatch is built on a reference to the clock, so swClock must stay declared before sw:
// members are built in declaration order and destroyed in reverse.
MapObjMeshRenderer::MapObjMeshRenderer() : swClock(std::make_unique<SceneTimeClock>()), sw(*swClock) {}

MapObjMeshRenderer::~MapObjMeshRenderer() = default;

void MapObjMeshRenderer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapObjMeshRenderer, Platform::Engine::Behaviour>("MapObjMeshRenderer",
                                                                     "Game.GameMap.MapObjMeshRenderer");
}

Handle<MapObjMeshRenderer> MapObjMeshRenderer::AddMapMeshRenderer(Platform::Engine::SceneObject& gameObject) {
  return gameObject.AddComponent<MapObjMeshRenderer>();
}

Platform::Engine::MeshRenderer* MapObjMeshRenderer::MeshRenderer() {
  if (!meshRenderer) meshRenderer = GetSceneObject().AddComponent<Platform::Engine::MeshRenderer>();
  return meshRenderer.Get();
}

Platform::Engine::MeshFilter* MapObjMeshRenderer::MeshFilter() {
  if (!meshFilter) meshFilter = GetSceneObject().AddComponent<Platform::Engine::MeshFilter>();
  return meshFilter.Get();
}

void MapObjMeshRenderer::SetSorting(const std::string& layerName, int32_t order) {
  MeshRenderer()->SetSortingLayerName(layerName);
  MeshRenderer()->SetSortingOrder(order);
}

// Material is read back from the renderer, so it holds what the renderer reports rather than the
// argument. CreateTexture binds its texture to the Material held at that moment, so set the
// material first.
void MapObjMeshRenderer::SetMetrial(std::shared_ptr<Platform::Engine::Material> material) {
  MeshRenderer()->SetMaterial(std::move(material));
  Material = MeshRenderer()->GetSharedMaterial();
}

// Both counts are checked before either array changes, and old contents are zeroed. triangleCount
// counts index entries, not triangles: a quad needs 4 vertices and 6 entries.
void MapObjMeshRenderer::SetMeshCount(int32_t vexCount, int32_t triangleCount) {
  if (vexCount < 0) throw CommonLang::ArgumentOutOfRangeException("vexCount");
  if (triangleCount < 0) throw CommonLang::ArgumentOutOfRangeException("triangleCount");
  vexPos.assign(static_cast<size_t>(vexCount), Vector3{});
  triangles.assign(static_cast<size_t>(triangleCount), 0);
}

// The position advances only after the bounds check, so a refused append changes nothing.
void MapObjMeshRenderer::AppendVexPoint(float x, float y, float z) {
  if (setVexIndex < 0 || static_cast<size_t>(setVexIndex) >= vexPos.size())
    ThrowIndex("vertex", setVexIndex, vexPos.size());
  vexPos[static_cast<size_t>(setVexIndex++)] = Vector3{x, y, z};
}

void MapObjMeshRenderer::AppendTriangleOrder(int32_t order) {
  if (setTriangleIndex < 0 || static_cast<size_t>(setTriangleIndex) >= triangles.size())
    ThrowIndex("triangle", setTriangleIndex, triangles.size());
  triangles[static_cast<size_t>(setTriangleIndex++)] = order;
}

// Normals and bounds are worked out from the vertices and triangles, so both must be in the mesh
// before the recalculations.
void MapObjMeshRenderer::Apply() {
  auto mesh = std::make_shared<Platform::Engine::Mesh>();
  mesh->SetVertices(vexPos);
  mesh->SetTriangles(triangles);
  mesh->RecalculateBounds();
  mesh->RecalculateNormals();
  mesh->RecalculateTangents();
  MeshFilter()->SetMesh(mesh);
  // Coordinates pair with vertices in append order, so a quad's corners are expected as upper
  // left, lower left, lower right, upper right in texture space.
  mesh->SetUV({{0, 1}, {0, 0}, {1, 0}, {1, 1}});
}

// Both sides are checked before the running fade or the old texture is touched. At the largest
// size, 4096 x 4096, the last pixel index is 16777215, which fits the int32_t indexes used
// throughout.
void MapObjMeshRenderer::CreateTexture(int32_t newCols, int32_t newRows) {
  if (newCols <= 0 || newCols > kMaxTextureSide) throw CommonLang::ArgumentOutOfRangeException("cols");
  if (newRows <= 0 || newRows > kMaxTextureSide) throw CommonLang::ArgumentOutOfRangeException("rows");
  EndFade(false);  // its pixels index the old size
  if (texture != nullptr) texture->MarkUnloaded();
  cols = newCols;
  rows = newRows;
  texture = std::make_shared<Platform::Assets::Texture>(kTextureName, static_cast<uint32_t>(cols),
                                                        static_cast<uint32_t>(rows),
                                                        Platform::Assets::TextureFormat::RGB565, false);
  renderColors.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), Color{0, 0, 0, 0});
  SetTexturePixels();
  if (Material != nullptr) Material->SetTexture(kMainTex, texture);
}

// Before CreateTexture the colour array is empty, so any index throws.
void MapObjMeshRenderer::CheckPixel(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= renderColors.size()) ThrowIndex("pixel", index, renderColors.size());
}

// Changes the stored colour only; it shows once SetTexturePixels uploads the array. The
// single-channel setters below work the same way.
void MapObjMeshRenderer::SetTextureIndexColor(int32_t index, float r, float g, float b, float a) {
  CheckPixel(index);
  renderColors[static_cast<size_t>(index)] = Color{r, g, b, a};
}

void MapObjMeshRenderer::SetTextureIndexR(int32_t index, float value) {
  CheckPixel(index);
  renderColors[static_cast<size_t>(index)].r = value;
}

void MapObjMeshRenderer::SetTextureIndexG(int32_t index, float value) {
  CheckPixel(index);
  renderColors[static_cast<size_t>(index)].g = value;
}

void MapObjMeshRenderer::SetTextureIndexB(int32_t index, float value) {
  CheckPixel(index);
  renderColors[static_cast<size_t>(index)].b = value;
}

void MapObjMeshRenderer::SetTextureIndexA(int32_t index, float value) {
  CheckPixel(index);
  renderColors[static_cast<size_t>(index)].a = value;
}

void MapObjMeshRenderer::SetTexturePixels() {
  if (texture == nullptr) return;
  texture->SetPixels(renderColors);
  texture->Apply();
}

// Turns an index into column and row: with 64 columns, index 130 is column 2, row 2. It checks
// nothing, so the caller needs a texture and a valid index, and must call the texture's Apply
// afterwards.
void MapObjMeshRenderer::WritePixel(int32_t index) {
  texture->SetPixel(index % cols, index / cols, renderColors[static_cast<size_t>(index)]);
}

// A pass of its own ahead of any write, so a bad index at the end of the points cannot leave the
// earlier ones changed.
template <class Points>
void MapObjMeshRenderer::CheckPoints(const Points& points) const {
  EachPoint(points, [this](int32_t point) { CheckPixel(point); });
}

template <class Points>
void MapObjMeshRenderer::SetChannel(const Points& points, Channel channel, float value) {
  CheckPoints(points);
  EachPoint(points, [&](int32_t point) {
    Color& color = renderColors[static_cast<size_t>(point)];
    switch (channel) {
      case Channel::R: color.r = value; break;
      case Channel::G: color.g = value; break;
      case Channel::B: color.b = value; break;
      case Channel::A: color.a = value; break;
    }
  });
}

template <class Points>
void MapObjMeshRenderer::SetRed(const Points& points, float r, float fadeTime, Action callback, bool onMapCtrl) {
  // Checked before the running fade is ended, so a bad index leaves that fade going.
  CheckPoints(points);
  // A duration that is not above 0 would never finish: it applies at once.
  if (!(fadeTime > 0)) {
    SetChannel(points, Channel::R, r);
    SetTexturePixels();
    return;
  }
  if (texture == nullptr) {
    Platform::Engine::EngineLog::Warning("MapObjMeshRenderer fade before CreateTexture: ignored");
    return;
  }
  // Must come before the new state is stored, because it empties the same fields.
  EndFade(false);
  // The points are copied into a pooled list, which the fade shrinks as pixels settle; the
  // caller's container is left alone. The list goes back to the pool in EndFade or OnDestroy.
  changeGrids = ListIntPool::Instance().Get();
  EachPoint(points, [this](int32_t point) { changeGrids->Add(point); });
  toTarget = r;
  animTime = fadeTime;
  animCompletedCallback = std::move(callback);
  Platform::Engine::Behaviour* host = this;
  if (onMapCtrl && MapCtrl::Instance() != nullptr) host = MapCtrl::Instance();
  // The raised number makes an older routine end at its next tick, whichever host it runs on.
  fadeRoutine = host->StartRoutine(UpdateAnim(HandleOf(this), ++fadeCount), "MapObjMeshRenderer.UpdateAnim");
}

// The callback is moved out and the fade's fields are cleared before it is called, so the callback
// may itself start a new fade without having its state wiped.
void MapObjMeshRenderer::EndFade(bool invokeCallback) {
  if (!fadeRoutine.IsEmpty()) StopRoutine(fadeRoutine);
  fadeRoutine = {};
  if (changeGrids != nullptr) ListIntPool::Instance().Put(std::exchange(changeGrids, nullptr));
  Action callback = std::exchange(animCompletedCallback, nullptr);
  if (invokeCallback && callback) callback();
}

// Static and given a handle, so it can outlive the component: after each wait it looks the
// component up again and ends if it is gone.
Routine MapObjMeshRenderer::UpdateAnim(Handle<MapObjMeshRenderer> self, uint32_t fade) {
  MapObjMeshRenderer* mesh = self.Get();
  if (mesh == nullptr) co_return;
  mesh->sw.Restart();
  for (;;) {
    mesh = self.Get();
    if (mesh == nullptr || mesh->fadeCount != fade) co_return;  // gone, or replaced
    if (mesh->changeGrids == nullptr || mesh->changeGrids->Count() == 0) break;
    mesh->sw.Stop();
    // The step is the share of the duration that has passed: a 33 ms tick of a 2 s fade adds 0.033
    // / 2 = 0.0165 to each pending red.
    mesh->size = static_cast<float>(mesh->sw.ElapsedMilliseconds()) / 1000.0f / mesh->animTime;
    CommonLang::List<int32_t>& pending = *mesh->changeGrids;
    // Runs backwards because RemoveAt shifts the later entries, which have already been handled.
    for (int32_t i = pending.Count() - 1; i >= 0; --i) {
      const int32_t point = pending[i];
      Color& color = mesh->renderColors[static_cast<size_t>(point)];
      color.r += mesh->size;
      // A pixel that starts above the target is set down to it on the first tick.
      if (color.r >= mesh->toTarget) {
        color.r = mesh->toTarget;
        pending.RemoveAt(i);
      }
      mesh->WritePixel(point);
    }
    mesh->texture->Apply();
    mesh->sw.Restart();
    co_await mesh->wait;
  }
  // Cleared first so that EndFade does not try to stop the routine that is calling it.
  mesh->fadeRoutine = {};
  mesh->EndFade(true);
}

// Returns the pooled list and drops the callback uncalled. A tick that still found the component
// would see no list and end with nothing to call.
void MapObjMeshRenderer::OnDestroy() {
  if (changeGrids != nullptr) ListIntPool::Instance().Put(std::exchange(changeGrids, nullptr));
  animCompletedCallback = nullptr;
}

void MapObjMeshRenderer::SetTexturePointsRByList(const PointList& points, float r, float fadeTime, Action callback) {
  SetRed(points, r, fadeTime, std::move(callback), false);
}
void MapObjMeshRenderer::SetTexturePointsRByArray(const std::vector<int32_t>& points, float r, float fadeTime,
                                                  Action callback) {
  SetRed(points, r, fadeTime, std::move(callback), true);
}
void MapObjMeshRenderer::SetTexturePointsRByHash(const std::unordered_set<int32_t>& points, float r, float fadeTime,
                                                 Action callback) {
  SetRed(points, r, fadeTime, std::move(callback), true);
}
// The G, B and A forms leave the upload to the caller. A running fade writes whole colours,
// though, so a change to one of its pending pixels shows at the next tick.
void MapObjMeshRenderer::SetTexturePointsGByList(const PointList& points, float value) {
  SetChannel(points, Channel::G, value);
}
void MapObjMeshRenderer::SetTexturePointsGByArray(const std::vector<int32_t>& points, float value) {
  SetChannel(points, Channel::G, value);
}
void MapObjMeshRenderer::SetTexturePointsGByHash(const std::unordered_set<int32_t>& points, float value) {
  SetChannel(points, Channel::G, value);
}
void MapObjMeshRenderer::SetTexturePointsBByList(const PointList& points, float value) {
  SetChannel(points, Channel::B, value);
}
void MapObjMeshRenderer::SetTexturePointsBByArray(const std::vector<int32_t>& points, float value) {
  SetChannel(points, Channel::B, value);
}
void MapObjMeshRenderer::SetTexturePointsBByHash(const std::unordered_set<int32_t>& points, float value) {
  SetChannel(points, Channel::B, value);
}
void MapObjMeshRenderer::SetTexturePointsAByList(const PointList& points, float value) {
  SetChannel(points, Channel::A, value);
}
void MapObjMeshRenderer::SetTexturePointsAByArray(const std::vector<int32_t>& points, float value) {
  SetChannel(points, Channel::A, value);
}
void MapObjMeshRenderer::SetTexturePointsAByHash(const std::unordered_set<int32_t>& points, float value) {
  SetChannel(points, Channel::A, value);
}
