#pragma once

// The client's text languages; the member names are the stored language
// names.

#include <cstdint>

namespace Resource {

enum class LanguageType : int32_t {
  CN = 0,
  CN_HK = 1,
  EN = 2,
};

}  // namespace Resource
