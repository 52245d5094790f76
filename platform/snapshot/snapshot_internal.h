#pragma once

// What the snapshot writers share: the size they draw up to, a cairo
// image surface with its context freed together, and the failure answer.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <utility>

namespace Platform::Snapshot {

constexpr int32_t kSnapshotMaxSide = 16384;

struct SnapshotSurface {
  SnapshotSurface() = default;
  SnapshotSurface(const SnapshotSurface&) = delete;
  SnapshotSurface& operator=(const SnapshotSurface&) = delete;
  ~SnapshotSurface() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
  }

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
};

// True iff both sides are from 1 to kSnapshotMaxSide.
inline bool SnapshotSizeFits(int32_t width, int32_t height) {
  return width >= 1 && height >= 1 && width <= kSnapshotMaxSide && height <= kSnapshotMaxSide;
}

// Puts `reason` in `error` (when given) and returns false.
inline bool SnapshotFail(std::string* error, std::string reason) {
  if (error != nullptr) *error = std::move(reason);
  return false;
}

}  // namespace Platform::Snapshot
