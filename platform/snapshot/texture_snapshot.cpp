/*
 * Samples textures into SceneImage pictures, joins pictures side by side and moves them to and
 * from PNG files through cairo. A picture is one 32-bit ARGB value per pixel, row after row
 * without padding, and the functions here rely on that layout. JoinImages copies finished pictures
 * into a wider one, and WriteImagePng puts a picture on a cairo surface before saving it. A
 * failing step leaves its reason in `error` and returns an empty or false result, so a chain of
 * steps stops at its first failure.
 */
#include "platform/snapshot/texture_snapshot.h"

#include "platform/snapshot/cairo_library.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset.h"
#include "platform/snapshot/snapshot_internal.h"

namespace Platform::Snapshot {

namespace {

// Both factors are clamped before they are multiplied, so a colour above 1 cannot spill into the
// next byte when it is shifted: 0.5 at alpha 0.5 gives 63.75, rounded to 64.
uint32_t TsChannel(float value, float alpha) {
  const float v = std::clamp(value, 0.0f, 1.0f) * std::clamp(alpha, 0.0f, 1.0f);
  return static_cast<uint32_t>(std::lround(v * 255.0f));
}

// Over black, so that the picture reads the same in every viewer.
uint32_t TsOverBlack(const Engine::Color& c) {
  const float a = std::clamp(c.a, 0.0f, 1.0f);
  // The top byte is full, so alpha survives only as darkness: white at alpha 0.5 becomes
  // 0xFF808080.
  return 0xFF000000u | TsChannel(c.r, a) << 16 | TsChannel(c.g, a) << 8 | TsChannel(c.b, a);
}

constexpr uint32_t kTsGapColour = 0xFF141417;

}  // namespace

std::optional<SceneImage> DrawTexture(const Assets::Texture& texture, int32_t side, std::string* error) {
  if (!SnapshotSizeFits(side, side)) {
    SnapshotFail(error, "a texture picture's side must be from 1 to " + std::to_string(kSnapshotMaxSide));
    return std::nullopt;
  }
  const auto width = static_cast<int64_t>(texture.Width());
  const auto height = static_cast<int64_t>(texture.Height());
  if (width == 0 || height == 0) {
    SnapshotFail(error, "the texture " + texture.GetName() + " has no texels");
    return std::nullopt;
  }
  // An unwritten texture gives no texels, and the opaque black filled in below is then returned as
  // it is.
  const std::vector<Engine::Color> texels = texture.HasPixelData() ? texture.GetPixels() : std::vector<Engine::Color>{};
  SceneImage image;
  image.width = side;
  image.height = side;
  image.pixels.assign(static_cast<size_t>(side) * side, 0xFF000000);
  if (texels.empty()) return image;
  // Integer scaling keeps both indices in range: with 4 rows on a side of 8, py 0 reads row 3 and
  // py 7 reads row 3 - 28 / 8 = 0.
  for (int32_t py = 0; py < side; ++py) {
    // The picture's top row is the texture's last.
    const int64_t ty = height - 1 - static_cast<int64_t>(py) * height / side;
    for (int32_t px = 0; px < side; ++px) {
      const int64_t tx = static_cast<int64_t>(px) * width / side;
      image.pixels[static_cast<size_t>(py) * side + px] = TsOverBlack(texels[static_cast<size_t>(ty * width + tx)]);
    }
  }
  return image;
}

std::optional<SceneImage> JoinImages(const std::vector<SceneImage>& images, int32_t gap, std::string* error) {
  if (images.empty()) {
    SnapshotFail(error, "no picture to write");
    return std::nullopt;
  }
  // A negative gap counts as 0. Three pictures 100 wide with a gap of 8 need 2 * 8 + 300 = 316
  // pixels; the list is not empty here, so size() - 1 cannot wrap.
  const int64_t space = std::max(gap, 0);
  int64_t width = space * static_cast<int64_t>(images.size() - 1);
  int32_t height = 0;
  for (const SceneImage& image : images) {
    width += image.width;
    height = std::max(height, image.height);
  }
  // The 64-bit width is compared first, since the cast to 32 bits could turn a huge sum into one
  // that seems to fit.
  if (width > kSnapshotMaxSide || !SnapshotSizeFits(static_cast<int32_t>(width), height)) {
    SnapshotFail(error, "the pictures do not fit in one PNG");
    return std::nullopt;
  }
  SceneImage joined;
  joined.width = static_cast<int32_t>(width);
  joined.height = height;
  joined.pixels.assign(static_cast<size_t>(width) * height, kTsGapColour);
  int64_t left = 0;
  for (const SceneImage& image : images) {
    // Pictures are aligned at the top, so the gap colour stays visible below a shorter one.
    for (int32_t y = 0; y < image.height; ++y)
      std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width, image.width,
                  joined.pixels.begin() + static_cast<ptrdiff_t>(y * width + left));
    left += image.width + space;
  }
  return joined;
}

bool WriteImagePng(const SceneImage& image, const std::filesystem::path& file, std::string* error) {
  if (!SnapshotSizeFits(image.width, image.height) ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height)
    return SnapshotFail(error, "the picture is not drawable");
  SnapshotSurface canvas;
  canvas.surface = Cairo().image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  if (Cairo().surface_status(canvas.surface) != CAIRO_STATUS_SUCCESS)
    return SnapshotFail(error, "no memory for the PNG");
  // Cairo needs pending drawing flushed before its pixels are touched directly, and the surface
  // marked dirty afterwards.
  Cairo().surface_flush(canvas.surface);
  unsigned char* data = Cairo().image_surface_get_data(canvas.surface);
  const int32_t stride = Cairo().image_surface_get_stride(canvas.surface);
  // Rows go one at a time because the stride is in bytes and may exceed width * 4. Values are
  // copied unconverted, so they must already be premultiplied by alpha, as cairo's ARGB32 expects.
  for (int32_t y = 0; y < image.height; ++y)
    std::copy_n(image.pixels.begin() + static_cast<ptrdiff_t>(y) * image.width, image.width,
                reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride));
  Cairo().surface_mark_dirty(canvas.surface);
  if (Cairo().surface_write_to_png(canvas.surface, file.string().c_str()) != CAIRO_STATUS_SUCCESS)
    return SnapshotFail(error, "cannot write " + file.string());
  return true;
}

bool WriteImagesPng(const std::vector<SceneImage>& images, const std::filesystem::path& file, int32_t gap,
                    std::string* error) {
  const std::optional<SceneImage> joined = JoinImages(images, gap, error);
  // After a failed join the error is already set and nothing is written.
  return joined && WriteImagePng(*joined, file, error);
}

std::optional<SceneImage> ReadImagePng(const std::filesystem::path& file, std::string* error) {
  SnapshotSurface s;
  s.surface = Cairo().image_surface_create_from_png(file.string().c_str());
  // Cairo reports an unreadable file through the surface's status, not through a null pointer.
  if (Cairo().surface_status(s.surface) != CAIRO_STATUS_SUCCESS) {
    SnapshotFail(error, "cannot read the picture " + file.string());
    return std::nullopt;
  }
  if (Cairo().image_surface_get_format(s.surface) != CAIRO_FORMAT_ARGB32 &&
      Cairo().image_surface_get_format(s.surface) != CAIRO_FORMAT_RGB24) {
    SnapshotFail(error, "the picture " + file.string() + " is not in colour");
    return std::nullopt;
  }
  Cairo().surface_flush(s.surface);
  return SnapshotImageOf(s);
}

}  // namespace Platform::Snapshot
