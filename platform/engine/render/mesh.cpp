#include "platform/engine/render/mesh.h"

#include <algorithm>

namespace Platform::Engine {

void Mesh::Clear() {
  mVertices.clear();
  mUV.clear();
  mTriangles.clear();
  mBounds = {};
}

void Mesh::RecalculateBounds() {
  if (mVertices.empty()) {
    mBounds = {};
    return;
  }
  Bounds box{mVertices.front(), mVertices.front()};
  for (const Vector3& v : mVertices) {
    box.min = {std::min(box.min.x, v.x), std::min(box.min.y, v.y), std::min(box.min.z, v.z)};
    box.max = {std::max(box.max.x, v.x), std::max(box.max.y, v.y), std::max(box.max.z, v.z)};
  }
  mBounds = box;
}

void MeshFilter::CloneInto(Component& copy) const {
  static_cast<MeshFilter&>(copy).mMesh = mMesh;
}

}  // namespace Platform::Engine
