#pragma once

// VertexHelper: the mesh a label fills in its populate step, as quads of
// four vertices (top-left, top-right, bottom-right, bottom-left) and the
// triangles over them. GetUIVertexStream hands out the triangle list,
// six vertices a quad: (0, 1, 2) then (2, 3, 0).
//
// Threading: main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/render/text.h"

namespace Platform::Engine {

class VertexHelper {
 public:
  void Clear() noexcept {
    mVertices.clear();
    mIndices.clear();
  }
  int32_t currentVertCount() const noexcept { return static_cast<int32_t>(mVertices.size()); }
  int32_t currentIndexCount() const noexcept { return static_cast<int32_t>(mIndices.size()); }

  // Appends the four corners in the order above and their two triangles.
  void AddUIVertexQuad(const UIVertex& topLeft, const UIVertex& topRight,
                       const UIVertex& bottomRight, const UIVertex& bottomLeft);
  // REQUIRES: 0 <= i < currentVertCount().
  void PopulateUIVertex(UIVertex& vertex, int32_t i) const;
  void SetUIVertex(const UIVertex& vertex, int32_t i);
  // Out-of-range indexes are ignored, false returned.
  bool TrySetUIVertex(const UIVertex& vertex, int32_t i);

  // `stream` is replaced by the triangle list.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;
  const std::vector<UIVertex>& Vertices() const noexcept { return mVertices; }

 private:
  std::vector<UIVertex> mVertices;
  std::vector<int32_t> mIndices;
};

}  // namespace Platform::Engine
