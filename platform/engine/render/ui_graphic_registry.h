#pragma once

// GraphicRegistry: what the UI event system knows of a canvas's graphics
// when it casts a pointer.
//
// A canvas's graphics are the live ones (enabled, on an object active in
// the hierarchy) that draw with it (Graphic::GetCanvas), in the order a
// loaded template enables them: depth first in sibling order.
//
// Depth is a graphic's place in its root canvas's draw order (live
// graphics, depth first in sibling order), -1 for one that is not drawn.
// The canvas rebuild that assigns it does not run here, so a host (or a
// test) may pin a graphic's depth; a pinned depth holds until cleared.
// Culling of a graphic's canvas renderer is likewise set by the host
// (off by default).
//
// Facts are kept per runtime (Runtime::Current) and keyed by the
// graphic's instance id; without a runtime nothing is kept.
//
// Threading: main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/engine_object.h"

namespace Platform::Engine {

class Canvas;
class Graphic;

class GraphicRegistry {
 public:
  GraphicRegistry() = delete;

  // Returns the graphics drawing with `canvas` (see the top comment).
  static std::vector<Handle<Graphic>> GetGraphicsForCanvas(const Canvas& canvas);

  // The pinned depth, else the draw-order place; -1 when not drawn.
  static int32_t GetDepth(const Graphic& graphic);
  static void SetDepth(const Graphic& graphic, std::optional<int32_t> depth);

  static bool IsCulled(const Graphic& graphic);
  static void SetCulled(const Graphic& graphic, bool culled);
};

}  // namespace Platform::Engine
