#pragma once

// IMapFactory: the bridge through which a map battle reads its battle map
// files. The battle flow implements it and registers it through
// HalvoMapFactory.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/routine.h"

namespace HalvoMapBattle {
class BattleMapData;
}

namespace HalvoCommon {

using HalvoMapBattle::BattleMapData;

class IMapFactory {
 public:
  using MapCallback = std::function<void(CommonLang::Ref<BattleMapData>)>;

  virtual ~IMapFactory() = default;
  // The file's raw bytes.
  virtual std::vector<uint8_t> LoadMapFile(const std::string& mapFileName) = 0;
  // Releases what the source holds.
  virtual void Destroy() = 0;
  // The decoded map of that file.
  virtual CommonLang::Ref<BattleMapData> LoadMapData(const std::string& mapFileName) = 0;
  // A routine that hands the decoded map to `callback`.
  virtual std::shared_ptr<CommonLang::IRoutine> LoadMapDataAsync(const std::string& mapFileName,
                                                                 MapCallback callback) = 0;
};

}  // namespace HalvoCommon
