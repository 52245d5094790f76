/*
 * Composes a whole frame on a cairo image surface and hands it out as pixels or as a PNG.
 * DrawFrame and WriteFramePng share FsDraw, which checks the request, makes the surface, and
 * paints the ground, the scenes, the UI and the safe-area outline in that order, each over the
 * last. World and canvas coordinates have y up and pixels have y down, so the maps built here flip
 * the vertical axis. The camera map, name colours and surface helpers also serve the other
 * snapshot sources.
 */
#include "platform/snapshot/frame_snapshot.h"

#include "platform/snapshot/cairo_library.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/snapshot_internal.h"
#include "platform/snapshot/snapshot_text.h"

namespace Platform::Snapshot {

namespace {

using Engine::Rect;

// The pixel box of a viewport given in fractions of the frame (y down).
struct FsViewport {
  // Top-left corner and size in pixels, left unrounded, so an edge may fall between two pixels.
  double x = 0, y = 0, width = 0, height = 0;
};

// Flips the box from y up to y down. For fractions y 0.5 and height 0.5 in a frame 1920 high, h is
// 960 and the top is 1920 - (960 + 960) = 0: the upper half.
FsViewport FsPixels(const Rect& fractions, int32_t width, int32_t height) {
  const double w = fractions.width * width, h = fractions.height * height;
  return {fractions.x * width, height - (fractions.y * height + h), w, h};
}

// A screen canvas laid onto the viewport.
SnapshotMap FsCanvasMap(const Engine::SceneObject& canvas, const FsViewport& view) {
  // The reference cast throws std::bad_cast when the canvas has no RectTransform.
  const auto& rect = dynamic_cast<const Engine::RectTransform&>(canvas.GetTransform());
  const Rect local = rect.GetRect();
  const Engine::Vector3 a = rect.TransformPoint({local.x, local.y, 0});
  const Engine::Vector3 b = rect.TransformPoint({local.xMax(), local.yMax(), 0});
  // Taking the minimum and the absolute size keeps the picture upright even when the canvas is
  // mirrored.
  const double cx = std::min(a.x, b.x), cy = std::min(a.y, b.y);
  const double cw = std::abs(b.x - a.x), ch = std::abs(b.y - a.y);
  SnapshotMap map;
  // Each axis is stretched on its own to fill the viewport. A canvas of 540 x 960 on 1080 x 1920
  // gets factors 2 and -2, and its bottom edge lands on the viewport's bottom. A side of zero
  // falls back to 1 to avoid dividing by zero.
  map.ax = cw != 0 ? view.width / cw : 1.0;
  map.ay = -(ch != 0 ? view.height / ch : 1.0);
  map.bx = view.x - cx * map.ax;
  map.by = view.y + view.height - cy * map.ay;
  return map;
}

// Checks size, fonts and cameras before it makes a surface, so a refused frame allocates no
// picture.
bool FsDraw(const FramePicture& frame, SnapshotSurface& s, std::string* error) {
  if (!SnapshotSizeFits(frame.width, frame.height))
    return SnapshotFail(error, "the snapshot's size is out of range");
  if (!SnapshotFontsReady(error)) return false;
  // Runs parallel to frame.scenes: the loop below takes the map at the scene's own index.
  std::vector<SnapshotMap> cameras;
  for (const FrameScene& scene : frame.scenes) {
    SnapshotMap map;
    if (scene.root == nullptr || scene.camera == nullptr) return SnapshotFail(error, "a view without a camera");
    if (!SnapshotCameraMap(*scene.camera, frame.width, frame.height, map))
      return SnapshotFail(error, "the camera's orthographic size is not positive");
    cameras.push_back(map);
  }
  if (!SnapshotNewSurface(s, frame.width, frame.height, error)) return false;
  cairo_t* cr = s.cr;
  Cairo().set_source_rgb(cr, kSnapshotScreenShade, kSnapshotScreenShade, kSnapshotScreenShade + 0.01);
  Cairo().paint(cr);

  for (size_t i = 0; i < frame.scenes.size(); ++i) {
    const FrameScene& scene = frame.scenes[i];
    const FsViewport view = FsPixels(scene.camera->GetRect(), frame.width, frame.height);
    // The clip holds until the matching restore; without the pair, the next viewport would be cut
    // down to its overlap with this one.
    Cairo().save(cr);
    Cairo().rectangle(cr, view.x, view.y, view.width, view.height);
    Cairo().clip(cr);
    Cairo().set_source_rgb(cr, kSnapshotViewShade, kSnapshotViewShade + 0.01, kSnapshotViewShade + 0.03);
    Cairo().paint(cr);
    SnapshotDrawScene(cr, cameras[i], *scene.root, *scene.camera, scene.tileOf);
    Cairo().restore(cr);
  }

  for (const FrameUi& ui : frame.uis) {
    // A UI entry without a root is skipped, whereas a scene without one fails the frame.
    if (ui.root == nullptr) continue;
    const FsViewport view = FsPixels(ui.viewport, frame.width, frame.height);
    Cairo().save(cr);
    Cairo().rectangle(cr, view.x, view.y, view.width, view.height);
    Cairo().clip(cr);
    // The UI paints a ground of its own only when no scene did; otherwise it would cover the
    // scenes.
    if (frame.scenes.empty()) {
      Cairo().set_source_rgb(cr, kSnapshotViewShade, kSnapshotViewShade + 0.01, kSnapshotViewShade + 0.03);
      Cairo().paint(cr);
    }
    std::vector<const Engine::SceneObject*> canvases;
    SnapshotTopCanvases(*ui.root, false, canvases);
    for (const Engine::SceneObject* canvas : canvases) SnapshotDrawUi(cr, FsCanvasMap(*canvas, view), *canvas);
    Cairo().restore(cr);
  }

  if (frame.safeArea) {
    const Engine::ScreenRect& a = *frame.safeArea;
    // The area has y up, so its top is flipped here. For y 60 and height 1800 in 1920, the outline
    // runs from 60.5 to 1859.5. The dash pattern is left set, as nothing is drawn after it.
    if (a.x > 0 || a.y > 0 || a.width < frame.width || a.height < frame.height) {
      Cairo().rectangle(cr, a.x + 0.5, frame.height - (a.y + a.height) + 0.5, a.width - 1, a.height - 1);
      const double dash[] = {8, 6};
      Cairo().set_dash(cr, dash, 2, 0);
      Cairo().set_line_width(cr, 2);
      Cairo().set_source_rgba(cr, 1, 0.3, 0.3, 0.9);
      Cairo().stroke(cr);
    }
  }
  // cairo wants a flush before its pixels are read directly, as SnapshotImageOf does.
  Cairo().surface_flush(s.surface);
  return true;
}

}  // namespace

bool SnapshotCameraMap(const Engine::Camera& camera, int32_t width, int32_t height, SnapshotMap& map) {
  const float size = camera.GetOrthographicSize();
  // The negated test also refuses NaN, for which every comparison is false. The map is left
  // untouched on failure.
  if (!(size > 0) || !std::isfinite(size)) return false;
  const FsViewport view = FsPixels(camera.GetRect(), width, height);
  // The orthographic size is half the visible height: size 5 in a view 1920 high gives 192 pixels
  // a unit. The same factor serves both axes, so the viewport's shape decides the visible width.
  // Only the camera's position is used, not its rotation.
  const double ppu = view.height / (2.0 * size);
  const Engine::Vector3 eye = camera.GetTransform().GetPosition();
  map.ax = ppu;
  map.bx = view.x + view.width / 2 - eye.x * ppu;
  map.ay = -ppu;
  map.by = view.y + view.height / 2 + eye.y * ppu;
  return true;
}

// Hashes the name with wrapping 32-bit FNV-1a, so a name gets the same colour in each run. The
// cast to uint8_t keeps bytes above 127 from being sign-extended. A byte of 0 gives 0.3 and 255
// gives 0.9, so no channel reaches black or full brightness.
Engine::Color SnapshotNameColor(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  const auto channel = [h](int shift) { return 0.3f + 0.6f * static_cast<float>((h >> shift) & 0xffu) / 255.0f; };
  return {channel(16), channel(8), channel(0), 1};
}

bool SnapshotNewSurface(SnapshotSurface& s, int32_t width, int32_t height, std::string* error) {
  s.surface = Cairo().image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // cairo reports a failed creation through the surface's status, not through a null pointer.
  if (Cairo().surface_status(s.surface) != CAIRO_STATUS_SUCCESS)
    return SnapshotFail(error, "no memory for the snapshot");
  s.cr = Cairo().create(s.surface);
  return true;
}

SceneImage SnapshotImageOf(SnapshotSurface& s) {
  SceneImage image;
  image.width = Cairo().image_surface_get_width(s.surface);
  image.height = Cairo().image_surface_get_height(s.surface);
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  const unsigned char* data = Cairo().image_surface_get_data(s.surface);
  const int stride = Cairo().image_surface_get_stride(s.surface);
  // Copies row by row because cairo's stride may be wider than the row, while the image is packed.
  // The values stay as cairo keeps them: 32-bit ARGB in native byte order, colour premultiplied by
  // alpha.
  for (int32_t y = 0; y < image.height; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y) * image.width], data + static_cast<ptrdiff_t>(y) * stride,
                static_cast<size_t>(image.width) * sizeof(uint32_t));
  return image;
}

std::optional<SceneImage> DrawFrame(const FramePicture& frame, std::string* error) {
  SnapshotSurface s;
  if (!FsDraw(frame, s, error)) return std::nullopt;
  return SnapshotImageOf(s);
}

bool WriteFramePng(const FramePicture& frame, const std::filesystem::path& file, std::string* error) {
  SnapshotSurface s;
  if (!FsDraw(frame, s, error)) return false;
  if (Cairo().surface_write_to_png(s.surface, file.string().c_str()) != CAIRO_STATUS_SUCCESS)
    return SnapshotFail(error, "cannot write " + file.string());
  return true;
}

}  // namespace Platform::Snapshot
