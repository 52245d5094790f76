#pragma once

// The scrambling settings of bundle files, shared with the bundle build
// (testdata/gen/res_bundles.py reads them from this file). They are
// obfuscation that keeps a bundle file from reading as a plain container,
// not secrets and no protection: the update's digests guard the content.

#include <cstdint>
#include <string_view>

namespace ABStreamSettings {

// Its 13 UTF-8 bytes are the XOR key.
inline constexpr std::string_view kKeyText = "ferngrove-ab7";
// Plain bytes between two scrambled blocks.
inline constexpr int32_t kSkipLength = 19;

static_assert(kKeyText.size() == 13, "the key is 13 bytes");
static_assert(kSkipLength >= 0, "the skip length is not negative");

}  // namespace ABStreamSettings
