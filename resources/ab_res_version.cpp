#include "resources/ab_res_version.h"

#include "resources/res_file_codec.h"

std::shared_ptr<ABResVersion> ABResVersion::ReadFile(const std::filesystem::path& filePath) {
  return ReadWrappedResFile<ABResVersion>(filePath);
}

void ABResVersion::Decode(ResFileReader& reader) {
  device = reader.ReadText();
  version = reader.ReadText();
  strVersion = reader.ReadText();
  mapFileVersion = reader.ReadText();
  mapFileSize = reader.ReadInt32();
  const int32_t count = reader.ReadCount("bundle file count", ABFileInfo::kMinEncodedBytes);
  for (int32_t i = 0; i < count; ++i) {
    auto info = std::make_shared<ABFileInfo>();
    info->Decode(reader);
    const std::string name = info->fileName;
    if (!allFileInfos.TryAdd(name, std::move(info))) reader.Fail("bundle file '" + name + "' is listed twice");
  }
}

void ABResVersion::Encode(ResFileWriter& writer) const {
  writer.WriteText(device);
  writer.WriteText(version);
  writer.WriteText(strVersion);
  writer.WriteText(mapFileVersion);
  writer.WriteInt32(mapFileSize);
  writer.WriteInt32(allFileInfos.Count());
  for (const auto& e : allFileInfos) e.Value->Encode(writer);
}

std::vector<uint8_t> ABResVersion::EncodeFile() const {
  ResFileWriter writer;
  Encode(writer);
  return WrapResPayload(writer.Bytes());
}

std::shared_ptr<ABFileInfo> ABResVersion::GetFileInfo(std::string_view key) const {
  return allFileInfos.Get(std::string(key));
}

int32_t ABResVersion::FileSize(std::string_view fileName) const {
  const auto info = GetFileInfo(fileName);
  return info ? info->size : -1;
}

const std::string* ABResVersion::FileMd5(std::string_view fileName) const {
  const auto* found = allFileInfos.Find(std::string(fileName));
  return found != nullptr ? &(*found)->md5 : nullptr;
}

void ABResVersion::PutFileInfo(std::shared_ptr<ABFileInfo> info) {
  const std::string name = info->fileName;
  allFileInfos.Put(name, std::move(info));
}

bool ABResVersion::NeedsUpdate(const ABFileInfo& info, const ABResVersion& other) {
  const auto* held = other.allFileInfos.Find(info.fileName);
  return held == nullptr || !(*held)->Compare(info);
}

int64_t ABResVersion::TotalUpdateSize(const ABResVersion& other) const {
  // 64-bit throughout: a set past 2 GiB must not wrap into a negative size.
  int64_t total = 0;
  if (other.mapFileVersion.empty()) {
    for (const auto& e : allFileInfos) total += e.Value->size;
    return total;
  }
  if (mapFileVersion != other.mapFileVersion) total += mapFileSize;
  for (const auto& e : allFileInfos) {
    if (NeedsUpdate(*e.Value, other)) total += e.Value->size;
  }
  return total;
}

std::vector<std::shared_ptr<ABFileInfo>> ABResVersion::GetUpdateFiles(const ABResVersion& other) const {
  std::vector<std::shared_ptr<ABFileInfo>> files;
  const bool all = other.allFileInfos.Count() == 0;
  for (const auto& e : allFileInfos) {
    if (all || NeedsUpdate(*e.Value, other)) files.push_back(e.Value);
  }
  return files;
}

void ABResVersion::UpdateFinish(std::string_view fileName) {
  if (fileName == currentUpdateFile) updateing = false;
}
