#pragma once

// PlatformManager: the two platform questions the client asks, answered
// alike in every build of this client: it runs on a mobile device, and the
// platform is Android. No state.

#include <cstdint>
#include <string_view>

class PlatformManager {
 public:
  enum class Stage : int32_t { PC = 0, Ios = 1, Android = 2 };

  static constexpr bool IsMobile() noexcept { return true; }
  static constexpr Stage PlatformStage() noexcept { return Stage::Android; }
  // The stage's name ("PC", "Ios", "Android"): the platform text that the
  // data points report.
  static constexpr std::string_view StageName(Stage stage) noexcept {
    switch (stage) {
      case Stage::PC:
        return "PC";
      case Stage::Ios:
        return "Ios";
      case Stage::Android:
        return "Android";
    }
    return {};
  }
};
