#pragma once

// What the snapshot writers share: the size they draw up to, a cairo
// image surface with its context freed together, the failure answer, the
// colour a name gives, the label drawn in a shape, and the UI drawing that
// both a screen's canvases and a camera's world-space canvases use.

#include "platform/snapshot/cairo_library.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/render/graphic.h"
#include "platform/snapshot/scene_snapshot.h"

namespace Platform::Engine {
class Camera;
class SceneObject;
class SpriteRenderer;
}  // namespace Platform::Engine

namespace Platform::Snapshot {

constexpr int32_t kSnapshotMaxSide = 16384;

struct SnapshotSurface {
  SnapshotSurface() = default;
  SnapshotSurface(const SnapshotSurface&) = delete;
  SnapshotSurface& operator=(const SnapshotSurface&) = delete;
  ~SnapshotSurface() {
    if (cr != nullptr) Cairo().destroy(cr);
    if (surface != nullptr) Cairo().surface_destroy(surface);
  }

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

// True iff both sides are from 1 to kSnapshotMaxSide.
inline bool SnapshotSizeFits(int32_t width, int32_t height) {
  return width >= 1 && height >= 1 && width <= kSnapshotMaxSide && height <= kSnapshotMaxSide;
}

// Puts `reason` in `error` (when given) and returns false.
inline bool SnapshotFail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

// The screen outside every view, and a view's ground.
constexpr double kSnapshotScreenShade = 0.08;
constexpr double kSnapshotViewShade = 0.17;

// From world space to the frame's pixels, axis by axis (no rotation is
// drawn): px = ax * x + bx, py = ay * y + by.
struct SnapshotMap {
  double ax = 1, bx = 0, ay = -1, by = 0;

  void Point(double wx, double wy, double& px, double& py) const {
    px = ax * wx + bx;
    py = ay * wy + by;
  }
  // Pixels per world unit upward, which sizes texts.
  double Scale() const { return std::abs(ay); }
};

// The map a camera draws its world with into a `width` x `height` frame;
// false when the camera's orthographic size is not positive.
bool SnapshotCameraMap(const Engine::Camera& camera, int32_t width, int32_t height, SnapshotMap& map);

// Draws `name` centred in the pixel box, sized to it, dark over light
// fills and light over dark ones; a path too long to read whole by its
// last part; nothing in a box too small to read.
void SnapshotLabel(cairo_t* cr, double x, double y, double width, double height, const std::string& name,
                   const Engine::Color& under, double maxPixels = 28);

// Draws the UI objects under `object` (itself included) through `map`.
void SnapshotDrawUi(cairo_t* cr, const SnapshotMap& map, const Engine::SceneObject& object);

// The canvases under `object` (itself included) with no canvas above them
// up to it; `world`: those drawn in a camera's world (world-space ones and
// those on an object without a rectangle), else the screen's.
void SnapshotTopCanvases(const Engine::SceneObject& object, bool world,
                         std::vector<const Engine::SceneObject*>& found);

// Draws what `camera` sees under `root` (renderers, then world-space
// canvases) through `map`, clipped by the caller to the camera's viewport.
void SnapshotDrawScene(cairo_t* cr, const SnapshotMap& map, const Engine::SceneObject& root,
                       const Engine::Camera& camera,
                       const std::function<SpriteTile(const Engine::SpriteRenderer&)>& tileOf);

// Fills a new ARGB surface of the frame's size; null when it cannot.
bool SnapshotNewSurface(SnapshotSurface& s, int32_t width, int32_t height, std::string* error);

// The surface's pixels as an image.
SceneImage SnapshotImageOf(SnapshotSurface& s);

}  // namespace Platform::Snapshot
