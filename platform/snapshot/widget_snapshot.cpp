#include "platform/snapshot/widget_snapshot.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/snapshot_internal.h"

namespace Platform::Snapshot {

namespace {

using Engine::Rect;
using Engine::RectTransform;
using Engine::SceneObject;

// From a top canvas's world space to the frame's pixels (y down).
struct SnapshotMapping {
  Rect canvas;    // the canvas's world rectangle
  Rect viewport;  // where it lands, in pixels from the lower left
  int32_t height = 0;

  void Point(float wx, float wy, double& px, double& py) const {
    const float sx = canvas.width != 0 ? viewport.width / canvas.width : 1.0f;
    const float sy = canvas.height != 0 ? viewport.height / canvas.height : 1.0f;
    px = viewport.x + (wx - canvas.x) * sx;
    py = height - (viewport.y + (wy - canvas.y) * sy);
  }
  double Scale() const { return canvas.height != 0 ? viewport.height / canvas.height : 1.0; }
};

// The rectangle in world space (no rotation is drawn).
Rect SnapshotWorldRect(const RectTransform& rect) {
  const Rect local = rect.GetRect();
  const Engine::Vector3 a = rect.TransformPoint({local.x, local.y, 0});
  const Engine::Vector3 b = rect.TransformPoint({local.xMax(), local.yMax(), 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void SnapshotBox(cairo_t* cr, const SnapshotMapping& map, const Rect& world) {
  double x0, y0, x1, y1;
  map.Point(world.x, world.y, x0, y0);
  map.Point(world.xMax(), world.yMax(), x1, y1);
  cairo_rectangle(cr, std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

void SnapshotText(cairo_t* cr, const SnapshotMapping& map, const Rect& world, const Engine::Text& text,
                  float alpha) {
  if (text.GetText().empty()) return;
  const Engine::Color& c = text.GetColor();
  cairo_save(cr);
  SnapshotBox(cr, map, world);
  cairo_clip(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, std::max(1.0, text.GetFontSize() * map.Scale()));
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.GetText().c_str(), &extents);
  double cx, cy;
  map.Point(world.center().x, world.center().y, cx, cy);
  cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, cy - extents.height / 2 - extents.y_bearing);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
  cairo_show_text(cr, text.GetText().c_str());
  cairo_restore(cr);
}

void SnapshotDraw(cairo_t* cr, const SnapshotMapping& map, const SceneObject& object) {
  if (!object.ActiveInHierarchy()) return;
  if (const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform())) {
    const Rect world = SnapshotWorldRect(*rect);
    const float alpha = Engine::CanvasGroup::EffectiveAlpha(object);
    const auto text = object.GetComponent<Engine::Text>();
    const auto graphic = object.GetComponent<Engine::Graphic>();
    if (text && text->IsEnabled()) {
      SnapshotText(cr, map, world, *text, alpha);
    } else if (graphic && graphic->IsEnabled()) {
      const Engine::Color& c = graphic->GetColor();
      SnapshotBox(cr, map, world);
      cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
      cairo_fill(cr);
    } else if (!object.GetComponent<Engine::Canvas>()) {
      SnapshotBox(cr, map, world);
      cairo_set_source_rgba(cr, 0.6, 0.7, 0.8, 0.35 * alpha);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  }
  const Engine::Transform& t = object.GetTransform();
  for (int32_t i = 0; i < t.ChildCount(); ++i) SnapshotDraw(cr, map, t.GetChild(i)->GetSceneObject());
}

// The canvases under `object` that have no canvas above them (up to the
// root), each with what lies under it.
void SnapshotTopCanvases(const SceneObject& object, std::vector<const SceneObject*>& found) {
  if (object.GetComponent<Engine::Canvas>() && dynamic_cast<const RectTransform*>(&object.GetTransform())) {
    found.push_back(&object);
    return;
  }
  const Engine::Transform& t = object.GetTransform();
  for (int32_t i = 0; i < t.ChildCount(); ++i) SnapshotTopCanvases(t.GetChild(i)->GetSceneObject(), found);
}

}  // namespace

bool WriteWidgetPng(const SceneObject& root, const SnapshotFrame& frame, const std::filesystem::path& file,
                    std::string* error) {
  if (!SnapshotSizeFits(frame.width, frame.height))
    return SnapshotFail(error, "the snapshot's size is out of range");
  SnapshotSurface s;
  s.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, frame.width, frame.height);
  if (cairo_surface_status(s.surface) != CAIRO_STATUS_SUCCESS) return SnapshotFail(error, "no memory for the snapshot");
  s.cr = cairo_create(s.surface);
  cairo_t* cr = s.cr;

  // The screen, then the viewport the UI draws in.
  cairo_set_source_rgb(cr, 0.08, 0.08, 0.09);
  cairo_paint(cr);
  const Rect viewport{frame.viewport.x * frame.width, frame.viewport.y * frame.height,
                      frame.viewport.width * frame.width, frame.viewport.height * frame.height};
  cairo_rectangle(cr, viewport.x, frame.height - viewport.yMax(), viewport.width, viewport.height);
  cairo_set_source_rgb(cr, 0.17, 0.18, 0.2);
  cairo_fill(cr);

  std::vector<const SceneObject*> canvases;
  SnapshotTopCanvases(root, canvases);
  for (const SceneObject* canvas : canvases) {
    SnapshotMapping map;
    map.canvas = SnapshotWorldRect(dynamic_cast<const RectTransform&>(canvas->GetTransform()));
    map.viewport = viewport;
    map.height = frame.height;
    cairo_save(cr);
    cairo_rectangle(cr, viewport.x, frame.height - viewport.yMax(), viewport.width, viewport.height);
    cairo_clip(cr);
    SnapshotDraw(cr, map, *canvas);
    cairo_restore(cr);
  }

  if (frame.safeArea) {
    const Engine::ScreenRect& a = *frame.safeArea;
    if (a.x > 0 || a.y > 0 || a.width < frame.width || a.height < frame.height) {
      cairo_rectangle(cr, a.x + 0.5, frame.height - (a.y + a.height) + 0.5, a.width - 1, a.height - 1);
      const double dash[] = {8, 6};
      cairo_set_dash(cr, dash, 2, 0);
      cairo_set_line_width(cr, 2);
      cairo_set_source_rgba(cr, 1, 0.3, 0.3, 0.9);
      cairo_stroke(cr);
    }
  }

  cairo_surface_flush(s.surface);
  if (cairo_surface_write_to_png(s.surface, file.string().c_str()) != CAIRO_STATUS_SUCCESS)
    return SnapshotFail(error, "cannot write " + file.string());
  return true;
}

}  // namespace Platform::Snapshot
