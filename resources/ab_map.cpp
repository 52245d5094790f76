#include "resources/ab_map.h"

#include "resources/res_file_codec.h"
#include "resources/resource_hash.h"

namespace BundleManager {

void ABMap::Decode(ResFileReader& reader) {
  reader.Enter();
  AssetPath = reader.ReadText();
  CheckResFileName(AssetPath, reader.Kind(), "asset path");
  pathHash = reader.ReadUInt64();
  shortPath = reader.ReadText();
  BundleName = reader.ReadText();
  // An empty bundle name marks an asset of the built-in resources.
  if (!BundleName.empty()) CheckResFileName(BundleName, reader.Kind(), "bundle name");
  const int32_t count = reader.ReadCount("dependency count", kMinEncodedBytes);
  DependAsset.clear();
  DependAsset.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    auto dep = std::make_shared<ABMap>();
    dep->Decode(reader);
    DependAsset.push_back(std::move(dep));
  }
  reader.Leave();
}

void ABMap::Encode(ResFileWriter& writer) {
  const size_t dot = AssetPath.rfind('.');
  shortPath = dot == std::string::npos ? AssetPath : AssetPath.substr(0, dot);
  pathHash = ResourceHash::FNVHashForPath(CommonLang::Str(AssetPath));
  writer.WriteText(AssetPath);
  writer.WriteUInt64(pathHash);
  writer.WriteText(shortPath);
  writer.WriteText(BundleName);
  writer.WriteInt32(static_cast<int32_t>(DependAsset.size()));
  for (const auto& dep : DependAsset) dep->Encode(writer);
}

}  // namespace BundleManager
