#include "platform/snapshot/scene_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "platform/engine/camera.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sorting_layers.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/snapshot_internal.h"

namespace Platform::Snapshot {

namespace {

using Engine::Color;
using Engine::Vector3;

constexpr double kSceneMeshAlpha = 0.5;
constexpr double kSceneNotchSize = 0.3;   // of the tile's edges
constexpr double kSceneNotchShade = 0.55;

// From world space to the frame's pixels (y down).
struct SceneProjection {
  double centreX = 0;  // where the camera's position lands
  double centreY = 0;
  double pixelsPerUnit = 1;
  float cameraX = 0;
  float cameraY = 0;

  void Point(const Vector3& world, double& px, double& py) const {
    px = centreX + (world.x - cameraX) * pixelsPerUnit;
    py = centreY - (world.y - cameraY) * pixelsPerUnit;
  }
};

// FNV-1a: the same colour for a name on every run and build.
Color SceneNameColor(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  const auto channel = [h](int shift) { return 0.3f + 0.6f * static_cast<float>((h >> shift) & 0xffu) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1};
}

void SceneSource(cairo_t* cr, const Color& c, double shade = 1) {
  cairo_set_source_rgba(cr, c.r * shade, c.g * shade, c.b * shade, c.a);
}

const Engine::Mesh* SceneMeshOf(const Engine::Renderer& renderer) {
  if (dynamic_cast<const Engine::MeshRenderer*>(&renderer) == nullptr) return nullptr;
  const auto filter = renderer.GetSceneObject().GetComponent<Engine::MeshFilter>();
  const Engine::Mesh* mesh = filter ? filter->GetMesh().get() : nullptr;
  return mesh != nullptr && mesh->GetTriangles().size() >= 3 ? mesh : nullptr;
}

bool SceneHasShape(const Engine::Renderer& renderer) {
  if (const auto* sprite = dynamic_cast<const Engine::SpriteRenderer*>(&renderer))
    return !sprite->GetSprite().empty();
  if (const auto* line = dynamic_cast<const Engine::LineRenderer*>(&renderer)) return line->PositionCount() >= 2;
  return SceneMeshOf(renderer) != nullptr;
}

bool SceneDrawsBefore(const SceneDrawItem& a, const SceneDrawItem& b) {
  if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
  if (a.order != b.order) return a.order < b.order;
  if (a.depth != b.depth) return a.depth > b.depth;
  return a.creation < b.creation;
}

// Adds the closed outline of local points, flipped, through `transform`.
void ScenePolygon(cairo_t* cr, const SceneProjection& projection, const Engine::Transform& transform,
                  std::initializer_list<Engine::Vector2> points, float flipX, float flipY) {
  bool first = true;
  for (const Engine::Vector2& p : points) {
    double px, py;
    projection.Point(transform.TransformPoint({p.x * flipX, p.y * flipY, 0}), px, py);
    if (first) {
      cairo_move_to(cr, px, py);
      first = false;
    } else {
      cairo_line_to(cr, px, py);
    }
  }
  cairo_close_path(cr);
}

void SceneDrawSprite(cairo_t* cr, const SceneProjection& projection, const Engine::SpriteRenderer& sprite,
                     const SceneFrame& frame) {
  const SpriteTile tile = frame.tileOf ? frame.tileOf(sprite) : SpriteTile{};
  const float hw = tile.width / 2;
  const float hh = tile.height / 2;
  const float fx = sprite.GetFlipX() ? -1.0f : 1.0f;
  const float fy = sprite.GetFlipY() ? -1.0f : 1.0f;
  const Engine::Transform& t = sprite.GetTransform();
  const Color tint = sprite.GetColor();
  const Color base = SceneNameColor(sprite.GetSprite());
  const Color fill{base.r * tint.r, base.g * tint.g, base.b * tint.b, tint.a};

  // The notch sits at `v`, reaching toward `a` and `b`.
  Engine::Vector2 v, a, b;
  if (tile.shape == SpriteTile::Shape::Diamond) {
    ScenePolygon(cr, projection, t, {{hw, 0}, {0, hh}, {-hw, 0}, {0, -hh}}, fx, fy);
    v = {hw, 0};
    a = {0, hh};
    b = {0, 0};
  } else {
    ScenePolygon(cr, projection, t, {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}}, fx, fy);
    v = {hw, hh};
    a = {-hw, hh};
    b = {hw, -hh};
  }
  SceneSource(cr, fill);
  cairo_fill(cr);
  const auto toward = [&v](const Engine::Vector2& to) {
    return Engine::Vector2{static_cast<float>(v.x + (to.x - v.x) * kSceneNotchSize),
                           static_cast<float>(v.y + (to.y - v.y) * kSceneNotchSize)};
  };
  ScenePolygon(cr, projection, t, {v, toward(a), toward(b)}, fx, fy);
  SceneSource(cr, fill, kSceneNotchShade);
  cairo_fill(cr);
}

void SceneDrawMesh(cairo_t* cr, const SceneProjection& projection, const Engine::Renderer& renderer,
                   const Engine::Mesh& mesh) {
  const Engine::Transform& t = renderer.GetTransform();
  const std::vector<Vector3>& vertices = mesh.GetVertices();
  const std::vector<int32_t>& triangles = mesh.GetTriangles();
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int32_t corners[] = {triangles[i], triangles[i + 1], triangles[i + 2]};
    if (std::any_of(std::begin(corners), std::end(corners),
                    [&vertices](int32_t k) { return k < 0 || static_cast<size_t>(k) >= vertices.size(); }))
      continue;
    for (int n = 0; n < 3; ++n) {
      double px, py;
      projection.Point(t.TransformPoint(vertices[static_cast<size_t>(corners[n])]), px, py);
      if (n == 0) {
        cairo_move_to(cr, px, py);
      } else {
        cairo_line_to(cr, px, py);
      }
    }
    cairo_close_path(cr);
  }
  Color c = SceneNameColor(mesh.GetName());
  c.a = static_cast<float>(kSceneMeshAlpha);
  SceneSource(cr, c);
  cairo_fill(cr);  // one fill: shared edges leave no seams
}

void SceneDrawLine(cairo_t* cr, const SceneProjection& projection, const Engine::LineRenderer& line) {
  const std::vector<Vector3>& points = line.GetPositions();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    double px, py;
    projection.Point(points[i], px, py);
    if (i == 0) {
      cairo_move_to(cr, px, py);
      x0 = px;
      y0 = py;
    } else {
      cairo_line_to(cr, px, py);
    }
    x1 = px;
    y1 = py;
  }
  if (line.GetLoop()) cairo_close_path(cr);
  const double width = (line.GetStartWidth() + line.GetEndWidth()) / 2 * projection.pixelsPerUnit;
  cairo_set_line_width(cr, std::max(1.0, width));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const Color& from = line.GetStartColor();
  const Color& to = line.GetEndColor();
  if (x0 == x1 && y0 == y1) {
    SceneSource(cr, from);
    cairo_stroke(cr);
    return;
  }
  cairo_pattern_t* blend = cairo_pattern_create_linear(x0, y0, x1, y1);
  cairo_pattern_add_color_stop_rgba(blend, 0, from.r, from.g, from.b, from.a);
  cairo_pattern_add_color_stop_rgba(blend, 1, to.r, to.g, to.b, to.a);
  cairo_set_source(cr, blend);
  cairo_stroke(cr);
  cairo_pattern_destroy(blend);
}

void SceneDrawItemOn(cairo_t* cr, const SceneProjection& projection, const SceneDrawItem& item,
                     const SceneFrame& frame) {
  const Engine::Renderer& r = *item.renderer;
  if (const auto* sprite = dynamic_cast<const Engine::SpriteRenderer*>(&r)) {
    SceneDrawSprite(cr, projection, *sprite, frame);
  } else if (const auto* line = dynamic_cast<const Engine::LineRenderer*>(&r)) {
    SceneDrawLine(cr, projection, *line);
  } else if (const Engine::Mesh* mesh = SceneMeshOf(r)) {
    SceneDrawMesh(cr, projection, r, *mesh);
  }
}

// Draws the frame into a new canvas; null, with the reason, when it cannot.
std::unique_ptr<SnapshotSurface> SceneRender(const Engine::SceneObject& root, const Engine::Camera& camera,
                                         const SceneFrame& frame, std::string* error) {
  if (!SnapshotSizeFits(frame.width, frame.height)) {
    SnapshotFail(error, "the snapshot's size is out of range");
    return nullptr;
  }
  const float size = camera.GetOrthographicSize();
  if (!(size > 0) || !std::isfinite(size)) {
    SnapshotFail(error, "the camera's orthographic size is not positive");
    return nullptr;
  }
  auto canvas = std::make_unique<SnapshotSurface>();
  canvas->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.width, frame.height);
  if (cairo_surface_status(canvas->surface) != CAIRO_STATUS_SUCCESS) {
    SnapshotFail(error, "no memory for the snapshot");
    return nullptr;
  }
  canvas->cr = cairo_create(canvas->surface);
  cairo_t* cr = canvas->cr;

  // The screen, then the camera's viewport, which the picture keeps to.
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
  cairo_paint(cr);
  const Engine::Rect& rect = camera.GetRect();
  const double vx = rect.x * frame.width, vw = rect.width * frame.width;
  const double vy = rect.y * frame.height, vh = rect.height * frame.height;
  cairo_rectangle(cr, vx, frame.height - (vy + vh), vw, vh);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.17, 0.18, 0.2);
  cairo_paint(cr);

  SceneProjection projection;
  projection.centreX = vx + vw / 2;
  projection.centreY = frame.height - (vy + vh / 2);
  projection.pixelsPerUnit = vh / (2.0 * size);
  const Vector3 eye = camera.GetTransform().GetPosition();
  projection.cameraX = eye.x;
  projection.cameraY = eye.y;
  for (const SceneDrawItem& item : SceneDrawOrder(root, camera)) SceneDrawItemOn(cr, projection, item, frame);
  cairo_surface_flush(canvas->surface);
  return canvas;
}

}  // namespace

std::vector<SceneDrawItem> SceneDrawOrder(const Engine::SceneObject& root, const Engine::Camera& camera) {
  const auto mask = static_cast<uint32_t>(camera.GetCullingMask());
  std::vector<SceneDrawItem> items;
  for (const Engine::Handle<Engine::Renderer>& handle : root.GetComponentsInChildren<Engine::Renderer>()) {
    const Engine::Renderer* r = handle.Get();
    if (r == nullptr || !r->IsEnabled()) continue;
    if (((mask >> r->GetSceneObject().GetLayer()) & 1u) == 0) continue;
    if (!SceneHasShape(*r)) continue;
    const float z = r->GetTransform().GetPosition().z;
    items.push_back({r, Engine::SortingLayerRank(r->GetSortingLayerName()), r->GetSortingOrder(),
                     std::isnan(z) ? 0.0f : z, r->GetInstanceID()});
  }
  std::sort(items.begin(), items.end(), SceneDrawsBefore);
  return items;
}

std::optional<SceneImage> DrawScene(const Engine::SceneObject& root, const Engine::Camera& camera,
                                    const SceneFrame& frame, std::string* error) {
  const std::unique_ptr<SnapshotSurface> canvas = SceneRender(root, camera, frame, error);
  if (canvas == nullptr) return std::nullopt;
  SceneImage image;
  image.width = frame.width;
  image.height = frame.height;
  image.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
  const unsigned char* data = cairo_image_surface_get_data(canvas->surface);
  const int stride = cairo_image_surface_get_stride(canvas->surface);
  for (int32_t y = 0; y < frame.height; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * frame.width], data + static_cast<ptrdiff_t>(y) * stride,
                static_cast<size_t>(frame.width) * sizeof(uint32_t));
  return image;
}

bool WriteScenePng(const Engine::SceneObject& root, const Engine::Camera& camera, const SceneFrame& frame,
                   const std::filesystem::path& file, std::string* error) {
  const std::unique_ptr<SnapshotSurface> canvas = SceneRender(root, camera, frame, error);
  if (canvas == nullptr) return false;
  if (cairo_surface_write_to_png(canvas->surface, file.string().c_str()) != CAIRO_STATUS_SUCCESS)
    return SnapshotFail(error, "cannot write " + file.string());
  return true;
}

}  // namespace Platform::Snapshot
