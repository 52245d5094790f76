#pragma once

// Checks on a written picture: that it shows something (neither blank nor
// one colour) and that a box of it holds a colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/snapshot/scene_snapshot.h"
#include "platform/snapshot/texture_snapshot.h"

namespace tolvane::testing {

inline Platform::Snapshot::SceneImage ReadPicture(const std::filesystem::path& file) {
  std::string why;
  auto image = Platform::Snapshot::ReadImagePng(file, &why);
  EXPECT_TRUE(image) << why;
  return image ? *image : Platform::Snapshot::SceneImage{};
}

// The distinct colours of the picture, counted up to 1000.
inline size_t PictureColours(const Platform::Snapshot::SceneImage& image) {
  std::set<uint32_t> seen;
  for (const uint32_t p : image.pixels) {
    seen.insert(p & 0xFFFFFFu);
    if (seen.size() >= 1000) break;
  }
  return seen.size();
}

// The share of the box (pixels, from the top left) whose colour is within
// `slack` of 0xRRGGBB on each channel; 0 for a box off the picture.
inline double BoxHolds(const Platform::Snapshot::SceneImage& image, int x, int y, int w, int h, uint32_t rgb,
                       int slack = 10) {
  int inside = 0, near = 0;
  for (int py = y; py < y + h; ++py)
    for (int px = x; px < x + w; ++px) {
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
      ++inside;
      const uint32_t p = image.At(px, py);
      bool close = true;
      for (int shift : {16, 8, 0})
        close = close && std::abs(static_cast<int>(p >> shift & 255) - static_cast<int>(rgb >> shift & 255)) <= slack;
      near += close ? 1 : 0;
    }
  return inside == 0 ? 0 : static_cast<double>(near) / inside;
}

// The bands of rows of the box that hold the colour (lines of a text), each
// as its first and last row; rows with fewer than `least` such pixels are
// empty.
inline std::vector<std::pair<int, int>> InkBands(const Platform::Snapshot::SceneImage& image, int x, int y, int w,
                                                 int h, uint32_t rgb, int slack = 10, int least = 2) {
  std::vector<std::pair<int, int>> bands;
  bool inBand = false;
  for (int py = y; py < y + h; ++py) {
    const bool ink = BoxHolds(image, x, py, w, 1, rgb, slack) * w >= least;
    if (ink && !inBand) bands.emplace_back(py, py);
    if (ink) bands.back().second = py;
    inBand = ink;
  }
  return bands;
}

// 0xRRGGBB of a colour given in 0..1 channels, rounded as cairo stores it.
inline uint32_t Rgb(double r, double g, double b) {
  const auto c = [](double v) { return static_cast<uint32_t>(v * 255 + 0.5); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// 0xRRGGBB of the colour a sprite, mesh or skeleton of this name is drawn in.
inline uint32_t NameRgb(const std::string& name) {
  const auto c = Platform::Snapshot::SnapshotNameColor(name);
  return Rgb(c.r, c.g, c.b);
}

// The share of the picture drawn in the colour of any of `names`.
inline double NamesShare(const Platform::Snapshot::SceneImage& image, const std::vector<std::string>& names) {
  double share = 0;
  for (const std::string& name : names) share += BoxHolds(image, 0, 0, image.width, image.height, NameRgb(name), 3);
  return share;
}

}  // namespace tolvane::testing
