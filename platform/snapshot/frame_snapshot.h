#pragma once

// Frame snapshots: what a screen shows, composed the way the engine draws
// it: each camera's view of its scene in the camera's viewport (renderers
// as scene_snapshot.h draws them, then the world-space canvases under the
// scene root: unit bars, floating words), then each UI root's screen
// canvases on top (widget_snapshot.h). A frame with nothing in it is
// still the screen's ground, never transparent.
//
// Threading: main thread, while the objects live.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"
#include "platform/snapshot/scene_snapshot.h"

namespace Platform::Engine {
class Camera;
class SceneObject;
class SpriteRenderer;
}  // namespace Platform::Engine

namespace Platform::Snapshot {

struct FrameScene {
  const Engine::SceneObject* root = nullptr;
  const Engine::Camera* camera = nullptr;
  // Unset: a 1 x 1 quad for every sprite.
  std::function<SpriteTile(const Engine::SpriteRenderer&)> tileOf;
};

struct FrameUi {
  const Engine::SceneObject* root = nullptr;
  Engine::Rect viewport{0, 0, 1, 1};  // fractions of the screen
};

struct FramePicture {
  int32_t width = 1080;  // the screen, in pixels
  int32_t height = 1920;
  std::vector<FrameScene> scenes;  // drawn first to last
  std::vector<FrameUi> uis;        // over the scenes, first to last
  std::optional<Engine::ScreenRect> safeArea;  // framed when not the whole screen
};

// Draws the frame; nothing, with the reason in `error`, when it is not
// drawable (a side of 0 or above 16384, a camera whose orthographic size
// is not positive, a bundled font missing).
std::optional<SceneImage> DrawFrame(const FramePicture& frame, std::string* error = nullptr);

// Draws the frame and writes the PNG; false with the reason in `error`
// when it is not drawable or the file cannot be written.
bool WriteFramePng(const FramePicture& frame, const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace Platform::Snapshot
