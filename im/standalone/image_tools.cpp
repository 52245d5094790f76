/*
 * Turns JPEG and bitmap data from disk or the web into textures, shrinks textures, and writes JPEG
 * thumbnails. A thumbnail request runs as a routine that loads the picture, hands back the source
 * path if the picture is small enough, and otherwise shrinks, encodes and saves it. The public
 * starters need a host behaviour set beforehand; without one they return and their callback does
 * not run. A load or shrink that fails is logged and ends without calling back. Texture rows count
 * from the bottom and JPEG rows from the top, so both JPEG conversions flip the picture.
 */
#include "im/standalone/image_tools.h"

// libjpeg's header needs FILE and size_t declared first.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include <jpeglib.h>

#include "base/lang/exceptions.h"
#include "base/lang/numeric.h"
#include "game_utils/fun.h"
#include "platform/engine/component.h"
#include "platform/engine/render/render_target_pixels.h"
#include "platform/engine/render/render_texture.h"
#include "platform/engine/screen.h"
#include "platform/web/web_request.h"

using Platform::Assets::Texture;
using Platform::Assets::TextureFormat;
using Platform::Engine::Color;
using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

namespace {

// Runs the routines of createThumImage, LoadImage and CompressImage. gFolderLock does not cover
// it, only gThumFolder.
Platform::Engine::Handle<Platform::Engine::Behaviour> gHost;
std::mutex gFolderLock;
std::string gThumFolder;  // empty: the default

// Replaces the contents of `bytes`. An empty file counts as read and gives an empty vector, which
// the picture readers then refuse by its length.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Works on the whole path and keeps the case: "a.b.bmp" gives "bmp", "A.BMP" gives "BMP", and a
// path without a dot gives an empty string.
std::string AfterLastDot(const std::string& path) {
  const size_t dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

bool IsWebAddress(const std::string& path) {
  return path.starts_with("http://") || path.starts_with("https://");
}

// libjpeg reports a fatal error by calling error_exit, which must not
// return: it jumps back to the setjmp of the call that failed.
struct JpegError {
  // Must stay the first member: libjpeg hands back only a pointer to mgr, and JpegErrorExit casts
  // that pointer to the whole JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf back;
};

void JpegErrorExit(j_common_ptr info) {
  JpegError* error = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(error->back, 1);
}

// Drops libjpeg's warnings and trace messages. A warning about damaged data therefore does not
// stop a decode; only error_exit makes a picture fail.
void JpegQuiet(j_common_ptr, int) {}

// Clamping first keeps a channel outside 0..1 from wrapping in the byte. Adding 0.5 rounds to the
// nearest step: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(CommonLang::SaturateCast<int32_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// Decodes into `rgb` (rows from the top, 3 bytes a pixel). Kept free of
// objects with destructors between setjmp and the decoder's calls.
bool DecodeJpeg(std::span<const uint8_t> bytes, std::vector<uint8_t>& rgb, uint32_t& width, uint32_t& height) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = JpegErrorExit;
  error.mgr.emit_message = JpegQuiet;
  // setjmp returns 0 here at first; a fatal libjpeg error later jumps back with 1 and takes this
  // branch. It has to stand before the first decoder call that can fail, or JpegErrorExit would
  // jump to an unset buffer.
  if (setjmp(error.back)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // The sides are checked before anything is allocated, so a header cannot ask for a pixel buffer
  // larger than kMaxImageSide squared times 3 bytes.
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
      info.image_width > static_cast<JDIMENSION>(ImageTools::kMaxImageSide) ||
      info.image_height > static_cast<JDIMENSION>(ImageTools::kMaxImageSide)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Set after the header is read, which fills in the defaults, and before decompression starts. It
  // makes grey pictures come out with three channels too, which the `rgb` size relies on; a colour
  // space libjpeg cannot convert ends in error_exit.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  width = info.output_width;
  height = info.output_height;
  rgb.resize(static_cast<size_t>(width) * height * 3);
  // output_scanline advances as rows are read, so each pass points `row` at the next unfilled row
  // of `rgb`.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + static_cast<size_t>(info.output_scanline) * width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// Compresses tightly packed RGB rows, top row first. `rgb` must hold width * height * 3 bytes,
// since the rows are read by pointer with no length check.
bool EncodeJpeg(const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height, std::vector<uint8_t>& out) {
  jpeg_compress_struct info;
  JpegError error;
  // A null buffer with size 0 tells jpeg_mem_dest to allocate the output itself. libjpeg does not
  // release that memory, so it is freed here with std::free.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  info.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = JpegErrorExit;
  error.mgr.emit_message = JpegQuiet;
  if (setjmp(error.back)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first; the quality comes after, because
  // the defaults would overwrite it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 75, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // The cast is needed because JSAMPROW is not const; the compressor only reads the row.
    JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + static_cast<size_t>(info.next_scanline) * width * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  // Finishing flushes the last bytes and stores the final `buffer` and `size`, so the copy into
  // `out` must come after it.
  jpeg_finish_compress(&info);
  out.assign(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return true;
}

// A texture of the picture in `bytes` (a JPEG or a bitmap), for a load that
// did not go through the bitmap road.
std::shared_ptr<Texture> DecodePicture(std::span<const uint8_t> bytes, const std::string& name) {
  // The kind is chosen by the leading bytes, not by the extension: FF D8 is a JPEG and "BM" a
  // bitmap. Anything else, or fewer than two bytes, gives null, which the caller logs.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return ImageTools::ReadJpg(bytes, name);
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
  const std::shared_ptr<Texture> bitmap = ImageTools::ReadBmp(bytes, name);
  if (!bitmap) return nullptr;
  // Stored as any loaded picture is: no alpha, no mipmaps.
  auto texture = std::make_shared<Texture>(name, bitmap->Width(), bitmap->Height(), TextureFormat::RGB24, false);
  texture->SetPixels(bitmap->GetPixels());
  texture->Apply();
  return texture;
}

// The parameters are taken by value so that they live in the coroutine's frame across its
// suspensions. The lambdas may refer to `loaded` and `small` because those live in the same frame
// while the inner routine is awaited.
Routine ThumImageRoutine(std::string sourceFile, ImageTools::PathCallback callback) {
  std::shared_ptr<Texture> loaded;
  co_await ImageTools::LoadImageFunc(sourceFile, [&loaded](std::shared_ptr<Texture> t) { loaded = std::move(t); });
  if (!loaded) co_return;  // the loader has logged why
  // Widened to 64 bits before multiplying, so large sides cannot overflow. A picture within the
  // limit needs no thumbnail, and the callback gets the source path unchanged.
  if (int64_t{loaded->Width()} * loaded->Height() <= ImageTools::MAX_THUM_IMAGE_SIZE) {
    callback(sourceFile);
    co_return;
  }
  std::shared_ptr<Texture> small;
  co_await ImageTools::compressImageFunc(loaded, static_cast<float>(ImageTools::MAX_THUM_IMAGE_WIDTH),
                                         static_cast<float>(ImageTools::MAX_THUM_IMAGE_HEIGHT),
                                         [&small](std::shared_ptr<Texture> t) { small = std::move(t); });
  if (!small) co_return;
  const std::vector<uint8_t> jpeg = ImageTools::EncodeToJPG(*small);
  const std::string folder = ImageTools::ThumFolder();
  // The folder is joined without a separator, so ThumFolder must end in a slash. ImageName throws
  // for a file name without a dot.
  const std::string path = folder + ImageTools::ImageName(sourceFile) + ".jpg";
  // With an error code, a failure to create the folder does not throw; it shows up below when the
  // file cannot be written.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  // Closed before the test so that a failed final flush is also seen in `out`, and so that the
  // file is complete when the callback receives its path.
  out.close();
  if (jpeg.empty() || !out) {
    Fun::LogErr("ImageTools: cannot write the thumbnail ", path);
    co_return;
  }
  callback(path);
}

}  // namespace

// Reads a little-endian value: 36 09 00 00 gives 0x0936 = 2358, and FF FF FF FF gives -1.
int32_t ImageTools::_4ByteToInt(std::span<const uint8_t> bytes, size_t offset) {
  // Testing `offset` against the size first keeps the unsigned subtraction from wrapping around.
  if (offset > bytes.size() || bytes.size() - offset < 4)
    throw CommonLang::ArgumentOutOfRangeException("offset", "Four bytes do not fit at " + std::to_string(offset) + ".");
  const uint32_t v = uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
                     uint32_t{bytes[offset + 3]} << 24;
  return static_cast<int32_t>(v);
}

// Little-endian like _4ByteToInt, but never negative: the result lies in 0..65535, so 18 00 gives
// 24.
int32_t ImageTools::_2ByteToInt(std::span<const uint8_t> bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2)
    throw CommonLang::ArgumentOutOfRangeException("offset", "Two bytes do not fit at " + std::to_string(offset) + ".");
  return static_cast<int32_t>(uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8);
}

std::shared_ptr<Texture> ImageTools::loadBmp(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    Fun::LogErr("ImageTools: cannot read ", path);
    return nullptr;
  }
  const size_t slash = path.rfind('/');
  return ReadBmp(bytes, slash == std::string::npos ? path : path.substr(slash + 1));
}

// Accepts bitmaps of 24 or 32 bits a pixel and returns null, with the reason logged, for the rest.
// The fourth byte of a 32-bit pixel is skipped, and alpha is set to 1.
std::shared_ptr<Texture> ImageTools::ReadBmp(std::span<const uint8_t> bytes, const std::string& name) {
  // File header (14 bytes), then the information header.
  constexpr size_t kHeaders = 14 + 40;
  const auto refuse = [&name](const char* why) {
    Fun::LogErr("ImageTools: bitmap ", name, " refused: ", why);
    return std::shared_ptr<Texture>();
  };
  if (bytes.size() < kHeaders) return refuse("shorter than its headers");
  if (bytes[0] != 'B' || bytes[1] != 'M') return refuse("no BM signature");
  if (_4ByteToInt(bytes, 14) < 40) return refuse("information header under 40 bytes");
  // Going through uint32_t keeps an offset with its top bit set large and positive, so the size
  // test below refuses it instead of indexing before the data.
  const int64_t offset = static_cast<uint32_t>(_4ByteToInt(bytes, 10));
  const int32_t width = _4ByteToInt(bytes, 18);
  const int32_t height = _4ByteToInt(bytes, 22);
  const int32_t bits = _2ByteToInt(bytes, 28);
  // A negative height, which marks a bitmap stored from the top, is refused here too.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide)
    return refuse("width or height out of range");
  if (bits != 24 && bits != 32) return refuse("neither 24 nor 32 bits a pixel");
  const int64_t pixelBytes = bits == 32 ? 4 : 3;
  const int64_t rowBytes = pixelBytes * width;
  // Stored rows are padded to a multiple of 4 bytes. At 24 bits, a width of 5 takes 15 bytes, so 1
  // is added for a stride of 16; 32-bit rows need none.
  const int64_t padding = rowBytes % 4 != 0 ? 4 - rowBytes % 4 : 0;
  const int64_t stride = rowBytes + padding;
  // The last row needs no padding after it.
  if (offset + (height - 1) * stride + rowBytes > static_cast<int64_t>(bytes.size()))
    return refuse("pixel data past the end of the file");

  auto texture = std::make_shared<Texture>(name, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                           TextureFormat::RGBA32, true);
  std::vector<Color> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  size_t at = static_cast<size_t>(offset);
  // The first stored row is the bottom row, as texture rows count.
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // The bytes of a pixel are stored in the order blue, green, red.
      const float blue = bytes[at] / 255.0f;
      const float green = bytes[at + 1] / 255.0f;
      const float red = bytes[at + 2] / 255.0f;
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          Color{red, green, blue, 1.0f};
      at += static_cast<size_t>(pixelBytes);
    }
    at += static_cast<size_t>(padding);
  }
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

// Returns null without logging when decoding fails; LoadImageFunc logs for its own loads.
std::shared_ptr<Texture> ImageTools::ReadJpg(std::span<const uint8_t> bytes, const std::string& name) {
  std::vector<uint8_t> rgb;
  uint32_t width = 0;
  uint32_t height = 0;
  if (!DecodeJpeg(bytes, rgb, width, height)) return nullptr;
  // Like a loaded picture: no alpha, no mipmaps.
  auto texture = std::make_shared<Texture>(name, width, height, TextureFormat::RGB24, false);
  std::vector<Color> pixels(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* row = rgb.data() + static_cast<size_t>(height - 1 - y) * width * 3;  // JPEG rows from the top
    for (uint32_t x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] =
          Color{row[x * 3] / 255.0f, row[x * 3 + 1] / 255.0f, row[x * 3 + 2] / 255.0f, 1.0f};
  }
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

std::vector<uint8_t> ImageTools::EncodeToJPG(const Texture& texture) {
  const uint32_t width = texture.Width();
  const uint32_t height = texture.Height();
  if (width == 0 || height == 0) return {};
  const std::vector<Color> pixels = texture.GetPixels();
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (uint32_t y = 0; y < height; ++y) {
    // Texture row 0 is the bottom, so it goes into the last JPEG row: with height 4, y = 0 fills
    // row 3.
    uint8_t* row = rgb.data() + static_cast<size_t>(height - 1 - y) * width * 3;
    for (uint32_t x = 0; x < width; ++x) {
      const Color& c = pixels[static_cast<size_t>(y) * width + x];
      row[x * 3] = ToByte(c.r);
      row[x * 3 + 1] = ToByte(c.g);
      row[x * 3 + 2] = ToByte(c.b);
    }
  }
  std::vector<uint8_t> out;
  if (!EncodeJpeg(rgb, width, height, out)) return {};
  return out;
}

// `callback` runs only when a texture was made. `path` is a copy because the routine outlives the
// call that started it.
Routine ImageTools::LoadImageFunc(std::string path, TextureCallback callback) {
  // Matches lower case only. A file ending in ".BMP" takes the general route, where DecodePicture
  // knows it by its signature and stores it as RGB24 without mipmaps rather than RGBA32 with them.
  if (AfterLastDot(path) == "bmp") {
    std::shared_ptr<Texture> texture = loadBmp(path);
    if (texture) callback(std::move(texture));
    co_await NextFrame{};
    co_return;
  }
  std::vector<uint8_t> bytes;
  if (IsWebAddress(path)) {
    std::shared_ptr<Platform::Web::WebRequest> request;
    try {
      request = Platform::Web::WebRequest::Get(path);
    } catch (const std::exception& e) {
      Fun::LogErr("ImageTools: cannot load ", path, ": ", e.what());
      co_return;
    }
    auto done = request->Wait();
    co_await done;
    if (request->GetResult() != Platform::Web::WebRequest::Result::Success) {
      Fun::LogErr("ImageTools: cannot load ", path, ": ", request->Error());
      co_return;
    }
    bytes.assign(request->Downloaded().begin(), request->Downloaded().end());
  } else {
    const std::string file = path.starts_with("file://") ? path.substr(7) : path;
    if (!ReadWholeFile(file, bytes)) {
      Fun::LogErr("ImageTools: cannot read ", path);
      co_return;
    }
  }
  std::shared_ptr<Texture> texture = DecodePicture(bytes, path);
  if (!texture) {
    Fun::LogErr("ImageTools: not a picture it can read: ", path);
    co_return;
  }
  callback(std::move(texture));
}

// Gives no size when the source area already fits in width * height, whatever its shape: 300x20
// stays as it is under 100x100, since 6000 <= 10000. Otherwise the longer side is set to its limit
// and the other follows the proportions, without being held to its own limit. 800x400 under
// 100x100 becomes 100 by 100 / 800 * 400 = 50.
std::optional<ImageTools::Size> ImageTools::ShrinkSize(int32_t sw, int32_t sh, float width, float height) {
  using CommonLang::SaturateCast;
  if (SaturateCast<int64_t>(width * height) >= int64_t{sw} * sh) return std::nullopt;
  Size size;
  if (sw > sh) {
    size.width = SaturateCast<int32_t>(width);
    // If the height limit exceeds the source height, the ratio uses the width as passed, with any
    // fraction; otherwise it uses the whole-number width just stored.
    const float w = height > static_cast<float>(sh) ? width : static_cast<float>(size.width);
    size.height = SaturateCast<int32_t>(w / static_cast<float>(sw) * static_cast<float>(sh));
  } else {
    size.height = SaturateCast<int32_t>(height);
    const float h = width > static_cast<float>(sw) ? height : static_cast<float>(size.height);
    size.width = SaturateCast<int32_t>(h / static_cast<float>(sh) * static_cast<float>(sw));
  }
  // A very thin picture would otherwise shrink to nothing.
  size.width = std::clamp(size.width, 1, kMaxImageSide);
  // For example, 20000x1 under 100x100 gives 100 / 20000 * 1 = 0.005, which is raised to 1.
  size.height = std::clamp(size.height, 1, kMaxImageSide);
  return size;
}

Routine ImageTools::compressImageFunc(std::shared_ptr<Texture> sourceTexture, float width, float height,
                                      TextureCallback callback) {
  if (!sourceTexture) {
    Fun::LogErr("ImageTools: no texture to shrink");
    co_return;
  }
  const std::optional<Size> size = ShrinkSize(static_cast<int32_t>(sourceTexture->Width()),
                                              static_cast<int32_t>(sourceTexture->Height()), width, height);
  if (!size) {
    // The callback gets the source texture itself, not a copy, so changing the result changes the
    // source.
    callback(std::move(sourceTexture));
    co_return;
  }
  auto result = std::make_shared<Texture>(sourceTexture->GetName(), static_cast<uint32_t>(size->width),
                                          static_cast<uint32_t>(size->height), TextureFormat::RGBA32, true);
  {
    Platform::Engine::RenderTargetPixels target(
        std::make_shared<Platform::Engine::RenderTexture>(size->width, size->height, 0));
    // Scaling happens by drawing the source over the whole target, whose pixels are then read back
    // into `result`. The enclosing block ends `target` before the routine suspends.
    target.DrawTexture(*sourceTexture, 0, 0, size->width, size->height);
    target.ReadPixels(0, 0, size->width, size->height, *result, 0, 0);
  }
  result->Apply();
  co_await NextFrame{};
  callback(std::move(result));
}

// Cuts at the first dot of the last path part, unlike AfterLastDot: "/a/photo.old.png" gives
// "photo".
std::string ImageTools::ImageName(const std::string& sourceFile) {
  const size_t slash = sourceFile.rfind('/');
  const std::string last = slash == std::string::npos ? sourceFile : sourceFile.substr(slash + 1);
  const size_t dot = last.find('.');
  if (dot == std::string::npos)
    throw CommonLang::ArgumentOutOfRangeException("sourceFile", "The file name has no extension: " + last);
  return last.substr(0, dot);
}

void ImageTools::createThumImage(const std::string& sourceFile, PathCallback callback) {
  if (gHost) gHost->StartRoutine(ThumImageRoutine(sourceFile, std::move(callback)), "createThumImage");
}

void ImageTools::LoadImage(const std::string& path, TextureCallback callback) {
  if (gHost) gHost->StartRoutine(LoadImageFunc(path, std::move(callback)), "LoadImage");
}

void ImageTools::CompressImage(std::shared_ptr<Texture> sourceTexture, int32_t width, int32_t height,
                               TextureCallback callback) {
  if (gHost)
    gHost->StartRoutine(compressImageFunc(std::move(sourceTexture), static_cast<float>(width),
                                          static_cast<float>(height), std::move(callback)),
                        "CompressImage");
}

void ImageTools::Test(TextureCallback) {}

void ImageTools::SetRoutineHost(Platform::Engine::Handle<Platform::Engine::Behaviour> host) {
  gHost = std::move(host);
}

// Returns a copy, so the caller's string stays valid when another thread sets the folder.
std::string ImageTools::ThumFolder() {
  std::lock_guard lock(gFolderLock);
  if (!gThumFolder.empty()) return gThumFolder;
  return Platform::Engine::Application::PersistentDataPath() + "/IM/tempFiles/";
}

// The folder should end in a slash, as the default does, because file names are appended directly.
// An empty string brings back the default.
void ImageTools::SetThumFolder(std::string folder) {
  std::lock_guard lock(gFolderLock);
  gThumFolder = std::move(folder);
}

// Afterwards the starters do nothing until SetRoutineHost is called again.
void ImageTools::ResetForTests() {
  gHost = {};
  SetThumFolder({});
}
