/*
 * Draws a UI tree with cairo by walking it depth first, each parent before its children, so
 * children lie on top. For every object with a rectangle, WsDraw takes the world rectangle through
 * the SnapshotMap to a pixel box, draws the text, image or outline in it, then recurses through
 * WsChildren. Clips for sliders and scroll views live in cairo's saved state, so they reach an
 * object's descendants and end with it. WriteWidgetPng draws nothing itself: it describes a frame
 * with one UI and hands it to WriteFramePng.
 */
#include "platform/snapshot/widget_snapshot.h"

#include "platform/snapshot/cairo_library.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/render/canvas.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/frame_snapshot.h"
#include "platform/snapshot/snapshot_internal.h"
#include "platform/snapshot/snapshot_text.h"

namespace Platform::Snapshot {

namespace {

using Engine::Color;
using Engine::Rect;
using Engine::RectTransform;
using Engine::SceneObject;

// A pixel box, y down.
struct WsBox {
  double x = 0, y = 0, width = 0, height = 0;
};

// The rectangle in world space (no rotation is drawn).
Rect WsWorldRect(const RectTransform& rect) {
  // Two opposite corners are enough without rotation. Taking the minimum and the absolute
  // difference keeps the sizes positive when a negative scale mirrors the object.
  const Rect local = rect.GetRect();
  const Engine::Vector3 a = rect.TransformPoint({local.x, local.y, 0});
  const Engine::Vector3 b = rect.TransformPoint({local.xMax(), local.yMax(), 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The map may swap which corner is the upper one, so the box is rebuilt from the smaller
// coordinates and again has its origin at the top left.
WsBox WsPixels(const SnapshotMap& map, const Rect& world) {
  double x0, y0, x1, y1;
  map.Point(world.x, world.y, x0, y0);
  map.Point(world.xMax(), world.yMax(), x1, y1);
  return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

void WsPath(cairo_t* cr, const WsBox& box) { Cairo().rectangle(cr, box.x, box.y, box.width, box.height); }

// Pixels per UI unit along the rectangle's height (its own scale
// included: a world-space bar is scaled down from its units).
double WsTextScale(const SnapshotMap& map, const RectTransform& rect, const WsBox& box) {
  // A rectangle 100 units high that covers 50 pixels gives 0.5, so a label of size 14 is drawn 7
  // pixels high. A rectangle without height has no such ratio and takes the map's scale.
  const float h = rect.GetRect().height;
  return h > 0 ? box.height / h : map.Scale();
}

// The group alpha multiplies the label's own: 0.5 in a group at 0.5 is drawn at 0.25. `bold` keeps
// its default, so bold text comes from the markup's tags.
SnapshotTextStyle WsStyle(const Engine::Text& label, float alpha) {
  SnapshotTextStyle style;
  style.color = label.GetColor();
  style.color.a *= alpha;
  style.size = static_cast<float>(label.GetFontSize());
  style.alignment = label.GetAlignment();
  style.wrap = label.GetWrapping();
  style.lineSpacing = label.GetLineSpacing();
  return style;
}

void WsText(cairo_t* cr, const WsBox& box, double scale, const std::string& text, const SnapshotTextStyle& style) {
  DrawSnapshotText(cr, {box.x, box.y, box.width, box.height, scale}, text, style);
}

// An image: its colour, times its sprite's when it names one (with the
// name written in it), cut to its fill amount when filled.
void WsImage(cairo_t* cr, const WsBox& box, const Engine::Graphic& graphic, float alpha) {
  Color c = graphic.GetColor();
  std::string sprite;
  WsBox fill = box;
  // A graphic that is neither kind keeps its plain colour and gets no name. The fill amount
  // narrows the box from its right edge.
  if (const auto* image = dynamic_cast<const Engine::Image*>(&graphic)) {
    sprite = image->GetSprite();
    if (image->GetType() == Engine::Image::Type::Filled) fill.width *= image->GetFillAmount();
  } else if (const auto* raw = dynamic_cast<const Engine::RawImage*>(&graphic)) {
    if (raw->GetTexture() != nullptr) sprite = "render texture";
  }
  if (!sprite.empty()) {
    const Color base = SnapshotNameColor(sprite);
    c = {base.r * c.r, base.g * c.g, base.b * c.b, c.a};
  }
  WsPath(cr, fill);
  Cairo().set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
  Cairo().fill(cr);
  // The name along the bottom, clear of a label the image carries.
  const double strip = std::min(box.height * 0.3, 22.0);
  // The label takes the full box, not the filled part, so the name stays readable on a nearly
  // empty bar. It is drawn with an alpha of its own, which is why a nearly transparent image has
  // to skip it here.
  if (!sprite.empty() && alpha * c.a > 0.2f)
    SnapshotLabel(cr, box.x, box.y + box.height - strip, box.width, strip, sprite, c, 18);
}

// A slider's fill: the part of "Fill Area" or "Fill" up to its value.
bool WsSliderFill(const SceneObject& object, double& fraction) {
  // Only a direct child of the slider counts. A "Fill" inside a "Fill Area" has the area as its
  // parent, so it is not cut a second time by itself; the area's clip already covers it.
  const Engine::Transform* parent = object.GetTransform().GetParent().Get();
  if (parent == nullptr) return false;
  const auto slider = parent->GetSceneObject().GetComponent<Engine::Slider>();
  if (!slider || (object.GetName() != "Fill Area" && object.GetName() != "Fill")) return false;
  const float range = slider->GetMaxValue() - slider->GetMinValue();
  // A value of 4 between 2 and 10 gives 2 / 8 = 0.25. An empty or reversed range shows no fill
  // instead of dividing by zero.
  fraction = range > 0 ? std::clamp((slider->GetValue() - slider->GetMinValue()) / range, 0.0f, 1.0f) : 0.0;
  return true;
}

// Declared ahead because WsChildren and WsDraw call each other.
void WsDraw(cairo_t* cr, const SnapshotMap& map, const SceneObject& object);

// A sprite among the UI's objects (an effect's icon on a canvas): a
// square of one world unit scaled as its object is, around its place, in
// the colour its sprite's name gives (its object's while it has none) and
// labelled with that name.
void WsSprite(cairo_t* cr, const SnapshotMap& map, const Engine::SpriteRenderer& sprite, float alpha) {
  const std::string& name = sprite.GetSprite().empty() ? sprite.GetSceneObject().GetName() : sprite.GetSprite();
  // The world scale is the product of the x scales up the parent chain, made positive for mirrored
  // objects; y scales are not used, as the sprite is drawn square.
  float scale = 1;
  for (Engine::Handle<Engine::Transform> at = sprite.GetTransform().GetParent(); at; at = at->GetParent())
    scale *= std::abs(at->GetLocalScale().x);
  scale *= std::abs(sprite.GetTransform().GetLocalScale().x);
  const Engine::Vector3 centre = sprite.GetTransform().GetPosition();
  double cx = 0, cy = 0;
  map.Point(centre.x, centre.y, cx, cy);
  // A sprite of 0.5 under a parent of 100 is 50 units wide; at 0.4 pixels per unit that is 20
  // pixels, raised here to 24.
  const double side = std::max(24.0, scale * map.Scale());
  const Color base = SnapshotNameColor(name);
  const Color tint = sprite.GetColor();
  const Color fill{base.r * tint.r, base.g * tint.g, base.b * tint.b, tint.a * alpha};
  Cairo().rectangle(cr, cx - side / 2, cy - side / 2, side, side);
  Cairo().set_source_rgba(cr, fill.r, fill.g, fill.b, fill.a);
  Cairo().fill(cr);
  if (fill.a > 0.2f) SnapshotLabel(cr, cx - side / 2, cy - side / 2, side, side, name, fill);
}

// Children are drawn in index order, so a later sibling covers an earlier one.
void WsChildren(cairo_t* cr, const SnapshotMap& map, const SceneObject& object) {
  const Engine::Transform& t = object.GetTransform();
  for (int32_t i = 0; i < t.ChildCount(); ++i) WsDraw(cr, map, t.GetChild(i)->GetSceneObject());
}

void WsDraw(cairo_t* cr, const SnapshotMap& map, const SceneObject& object) {
  // An inactive object ends the walk here, and its whole subtree is left out with it.
  if (!object.ActiveInHierarchy()) return;
  const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform());
  // Without a rectangle there is no box to fill or clip, but descendants may still have one, so
  // the walk goes on.
  if (rect == nullptr) {
    if (const auto sprite = object.GetComponent<Engine::SpriteRenderer>(); sprite && sprite->IsEnabled())
      WsSprite(cr, map, *sprite, Engine::CanvasGroup::EffectiveAlpha(object));
    WsChildren(cr, map, object);
    return;
  }
  const WsBox box = WsPixels(map, WsWorldRect(*rect));
  // Paired with the restore at the end; a return in between would leak this object's clips into
  // its siblings.
  Cairo().save(cr);
  double fraction = 1;
  // The clip is set before anything is drawn, so it cuts the object's own graphic as well as its
  // children.
  if (WsSliderFill(object, fraction)) {
    Cairo().rectangle(cr, box.x, box.y, box.width * fraction, box.height);
    Cairo().clip(cr);
  }
  const float alpha = Engine::CanvasGroup::EffectiveAlpha(object);
  const auto text = object.GetComponent<Engine::Text>();
  const auto graphic = object.GetComponent<Engine::Graphic>();
  // Text is asked for first, so an object with an enabled label is drawn as its string and not as
  // a filled box. A canvas with no graphic gets no outline.
  if (text && text->IsEnabled()) {
    WsText(cr, box, WsTextScale(map, *rect, box), text->GetText(), WsStyle(*text, alpha));
  } else if (graphic && graphic->IsEnabled()) {
    WsImage(cr, box, *graphic, alpha);
  } else if (!object.GetComponent<Engine::Canvas>()) {
    WsPath(cr, box);
    Cairo().set_source_rgba(cr, 0.6, 0.7, 0.8, 0.25 * alpha);
    Cairo().set_line_width(cr, 1);
    Cairo().stroke(cr);
  }
  // What is typed into a field shows in it, dark on its ground.
  if (const auto input = object.GetComponent<Engine::InputField>(); input && !input->GetText().empty()) {
    SnapshotTextStyle shown;
    shown.color = {0.1f, 0.1f, 0.12f, alpha};
    // The size is in UI units: a field 50 units high shows text of size 20, and low fields stay at
    // 10.
    shown.size = static_cast<float>(std::max(10.0, rect->GetRect().height * 0.4));
    shown.alignment = Engine::TextAnchor::MiddleLeft;
    shown.wrap = false;
    // The text is inset by a fifth of the height on both sides: a box of 200 by 50 leaves 180
    // pixels, starting 10 in. A field too narrow for that gets a width of 0, not a negative one.
    const WsBox inner{box.x + box.height * 0.2, box.y, std::max(0.0, box.width - box.height * 0.4), box.height};
    WsText(cr, inner, WsTextScale(map, *rect, box), input->GetText(), shown);
  }
  // A scroll view shows its content through its viewport only.
  if (const auto scroll = object.GetComponent<Engine::ScrollRect>()) {
    // Set after the object's own graphic, so the background is drawn whole and only the children
    // are cut. Cairo intersects clips, so a nested scroll view cannot show more than its outer
    // one. Without a viewport the object's own box serves.
    RectTransform* viewport = const_cast<Engine::ScrollRect&>(*scroll).GetViewport();
    const WsBox clip = viewport != nullptr ? WsPixels(map, WsWorldRect(*viewport)) : box;
    WsPath(cr, clip);
    Cairo().clip(cr);
  }
  WsChildren(cr, map, object);
  Cairo().restore(cr);
}

// A canvas whose object has no rectangle cannot be laid out on the screen, so it counts as a world
// canvas whatever its mode.
bool WsWorldCanvas(const SceneObject& object, const Engine::Canvas& canvas) {
  return canvas.GetRenderMode() == Engine::Canvas::RenderMode::WorldSpace ||
         dynamic_cast<const RectTransform*>(&object.GetTransform()) == nullptr;
}

}  // namespace

void SnapshotDrawUi(cairo_t* cr, const SnapshotMap& map, const SceneObject& object) { WsDraw(cr, map, object); }

// Each branch stops at its first enabled canvas, even one of the kind not asked for, so a nested
// canvas is not reported apart from its parent. A disabled canvas is passed through. Results are
// appended in tree order to what `found` holds, and the pointers are valid while the objects live.
void SnapshotTopCanvases(const SceneObject& object, bool world, std::vector<const SceneObject*>& found) {
  if (const auto canvas = object.GetComponent<Engine::Canvas>(); canvas && canvas->IsEnabled()) {
    if (WsWorldCanvas(object, *canvas) == world) found.push_back(&object);
    return;
  }
  const Engine::Transform& t = object.GetTransform();
  for (int32_t i = 0; i < t.ChildCount(); ++i) SnapshotTopCanvases(t.GetChild(i)->GetSceneObject(), world, found);
}

void SnapshotLabel(cairo_t* cr, double x, double y, double width, double height, const std::string& name,
                   const Color& under, double maxPixels) {
  // The size fits the box and the text: 10 characters in 100 pixels get 16, which at half a size
  // per ASCII character take 80. Counting at least 4 characters keeps very short names from
  // growing too large.
  const auto sized = [&](std::string_view text) {
    return std::min({maxPixels, height * 0.9, width / std::max<size_t>(4, text.size()) * 1.6});
  };
  std::string_view text = name;
  double px = sized(text);
  // A long path reads better as its last part than as a line too small to
  // read: "HomeBuildingAtlas/Building_201" in a small box is "Building_201".
  if (const size_t slash = name.rfind('/'); px < 12 && slash != std::string::npos && slash + 1 < name.size()) {
    // In a box 100 wide and 20 high, the 30 characters of that path would get 5.3 pixels, while
    // its last 12 get 13.3. A name ending in a slash has no last part and stays whole.
    text = std::string_view(name).substr(slash + 1);
    px = sized(text);
  }
  if (px < 7 || text.empty()) return;
  // Brightness weighted as the eye sees it picks the contrast: pure green gives 0.59 and dark
  // text, pure red 0.3 and white text.
  const double light = 0.3 * under.r + 0.59 * under.g + 0.11 * under.b;
  SnapshotTextStyle style;
  style.color = light > 0.5 ? Color{0.05f, 0.05f, 0.08f, 0.75f} : Color{1, 1, 1, 0.85f};
  style.size = static_cast<float>(px);
  style.alignment = Engine::TextAnchor::MiddleCenter;
  style.wrap = false;
  // With a scale of 1, the style's size is in pixels, as computed above.
  DrawSnapshotText(cr, {x, y, width, height, 1}, text, style);
}

bool WriteWidgetPng(const SceneObject& root, const SnapshotFrame& frame, const std::filesystem::path& file,
                    std::string* error) {
  FramePicture picture;
  picture.width = frame.width;
  picture.height = frame.height;
  // The picture keeps a pointer to `root`, which has to live until the write returns.
  picture.uis.push_back({&root, frame.viewport});
  picture.safeArea = frame.safeArea;
  return WriteFramePng(picture, file, error);
}

}  // namespace Platform::Snapshot
