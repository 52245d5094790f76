#pragma once

// ImageTools: the chat core's picture helpers. Reads an uncompressed BMP
// into a texture, loads a picture file into a texture, shrinks a texture to
// fit a size and turns a picture file into a JPEG thumbnail. Loading and
// shrinking are frame-stepped routines (they wait for a download or for the
// next frame). Threading: main thread only.
//
// A BMP is checked before anything is allocated or read: "BM", an
// information header of at least 40 bytes, 0 < width, height <=
// kMaxImageSide, 24 or 32 bits a pixel and every row inside the file. Anything
// else is refused (logged, no texture).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class Behaviour;
}

class ImageTools {
 public:
  using Texture = Platform::Assets::Texture;
  using TextureCallback = std::function<void(std::shared_ptr<Texture>)>;
  using PathCallback = std::function<void(std::string)>;

  static constexpr int32_t MAX_THUM_IMAGE_WIDTH = 300;
  static constexpr int32_t MAX_THUM_IMAGE_HEIGHT = 300;
  static constexpr int32_t MAX_THUM_IMAGE_SIZE = 90000;
  // The largest picture side read (bitmap or JPEG).
  static constexpr int32_t kMaxImageSide = 8192;

  // The texture read from the BMP file at `path`; null when the file
  // cannot be read or is refused.
  static std::shared_ptr<Texture> loadBmp(const std::string& path);
  // As loadBmp, for the file's bytes; `name` names the texture.
  static std::shared_ptr<Texture> ReadBmp(std::span<const uint8_t> bytes, const std::string& name);

  // Loads a picture and hands its texture to `callback`. A path whose
  // text after its last "." is "bmp" (case-sensitive) is read as a bitmap;
  // anything else goes through a web request (a URL or a file reference)
  // and is decoded as a JPEG or a bitmap. A failed load is logged and calls
  // nothing.
  static Platform::Engine::Routine LoadImageFunc(std::string path, TextureCallback callback);
  // Shrinks `sourceTexture` to fit width x height and hands the result to
  // `callback` (the source itself when it fits already).
  static Platform::Engine::Routine compressImageFunc(std::shared_ptr<Texture> sourceTexture, float width,
                                                     float height, TextureCallback callback);
  // The size compressImageFunc shrinks a sw x sh texture to; none when it
  // fits as it is.
  struct Size {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };
  static std::optional<Size> ShrinkSize(int32_t sw, int32_t sh, float width, float height);

  // The file's name without folders and extension: the last "/" segment up
  // to its first ".". Throws CommonLang::ArgumentOutOfRangeException when
  // that segment has no dot.
  static std::string ImageName(const std::string& sourceFile);

  // Makes the thumbnail of a picture file and calls back with the file to
  // use: the picture itself when it has at most MAX_THUM_IMAGE_SIZE pixels,
  // else a JPEG of it shrunk to fit MAX_THUM_IMAGE_WIDTH x
  // MAX_THUM_IMAGE_HEIGHT, written as ThumFolder() + ImageName + ".jpg".
  // Runs on the routine host; nothing happens without one.
  static void createThumImage(const std::string& sourceFile, PathCallback callback);
  // Starts LoadImageFunc / compressImageFunc on the routine host (nothing
  // without one).
  static void LoadImage(const std::string& path, TextureCallback callback);
  static void CompressImage(std::shared_ptr<Texture> sourceTexture, int32_t width, int32_t height,
                            TextureCallback callback);
  static void Test(TextureCallback callback);

  // The behaviour that runs the helpers' routines; an empty handle unsets
  // it, and a destroyed host runs nothing.
  static void SetRoutineHost(Platform::Engine::Handle<Platform::Engine::Behaviour> host);
  // Where thumbnails go (ends with "/"): by default the persistent data
  // path + "/IM/tempFiles/", a writable folder on every platform.
  static std::string ThumFolder();
  static void SetThumFolder(std::string folder);

  // `texture` as JPEG bytes at quality 75; empty for an empty texture.
  static std::vector<uint8_t> EncodeToJPG(const Texture& texture);
  // The JPEG in `bytes` as a texture; null when it is not one.
  static std::shared_ptr<Texture> ReadJpg(std::span<const uint8_t> bytes, const std::string& name);

  static int32_t _4ByteToInt(std::span<const uint8_t> bytes, size_t offset);
  static int32_t _2ByteToInt(std::span<const uint8_t> bytes, size_t offset);

  static void ResetForTests();
};
