#pragma once

// Widget snapshots: a UI tree drawn into a PNG file, for people who want
// to see a layout the headless client made. No art exists here, so a
// snapshot shows boxes: each image is a fill of its colour (times its
// sprite's name colour, the name written along its bottom) times the alpha
// it is drawn with (its canvas groups included), cut to its fill amount
// when filled; a slider's "Fill Area" or "Fill" shows up to its value; a
// scroll view shows its content through its viewport only; each text
// label its string laid out in its box (snapshot_text.h), and a field
// what is typed in it; a UI object with neither has a faint outline.
// Objects inactive in the hierarchy and disabled graphics are left out.
// The UI's top canvases are laid onto the frame's viewport; the screen
// outside it (a tablet's side bars) is darker, and the safe area, when
// it is not the whole screen, is framed.
//
// Threading: main thread, while the objects live.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/rect_transform.h"
#include "platform/engine/screen.h"

namespace Platform::Engine {
class SceneObject;
}

namespace Platform::Snapshot {

struct SnapshotFrame {
  int32_t width = 1080;  // the screen, in pixels
  int32_t height = 1920;
  Engine::Rect viewport{0, 0, 1, 1};  // fractions of the screen
  std::optional<Engine::ScreenRect> safeArea;  // pixels, lower left origin
};

// Draws the UI objects under `root` (itself included) and writes the PNG.
// Returns false with the reason in `error` when the frame is not drawable
// (a side of 0 or above 16384) or the file cannot be written.
bool WriteWidgetPng(const Engine::SceneObject& root, const SnapshotFrame& frame,
                    const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace Platform::Snapshot
