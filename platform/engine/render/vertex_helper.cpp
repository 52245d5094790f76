/*
 * Builds quads as four vertices plus six indices and expands them into a flat triangle list on
 * request.
 */
#include "platform/engine/render/vertex_helper.h"

namespace Platform::Engine {

void VertexHelper::AddUIVertexQuad(const UIVertex& topLeft, const UIVertex& topRight,
                                   const UIVertex& bottomRight, const UIVertex& bottomLeft) {
  // Read before the insert, as it is the new quad's base: with one quad present it is 4 and the
  // indices become 4, 5, 6, 6, 7, 4.
  const int32_t first = currentVertCount();
  mVertices.insert(mVertices.end(), {topLeft, topRight, bottomRight, bottomLeft});
  mIndices.insert(mIndices.end(),
                  {first, first + 1, first + 2, first + 2, first + 3, first});
}

// at() throws std::out_of_range for a bad index; a negative one turns into a huge size_t and is
// caught too.
void VertexHelper::PopulateUIVertex(UIVertex& vertex, int32_t i) const {
  vertex = mVertices.at(static_cast<size_t>(i));
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int32_t i) {
  mVertices.at(static_cast<size_t>(i)) = vertex;
}

bool VertexHelper::TrySetUIVertex(const UIVertex& vertex, int32_t i) {
  if (i < 0 || i >= currentVertCount()) return false;
  mVertices[static_cast<size_t>(i)] = vertex;
  return true;
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(mIndices.size());
  for (const int32_t index : mIndices) stream.push_back(mVertices[static_cast<size_t>(index)]);
}

}  // namespace Platform::Engine
