#pragma once

// Scene snapshots: what an orthographic camera sees of the objects under
// a root, drawn into a PNG, for people who want to look at a map the
// headless client built. No art exists here, so a sprite is drawn as a
// tile (a quad or a diamond; SceneFrame::tileOf says which and how big)
// in a colour made from its sprite's name times the renderer's colour,
// with a darker notch at its right upper corner that shows its flips
// (none on a tile 400 pixels wide or more: a backdrop) and its sprite's
// name written in it; a skeleton as a figure 1.2 x 2 of its units standing
// on its origin, named after its data; a mesh as its triangles, flat and half transparent, in a colour made
// from the mesh's name; a line as a polyline as wide as the mean of its
// two widths, its colour blending from start to end. A name gives the
// same colour on every run. World-space canvases under the root (bars,
// floating words) are drawn over the renderers (frame_snapshot.h).
//
// What is drawn: the enabled renderers under the root (itself included)
// on objects active in the hierarchy and on a layer in the camera's
// culling mask, that have something to draw (a sprite name, a mesh with
// triangles, a visible skeleton, two points). Draw order: the sorting layer's rank
// (sorting_layers.h), then the sorting order, then depth (the object's
// world z, greater first: farther from the camera), then creation (the
// renderer's instance id). Points pass through the objects' transforms.
//
// The camera counts as orthographic and unrotated, looking along +z from
// its world position: its orthographic size is half the viewport's
// height in world units, and its viewport rect (fractions of the frame)
// is where the picture lands; the frame outside it is darker.
//
// Threading: main thread, while the objects live.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/placement.h"

namespace Platform::Engine {
class Camera;
class Renderer;
class SceneObject;
class SpriteRenderer;
}  // namespace Platform::Engine

namespace Platform::Snapshot {

// A sprite's outline in its object's units, centred on the object.
struct SpriteTile {
  enum class Shape { Quad, Diamond };
  Shape shape = Shape::Quad;
  float width = 1;
  float height = 1;
};

struct SceneFrame {
  int32_t width = 1080;  // the screen, in pixels
  int32_t height = 1920;
  // The tile of a sprite; unset: a 1 × 1 quad for every sprite.
  std::function<SpriteTile(const Engine::SpriteRenderer&)> tileOf;
};

// A renderer the camera sees and the keys it is drawn by.
struct SceneDrawItem {
  const Engine::Renderer* renderer = nullptr;
  int32_t layerRank = 0;
  int32_t order = 0;
  float depth = 0;  // NaN counts as 0
  int32_t creation = 0;
};

// A drawn frame: premultiplied ARGB as cairo keeps it (0xAARRGGBB), rows
// from the top.
struct SceneImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;

  // REQUIRES: 0 <= x < width, 0 <= y < height.
  uint32_t At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The colour a sprite, mesh or skeleton of this name is drawn in (before
// its tint): FNV-1a of the name, the same on every run and build.
Engine::Color SnapshotNameColor(std::string_view name);

// Returns what `camera` sees under `root`, in draw order (see above).
std::vector<SceneDrawItem> SceneDrawOrder(const Engine::SceneObject& root, const Engine::Camera& camera);

// Draws the frame; nothing, with the reason in `error`, when it is not
// drawable (a side of 0 or above 16384, an orthographic size that is not
// positive).
std::optional<SceneImage> DrawScene(const Engine::SceneObject& root, const Engine::Camera& camera,
                                    const SceneFrame& frame, std::string* error = nullptr);

// Draws the frame and writes the PNG. Returns false with the reason in
// `error` when it is not drawable or the file cannot be written.
bool WriteScenePng(const Engine::SceneObject& root, const Engine::Camera& camera, const SceneFrame& frame,
                   const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace Platform::Snapshot
