// Reads arbitrary bytes as a picture the chat's picture helpers were
// handed: as a bitmap, and as a JPEG. Neither may crash or allocate past
// its size limit; a bitmap that reads has sides within the limit, and its
// JPEG form reads back at the same size.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "im/standalone/image_tools.h"
#include "platform/assets/asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  ImageTools::ReadJpg(bytes, "fuzz");
  const auto bitmap = ImageTools::ReadBmp(bytes, "fuzz");
  if (bitmap == nullptr) return 0;
  const int64_t w = bitmap->Width();
  const int64_t h = bitmap->Height();
  if (w <= 0 || h <= 0 || w > ImageTools::kMaxImageSide || h > ImageTools::kMaxImageSide)
    tolvane_fuzz::Fail("chat bitmap", "a bitmap read with sides outside the limit");
  // Small pictures only: the encoder's cost grows with the area.
  if (w * h > 4096) return 0;
  const std::vector<uint8_t> jpeg = ImageTools::EncodeToJPG(*bitmap);
  const auto back = ImageTools::ReadJpg(jpeg, "fuzz");
  if (back == nullptr || back->Width() != w || back->Height() != h)
    tolvane_fuzz::Fail("chat bitmap", "its JPEG form reads back at another size");
  return 0;
}
