#pragma once

// BundleManager::ABMap: one asset of "ABMap.dat": its path (with
// extension), the stored path hash, the path without extension, the
// bundle that holds it and the assets it depends on, each a full record
// nested the same way. BundleManager::ABStatus sits beside it; no file
// carries it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ResFileReader;
class ResFileWriter;

namespace BundleManager {

class ABMap {
 public:
  // Smallest encoded record: three empty texts, the hash, an empty
  // bundle name and the dependency count.
  static constexpr size_t kMinEncodedBytes = 1 + 8 + 1 + 1 + 4;

  // Reads one record with its dependencies. Throws FormatException for
  // damage, a path or bundle name that would leave its folder, or nesting
  // past ResFileReader::kMaxDepth.
  void Decode(ResFileReader& reader);
  // Sets shortPath and pathHash from AssetPath, then writes the record and
  // its dependencies the same way.
  void Encode(ResFileWriter& writer);

  std::string AssetPath;
  uint64_t pathHash = 0;
  std::string shortPath;
  std::string BundleName;
  std::vector<std::shared_ptr<ABMap>> DependAsset;
};

enum class ABType : int32_t { Normal = 0 };
enum class ABUnloadState : int32_t { None = 0 };

struct ABStatus {
  int32_t RuleIndex = 0;
  std::string BundleName;
  std::string MD5;
  bool Preload = false;
  int32_t Size = 0;
  ABType Type = ABType::Normal;
  ABUnloadState UnloadState = ABUnloadState::None;
};

}  // namespace BundleManager
