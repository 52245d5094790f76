#include "resources/ab_res_map.h"

#include "resources/res_file_codec.h"

std::shared_ptr<ABResMap> ABResMap::ReadFile(const std::filesystem::path& filePath) {
  return ReadWrappedResFile<ABResMap>(filePath);
}

void ABResMap::Decode(ResFileReader& reader) {
  const int32_t count = reader.ReadCount("asset count", BundleManager::ABMap::kMinEncodedBytes);
  allMaps.reserve(allMaps.size() + static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto entry = std::make_shared<BundleManager::ABMap>();
    entry->Decode(reader);
    allMaps.push_back(std::move(entry));
  }
}

void ABResMap::Encode(ResFileWriter& writer) {
  writer.WriteInt32(static_cast<int32_t>(allMaps.size()));
  for (const auto& entry : allMaps) entry->Encode(writer);
}
