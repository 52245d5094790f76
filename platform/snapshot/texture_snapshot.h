#pragma once

// Texture snapshots: a run-time texture's texels drawn as a picture, so a
// person can look at what the client computed into it (fog lights, cloud
// alpha). Texel (x, y) counts from the lower left, as the engine does;
// the picture has the top row first. A texture never written is black.
// Several pictures can share one PNG, laid side by side.
//
// Threading: any thread, while the texture is not written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/snapshot/scene_snapshot.h"

namespace Platform::Assets {
class Texture;
}

namespace Platform::Snapshot {

// The texture drawn `side` pixels square, each pixel from the nearest
// texel, drawn over black. Nothing, with the reason in
// `error`, for a side of 0 or above 16384 or an empty texture.
std::optional<SceneImage> DrawTexture(const Assets::Texture& texture, int32_t side, std::string* error = nullptr);

// `images` left to right in one picture, `gap` dark pixels apart and as
// tall as the tallest. Nothing, with the reason in `error`, when there is
// none or the result is too large.
std::optional<SceneImage> JoinImages(const std::vector<SceneImage>& images, int32_t gap = 8,
                                     std::string* error = nullptr);
// Writes `image` as a PNG. False with the reason in `error` when it is not
// drawable or the file cannot be written.
bool WriteImagePng(const SceneImage& image, const std::filesystem::path& file, std::string* error = nullptr);
// Reads a PNG back (any PNG cairo reads, as ARGB); nothing, with the
// reason in `error`, when it does not read.
std::optional<SceneImage> ReadImagePng(const std::filesystem::path& file, std::string* error = nullptr);
// JoinImages, then WriteImagePng.
bool WriteImagesPng(const std::vector<SceneImage>& images, const std::filesystem::path& file, int32_t gap = 8,
                    std::string* error = nullptr);

}  // namespace Platform::Snapshot
