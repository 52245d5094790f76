/*
 * Draws one scene as a camera sees it, with plain labelled shapes standing in for the real art.
 * SceneDrawOrder collects and sorts the renderers the camera shows, SceneDrawItemOn picks the
 * drawing for each kind, and SnapshotDrawScene then lays the world canvases on top. Shapes get
 * their colour from a name, so the same name looks the same everywhere. The drawing functions
 * build a path in pixels through the given map and then fill or stroke it, which also empties the
 * path for the next shape. DrawScene and WriteScenePng wrap a single scene as a frame and leave
 * checks and surface to the frame code.
 */
#include "platform/snapshot/scene_snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/sorting_layers.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/snapshot/frame_snapshot.h"
#include "platform/snapshot/snapshot_internal.h"

namespace Platform::Snapshot {

namespace {

using Engine::Color;
using Engine::Vector3;

// Lets what lies under a mesh show through.
constexpr double kSceneMeshAlpha = 0.5;
constexpr double kSceneNotchSize = 0.3;   // of the tile's edges
// A factor on the fill's colour: the notch is the same hue at 55 percent brightness.
constexpr double kSceneNotchShade = 0.55;
// Compared with the width of the shape's pixel box, not with its size in world units.
constexpr double kSceneNotchMaxPixels = 400;

// The pixel box a shape covers.
struct SceneBounds {
  // Starts inside out, so the first point added sets both corners.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void Add(double x, double y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  // True with no points, and also for a box with no width or no height, such as a tile seen
  // edge-on; such shapes get no label.
  bool Empty() const { return !(x1 > x0 && y1 > y0); }
};

// The shade scales the colour and leaves alpha alone. cairo clamps components to 0..1, so a bright
// tint cannot overflow.
void SceneSource(cairo_t* cr, const Color& c, double shade = 1) {
  Cairo().set_source_rgba(cr, c.r * shade, c.g * shade, c.b * shade, c.a);
}

// Null for another kind of renderer, for a missing filter or mesh, and for fewer than three
// indices, which cannot make a triangle. The pointer is borrowed from the scene's objects.
const Engine::Mesh* SceneMeshOf(const Engine::Renderer& renderer) {
  if (dynamic_cast<const Engine::MeshRenderer*>(&renderer) == nullptr) return nullptr;
  const auto filter = renderer.GetSceneObject().GetComponent<Engine::MeshFilter>();
  const Engine::Mesh* mesh = filter ? filter->GetMesh().get() : nullptr;
  return mesh != nullptr && mesh->GetTriangles().size() >= 3 ? mesh : nullptr;
}

// A skeleton's renderer: drawn as a figure, its pose having no triangles.
const Platform::Skeleton::SkeletonAnimation* SceneSkeletonOf(const Engine::Renderer& renderer) {
  // A hidden or destroyed skeleton gives null too; its renderer is then judged like a plain mesh.
  if (dynamic_cast<const Engine::MeshRenderer*>(&renderer) == nullptr) return nullptr;
  const auto skeleton = renderer.GetSceneObject().GetComponent<Platform::Skeleton::SkeletonAnimation>();
  return skeleton && skeleton->IsVisible() && !skeleton->IsSkeletonDestroyed() ? skeleton.Get() : nullptr;
}

// Tests the kinds in the same order as SceneDrawItemOn, and the two must stay in step: a kind
// known only here would be sorted but not drawn, and one known only there would not reach it.
bool SceneHasShape(const Engine::Renderer& renderer) {
  if (SceneSkeletonOf(renderer) != nullptr) return true;
  if (const auto* sprite = dynamic_cast<const Engine::SpriteRenderer*>(&renderer))
    return !sprite->GetSprite().empty();
  if (const auto* line = dynamic_cast<const Engine::LineRenderer*>(&renderer)) return line->PositionCount() >= 2;
  return SceneMeshOf(renderer) != nullptr;
}

// Layer rank first, then sorting order, then depth with the larger z first: at equal layer and
// order, z 5 is drawn before z 1 and ends up beneath it. The creation number settles ties, since
// std::sort does not keep the order of equal items.
bool SceneDrawsBefore(const SceneDrawItem& a, const SceneDrawItem& b) {
  if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
  if (a.order != b.order) return a.order < b.order;
  if (a.depth != b.depth) return a.depth > b.depth;
  return a.creation < b.creation;
}

// Adds the closed outline of local points, flipped, through `transform`.
void ScenePolygon(cairo_t* cr, const SnapshotMap& projection, const Engine::Transform& transform,
                  std::initializer_list<Engine::Vector2> points, float flipX, float flipY,
                  SceneBounds* bounds = nullptr) {
  // Only adds to the path; the caller fills it. Flips apply to the local points before the
  // transform, so a shape mirrors about its own origin and not about the world's.
  bool first = true;
  for (const Engine::Vector2& p : points) {
    double px, py;
    const Vector3 w = transform.TransformPoint({p.x * flipX, p.y * flipY, 0});
    projection.Point(w.x, w.y, px, py);
    if (bounds != nullptr) bounds->Add(px, py);
    if (first) {
      Cairo().move_to(cr, px, py);
      first = false;
    } else {
      Cairo().line_to(cr, px, py);
    }
  }
  Cairo().close_path(cr);
}

void SceneDrawSprite(cairo_t* cr, const SnapshotMap& projection, const Engine::SpriteRenderer& sprite,
                     const SceneFrame& frame) {
  // Without a callback the default tile is used. The tile is centred on the transform's origin,
  // hence the halves.
  const SpriteTile tile = frame.tileOf ? frame.tileOf(sprite) : SpriteTile{};
  const float hw = tile.width / 2;
  const float hh = tile.height / 2;
  const float fx = sprite.GetFlipX() ? -1.0f : 1.0f;
  const float fy = sprite.GetFlipY() ? -1.0f : 1.0f;
  const Engine::Transform& t = sprite.GetTransform();
  const Color tint = sprite.GetColor();
  const Color base = SnapshotNameColor(sprite.GetSprite());
  // The tint multiplies the name's colour, so a white tint keeps it unchanged; transparency comes
  // from the tint alone.
  const Color fill{base.r * tint.r, base.g * tint.g, base.b * tint.b, tint.a};

  // The notch sits at `v`, reaching toward `a` and `b`.
  Engine::Vector2 v, a, b;
  SceneBounds bounds;
  if (tile.shape == SpriteTile::Shape::Diamond) {
    ScenePolygon(cr, projection, t, {{hw, 0}, {0, hh}, {-hw, 0}, {0, -hh}}, fx, fy, &bounds);
    v = {hw, 0};
    a = {0, hh};
    // Reaches toward the centre and not the lower corner, so the notch lies wholly in the upper
    // half. A diamond looks the same mirrored, and only this lopsided notch shows a vertical flip.
    b = {0, 0};
  } else {
    ScenePolygon(cr, projection, t, {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}}, fx, fy, &bounds);
    v = {hw, hh};
    a = {-hw, hh};
    b = {hw, -hh};
  }
  SceneSource(cr, fill);
  Cairo().fill(cr);
  // Goes 30 percent of the way from the notch's corner. On a 1 x 1 rectangle the corner is (0.5,
  // 0.5) and the other two points are (0.2, 0.5) and (0.5, 0.2).
  const auto toward = [&v](const Engine::Vector2& to) {
    return Engine::Vector2{static_cast<float>(v.x + (to.x - v.x) * kSceneNotchSize),
                           static_cast<float>(v.y + (to.y - v.y) * kSceneNotchSize)};
  };
  // The notch shows flips on tiles; a backdrop wider than that has none.
  if (bounds.x1 - bounds.x0 < kSceneNotchMaxPixels) {
    ScenePolygon(cr, projection, t, {v, toward(a), toward(b)}, fx, fy);
    SceneSource(cr, fill, kSceneNotchShade);
    Cairo().fill(cr);
  }
  // Nearly invisible sprites get no label, which would otherwise stand out more than the tile.
  if (!bounds.Empty() && fill.a > 0.2f) {
    // A diamond's label keeps to its middle half.
    const double inset = tile.shape == SpriteTile::Shape::Diamond ? 0.25 : 0.05;
    const double w = bounds.x1 - bounds.x0, h = bounds.y1 - bounds.y0;
    // The inset is taken off both sides: a rectangle of 200 x 100 pixels leaves 180 x 90 for the
    // text, and a diamond of that size leaves 100 x 50.
    SnapshotLabel(cr, bounds.x0 + w * inset, bounds.y0 + h * inset, w * (1 - 2 * inset), h * (1 - 2 * inset),
                  sprite.GetSprite(), fill);
  }
}

void SceneDrawMesh(cairo_t* cr, const SnapshotMap& projection, const Engine::Renderer& renderer,
                   const Engine::Mesh& mesh) {
  const Engine::Transform& t = renderer.GetTransform();
  const std::vector<Vector3>& vertices = mesh.GetVertices();
  const std::vector<int32_t>& triangles = mesh.GetTriangles();
  SceneBounds bounds;
  // Written as i + 2 so that the unsigned arithmetic cannot wrap for a short list. Leftover
  // indices are ignored: seven indices give two triangles.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int32_t corners[] = {triangles[i], triangles[i + 1], triangles[i + 2]};
    // A triangle with an index outside the vertices is dropped whole, before anything joins the
    // path or the bounds. The sign is tested before the cast, which would turn -1 into a huge
    // number.
    if (std::any_of(std::begin(corners), std::end(corners),
                    [&vertices](int32_t k) { return k < 0 || static_cast<size_t>(k) >= vertices.size(); }))
      continue;
    for (int n = 0; n < 3; ++n) {
      double px, py;
      const Vector3 w = t.TransformPoint(vertices[static_cast<size_t>(corners[n])]);
      projection.Point(w.x, w.y, px, py);
      bounds.Add(px, py);
      if (n == 0) {
        Cairo().move_to(cr, px, py);
      } else {
        Cairo().line_to(cr, px, py);
      }
    }
    Cairo().close_path(cr);
  }
  Color c = SnapshotNameColor(mesh.GetName());
  c.a = static_cast<float>(kSceneMeshAlpha);
  SceneSource(cr, c);
  Cairo().fill(cr);  // one fill: shared edges leave no seams
  // When each triangle was dropped the bounds are still empty, and the label is left out with the
  // shape.
  if (!bounds.Empty())
    SnapshotLabel(cr, bounds.x0, bounds.y0, bounds.x1 - bounds.x0, bounds.y1 - bounds.y0, mesh.GetName(), c);
}

void SceneDrawLine(cairo_t* cr, const SnapshotMap& projection, const Engine::LineRenderer& line) {
  // Positions go straight to the projection as world points; unlike sprites and meshes, they do
  // not pass through the object's transform.
  const std::vector<Vector3>& points = line.GetPositions();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    double px, py;
    projection.Point(points[i].x, points[i].y, px, py);
    if (i == 0) {
      Cairo().move_to(cr, px, py);
      x0 = px;
      y0 = py;
    } else {
      Cairo().line_to(cr, px, py);
    }
    x1 = px;
    y1 = py;
  }
  if (line.GetLoop()) Cairo().close_path(cr);
  // One width serves the whole line: ends of 0.1 and 0.3 at 192 pixels a unit give 0.2 * 192 =
  // 38.4. The floor of one pixel below keeps thin lines visible.
  const double width = (line.GetStartWidth() + line.GetEndWidth()) / 2 * projection.Scale();
  Cairo().set_line_width(cr, std::max(1.0, width));
  Cairo().set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Cairo().set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const Color& from = line.GetStartColor();
  const Color& to = line.GetEndColor();
  // When the first and last points fall on the same pixel position, as in a ring that repeats its
  // start, a gradient between them would have no direction, so the start colour is used alone.
  if (x0 == x1 && y0 == y1) {
    SceneSource(cr, from);
    Cairo().stroke(cr);
    return;
  }
  // The blend runs along the straight line between the two end points, not along the path, so a
  // bend is coloured by where it lies between them.
  cairo_pattern_t* blend = Cairo().pattern_create_linear(x0, y0, x1, y1);
  Cairo().pattern_add_color_stop_rgba(blend, 0, from.r, from.g, from.b, from.a);
  Cairo().pattern_add_color_stop_rgba(blend, 1, to.r, to.g, to.b, to.a);
  Cairo().set_source(cr, blend);
  Cairo().stroke(cr);
  // The context holds its own reference to the pattern; this releases the one from its creation,
  // which would otherwise leak.
  Cairo().pattern_destroy(blend);
}

// A figure standing on the skeleton's origin, 1.2 x 2 of its units, in
// the colour of its data's name, labelled across its head with its
// object's name (the unit's, as a tree lists it; else the data's). The
// label may be wider than the figure: a small unit's name still reads.
void SceneDrawSkeleton(cairo_t* cr, const SnapshotMap& projection, const Engine::Renderer& renderer,
                       const Platform::Skeleton::SkeletonAnimation& skeleton) {
  const Engine::Transform& t = renderer.GetTransform();
  const auto& data = skeleton.GetSkeletonDataAsset();
  const std::string& objectName = renderer.GetSceneObject().GetName();
  // Chooses the colour: objects sharing named data look alike, whatever they are called. Without a
  // named data asset the object's name is used.
  const std::string dataName = data != nullptr && !data->GetName().empty() ? data->GetName() : objectName;
  SceneBounds bounds;
  // The base lies at local y 0, so the figure stands on its origin where a sprite tile would be
  // centred on it.
  ScenePolygon(cr, projection, t, {{0.6f, 2}, {-0.6f, 2}, {-0.6f, 0}, {0.6f, 0}}, 1, 1, &bounds);
  Color c = SnapshotNameColor(dataName);
  c.a = 0.9f;
  SceneSource(cr, c);
  Cairo().fill(cr);
  if (bounds.Empty()) return;
  const double w = bounds.x1 - bounds.x0, h = bounds.y1 - bounds.y0;
  // Starts 0.75 widths to the left and spans 2.5, which keeps it centred: a figure 40 wide at x
  // 100 is labelled from 70 to 170, around its middle at 120.
  SnapshotLabel(cr, bounds.x0 - w * 0.75, bounds.y0, w * 2.5, h / 3, objectName.empty() ? dataName : objectName, c);
}

void SceneDrawItemOn(cairo_t* cr, const SnapshotMap& projection, const SceneDrawItem& item,
                     const SceneFrame& frame) {
  const Engine::Renderer& r = *item.renderer;
  // Comes first because a skeleton also sits behind a MeshRenderer and would otherwise be looked
  // up as a mesh.
  if (const auto* skeleton = SceneSkeletonOf(r)) {
    SceneDrawSkeleton(cr, projection, r, *skeleton);
    return;
  }
  if (const auto* sprite = dynamic_cast<const Engine::SpriteRenderer*>(&r)) {
    SceneDrawSprite(cr, projection, *sprite, frame);
  } else if (const auto* line = dynamic_cast<const Engine::LineRenderer*>(&r)) {
    SceneDrawLine(cr, projection, *line);
  } else if (const Engine::Mesh* mesh = SceneMeshOf(r)) {
    SceneDrawMesh(cr, projection, r, *mesh);
  }
}

}  // namespace

// The items point at the scene's renderers and own nothing, so use them while the scene lives.
std::vector<SceneDrawItem> SceneDrawOrder(const Engine::SceneObject& root, const Engine::Camera& camera) {
  const auto mask = static_cast<uint32_t>(camera.GetCullingMask());
  std::vector<SceneDrawItem> items;
  for (const Engine::Handle<Engine::Renderer>& handle : root.GetComponentsInChildren<Engine::Renderer>()) {
    const Engine::Renderer* r = handle.Get();
    if (r == nullptr || !r->IsEnabled()) continue;
    // Bit n of the mask stands for layer n: a renderer on layer 5 is kept only when the bit worth
    // 32 is set.
    if (((mask >> r->GetSceneObject().GetLayer()) & 1u) == 0) continue;
    if (!SceneHasShape(*r)) continue;
    const float z = r->GetTransform().GetPosition().z;
    // A NaN depth becomes 0, because NaN compares false both ways and would break the consistent
    // ordering std::sort requires.
    items.push_back({r, Engine::SortingLayerRank(r->GetSortingLayerName()), r->GetSortingOrder(),
                     std::isnan(z) ? 0.0f : z, r->GetInstanceID()});
  }
  std::sort(items.begin(), items.end(), SceneDrawsBefore);
  return items;
}

void SnapshotDrawScene(cairo_t* cr, const SnapshotMap& map, const Engine::SceneObject& root,
                       const Engine::Camera& camera,
                       const std::function<SpriteTile(const Engine::SpriteRenderer&)>& tileOf) {
  // Only carries the tile callback to the sprite drawing; its size is not used here, as the map
  // already holds the scale.
  SceneFrame frame;
  frame.tileOf = tileOf;
  for (const SceneDrawItem& item : SceneDrawOrder(root, camera)) SceneDrawItemOn(cr, map, item, frame);
  // The world's canvases (bars over units, floating words) over its
  // renderers, on the camera's layers.
  const auto mask = static_cast<uint32_t>(camera.GetCullingMask());
  std::vector<const Engine::SceneObject*> canvases;
  // True asks for the world canvases; FsDraw passes false for the screen canvases of the UI roots,
  // so a canvas kind is drawn by one side only.
  SnapshotTopCanvases(root, true, canvases);
  for (const Engine::SceneObject* canvas : canvases)
    if (((mask >> canvas->GetLayer()) & 1u) != 0) SnapshotDrawUi(cr, map, *canvas);
}

std::optional<SceneImage> DrawScene(const Engine::SceneObject& root, const Engine::Camera& camera,
                                    const SceneFrame& frame, std::string* error) {
  FramePicture picture;
  picture.width = frame.width;
  picture.height = frame.height;
  // The frame borrows the root and camera by address, only for this call. With no UI and no safe
  // area added, the result is the scene alone, under the same checks as a full frame.
  picture.scenes.push_back({&root, &camera, frame.tileOf});
  return DrawFrame(picture, error);
}

// Builds the same one-scene frame as DrawScene, so the file shows what the in-memory image would.
bool WriteScenePng(const Engine::SceneObject& root, const Engine::Camera& camera, const SceneFrame& frame,
                   const std::filesystem::path& file, std::string* error) {
  FramePicture picture;
  picture.width = frame.width;
  picture.height = frame.height;
  picture.scenes.push_back({&root, &camera, frame.tileOf});
  return WriteFramePng(picture, file, error);
}

}  // namespace Platform::Snapshot
