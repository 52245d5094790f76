/*
 * Does the box arithmetic on minimum and maximum corners, and derives a mesh's bounds from its
 * vertices on request. Setting vertices leaves the old bounds in place until RecalculateBounds
 * runs.
 */
#include "platform/engine/render/mesh.h"

#include <algorithm>

namespace Platform::Engine {

Bounds Bounds::FromCenterSize(const Vector3& center, const Vector3& size) noexcept {
  // Center x 10 with size x 4 gives the range 8 to 12.
  const Vector3 half{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
  return {{center.x - half.x, center.y - half.y, center.z - half.z},
          {center.x + half.x, center.y + half.y, center.z + half.z}};
}

Vector3 Bounds::Center() const noexcept {
  return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f};
}

Vector3 Bounds::Size() const noexcept { return {max.x - min.x, max.y - min.y, max.z - min.z}; }

Vector3 Bounds::Extents() const noexcept {
  const Vector3 size = Size();
  return {size.x * 0.5f, size.y * 0.5f, size.z * 0.5f};
}

// Faces count as inside; a box turned inside out on some axis contains no point.
bool Bounds::Contains(const Vector3& p) const noexcept {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

bool Bounds::Intersects(const Bounds& o) const noexcept {
  return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
         min.z <= o.max.z && max.z >= o.min.z;
}

void Bounds::Encapsulate(const Vector3& p) noexcept {
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

// The name and the recalculation counters survive.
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
  // Starts at the first vertex, not at a zero box, which would pull in the origin: x values 5 and
  // 7 must give 5 to 7, not 0 to 7.
  Bounds box{mVertices.front(), mVertices.front()};
  for (const Vector3& v : mVertices) {
    box.min = {std::min(box.min.x, v.x), std::min(box.min.y, v.y), std::min(box.min.z, v.z)};
    box.max = {std::max(box.max.x, v.x), std::max(box.max.y, v.y), std::max(box.max.z, v.z)};
  }
  mBounds = box;
}

void MeshFilter::CloneInto(Component& copy) const {
  // Copies the pointer only, so both filters show later changes to the mesh.
  static_cast<MeshFilter&>(copy).mMesh = mMesh;
}

}  // namespace Platform::Engine
