#pragma once

// Mesh: geometry built in code (vertices, texture coordinates, triangles)
// and MeshFilter, the component that gives one to the object's
// MeshRenderer. Only the state is kept.
//
// Triangles are vertex indices, three a triangle, as set; nothing checks
// them against the vertices (the scene snapshot skips a triangle that
// points past them). RecalculateBounds makes the bounds the box around
// the vertices (zero without any); bounds are never updated on their
// own. Normals and tangents are not computed, since nothing here shades:
// their recalculations are only counted.
//
// A mesh is shared by std::shared_ptr: filters pointing at one mesh draw
// the same geometry, and a copy made by Runtime::Instantiate points at
// its original's mesh.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/placement.h"

namespace Platform::Engine {

// An axis-aligned box, edges included.
struct Bounds {
  Vector3 min;
  Vector3 max;

  // The box of `size` around `center`; a negative size turns inside out
  // as given (nothing is checked).
  static Bounds FromCenterSize(const Vector3& center, const Vector3& size) noexcept;
  Vector3 Center() const noexcept;
  Vector3 Size() const noexcept;
  // Half the size.
  Vector3 Extents() const noexcept;
  bool Contains(const Vector3& point) const noexcept;
  // True iff the two boxes share a point.
  bool Intersects(const Bounds& other) const noexcept;
  // Grows the box to take in `point`.
  void Encapsulate(const Vector3& point) noexcept;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

class Mesh {
 public:
  explicit Mesh(std::string name = {}) : mName(std::move(name)) {}

  const std::string& GetName() const noexcept { return mName; }
  void SetName(std::string name) { mName = std::move(name); }

  const std::vector<Vector3>& GetVertices() const noexcept { return mVertices; }
  void SetVertices(std::vector<Vector3> vertices) { mVertices = std::move(vertices); }
  int32_t VertexCount() const noexcept { return static_cast<int32_t>(mVertices.size()); }
  const std::vector<Vector2>& GetUV() const noexcept { return mUV; }
  void SetUV(std::vector<Vector2> uv) { mUV = std::move(uv); }
  const std::vector<int32_t>& GetTriangles() const noexcept { return mTriangles; }
  void SetTriangles(std::vector<int32_t> triangles) { mTriangles = std::move(triangles); }
  // Forgets vertices, texture coordinates, triangles and bounds.
  void Clear();

  const Bounds& GetBounds() const noexcept { return mBounds; }
  void RecalculateBounds();
  void RecalculateNormals() noexcept { ++mNormalRecalculations; }
  void RecalculateTangents() noexcept { ++mTangentRecalculations; }
  int32_t NormalRecalculations() const noexcept { return mNormalRecalculations; }
  int32_t TangentRecalculations() const noexcept { return mTangentRecalculations; }

 private:
  std::string mName;
  std::vector<Vector3> mVertices;
  std::vector<Vector2> mUV;
  std::vector<int32_t> mTriangles;
  Bounds mBounds;
  int32_t mNormalRecalculations = 0;
  int32_t mTangentRecalculations = 0;
};

class MeshFilter final : public Component {
 public:
  // Null for none.
  const std::shared_ptr<Mesh>& GetMesh() const noexcept { return mMesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mMesh = std::move(mesh); }

 protected:
  void CloneInto(Component& copy) const override;

 private:
  std::shared_ptr<Mesh> mMesh;
};

}  // namespace Platform::Engine
