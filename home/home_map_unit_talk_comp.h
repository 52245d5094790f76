#pragma once

// HomeMapUnitTalkComp: a home map component that holds nothing yet; its
// talk record TalkData is made and read by nobody. Asking it for its
// component kind throws CommonLang::NotImplementedException, so no map
// should hold it (no map adds it).
//
// Threading: main thread only.

#include <cstdint>
#include <string_view>

#include "map/map_component.h"

struct TalkData {
  int64_t unitId = 0;
  int32_t languageId = 0;
  int32_t showMS = 0;
};

class HomeMapUnitTalkComp : public MapComponent {
 public:
  static constexpr std::string_view kTypeName = "HomeMapUnitTalkComp";

  explicit HomeMapUnitTalkComp(BaseMap& map) noexcept : MapComponent(map) {}

  // Throws CommonLang::NotImplementedException.
  MapCompType GetMapCompType() const override;
  void Init() override {}
  void Reset() override {}
};
