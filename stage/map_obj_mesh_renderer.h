#pragma once

// MapObjMeshRenderer: a custom mesh that scripts draw on a map, textured
// by a generated "MapCloud" texture of one pixel per map cell, whose cell
// colours scripts set or fade. Pixel i is column i mod cols, row i / cols.
//
// A fade only raises red: each tick (the first at once, then every 0.033 s
// of scaled time) adds the time since the last tick over the fade's
// duration to every pending pixel, settles those at or past the target
// and uploads; when none is pending the callback runs once. A new fade
// replaces a running one: its pixels and callback are dropped.
//
// Vertex, triangle and pixel indexes past their arrays raise
// CommonLang::IndexOutOfRangeException before anything changes.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "map/frame/map_stopwatch.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/routine.h"

namespace Platform::Assets {
class Texture;
}
namespace Platform::Engine {
class ComponentRegistry;
class Material;
class MeshFilter;
class MeshRenderer;
class SceneObject;
}  // namespace Platform::Engine

class MapObjMeshRenderer final : public Platform::Engine::Behaviour {
 public:
  using Color = Platform::Engine::Color;
  using Vector3 = Platform::Engine::Vector3;
  using PointList = CommonLang::Ref<CommonLang::List<int32_t>>;
  using Action = std::function<void()>;

  static constexpr const char* kTextureName = "MapCloud";
  static constexpr const char* kMainTex = "_MainTex";
  static constexpr float kTickSeconds = 0.033f;
  // Largest texture side taken.
  static constexpr int32_t kMaxTextureSide = 4096;

  MapObjMeshRenderer();
  ~MapObjMeshRenderer() override;

  // Registers the component as "MapObjMeshRenderer"
  // ("Game.GameMap.MapObjMeshRenderer").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  static Platform::Engine::Handle<MapObjMeshRenderer> AddMapMeshRenderer(Platform::Engine::SceneObject& gameObject);

  // Added on first read (the renderer without shadows or probes).
  Platform::Engine::MeshRenderer* MeshRenderer();
  Platform::Engine::MeshFilter* MeshFilter();
  const std::shared_ptr<Platform::Assets::Texture>& Texture() const noexcept { return texture; }
  const std::vector<Color>& RenderColors() const noexcept { return renderColors; }

  void SetSorting(const std::string& layerName, int32_t order);
  void SetMetrial(std::shared_ptr<Platform::Engine::Material> material);
  // Allocates the arrays; the write positions stay where they are.
  void SetMeshCount(int32_t vexCount, int32_t triangleCount);
  void AppendVexPoint(float x, float y, float z);
  void AppendTriangleOrder(int32_t order);
  // A new mesh from the arrays, with the quad's texture coordinates.
  void Apply();
  // A new texture of `cols` x `rows` (each 1 .. kMaxTextureSide), all
  // zeros, uploaded and set on Material as "_MainTex"; a running fade is
  // dropped with the old texture.
  void CreateTexture(int32_t cols, int32_t rows);

  void SetTextureIndexColor(int32_t index, float r, float g, float b, float a);
  void SetTextureIndexR(int32_t index, float value);
  void SetTextureIndexG(int32_t index, float value);
  void SetTextureIndexB(int32_t index, float value);
  void SetTextureIndexA(int32_t index, float value);
  // Uploads renderColors.
  void SetTexturePixels();

  // Red of the given pixels: at once for animTime 0 or less (uploaded,
  // no callback), else a fade to `r` over `animTime` seconds. The list form
  // fades on this component, the other two on MapCtrl's.
  void SetTexturePointsRByList(const PointList& points, float r, float animTime, Action callback);
  void SetTexturePointsRByArray(const std::vector<int32_t>& points, float r, float animTime, Action callback);
  void SetTexturePointsRByHash(const std::unordered_set<int32_t>& points, float r, float animTime,
                               Action callback);
  // One channel of the given pixels, not uploaded.
  void SetTexturePointsGByList(const PointList& points, float value);
  void SetTexturePointsGByArray(const std::vector<int32_t>& points, float value);
  void SetTexturePointsGByHash(const std::unordered_set<int32_t>& points, float value);
  void SetTexturePointsBByList(const PointList& points, float value);
  void SetTexturePointsBByArray(const std::vector<int32_t>& points, float value);
  void SetTexturePointsBByHash(const std::unordered_set<int32_t>& points, float value);
  void SetTexturePointsAByList(const PointList& points, float value);
  void SetTexturePointsAByArray(const std::vector<int32_t>& points, float value);
  void SetTexturePointsAByHash(const std::unordered_set<int32_t>& points, float value);

  // True while a fade has pixels pending.
  bool IsFading() const noexcept { return changeGrids != nullptr; }

  std::shared_ptr<Platform::Engine::Material> Material;

 protected:
  void OnDestroy() override;

 private:
  enum class Channel { R, G, B, A };
  template <class Points>
  void SetChannel(const Points& points, Channel channel, float value);
  template <class Points>
  void SetRed(const Points& points, float r, float animTime, Action callback, bool onMapCtrl);
  template <class Points>
  void CheckPoints(const Points& points) const;
  void CheckPixel(int32_t index) const;
  void WritePixel(int32_t index);
  void EndFade(bool invokeCallback);
  static Platform::Engine::Routine UpdateAnim(Platform::Engine::Handle<MapObjMeshRenderer> self, uint32_t fade);

  Platform::Engine::Handle<Platform::Engine::MeshRenderer> meshRenderer;
  Platform::Engine::Handle<Platform::Engine::MeshFilter> meshFilter;
  std::shared_ptr<Platform::Assets::Texture> texture;
  int32_t setVexIndex = 0;
  int32_t setTriangleIndex = 0;
  std::vector<Vector3> vexPos;
  std::vector<int32_t> triangles;
  std::vector<Color> renderColors;
  float animTime = 0;
  PointList changeGrids;
  float toTarget = 0;
  Action animCompletedCallback;
  int32_t cols = 0;
  int32_t rows = 0;
  float size = 0;
  std::unique_ptr<CommonLang::Clock> swClock;
  MapStopwatch sw;
  Platform::Engine::WaitSeconds wait{kTickSeconds};
  Platform::Engine::RoutineHandle fadeRoutine;
  uint32_t fadeCount = 0;  // tells a replaced fade's routine to end
};
