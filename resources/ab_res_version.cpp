#include "resources/ab_res_version.h"

#include <utility>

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

Platform::Engine::Routine ABResVersion::UpdateFilesAsync(std::shared_ptr<const ABResVersion> other,
                                                         NeedUpdateCallback needUpdateCallback,
                                                         ProgressCallback progressCallback,
                                                         FinishCallback finishCallback) {
  if (!other) other = std::make_shared<ABResVersion>();  // nothing installed: every file
  return Walk(weak_from_this().lock(), this, std::move(other), std::move(needUpdateCallback), nullptr,
              std::move(progressCallback), std::move(finishCallback));
}

Platform::Engine::Routine ABResVersion::ForeachAllFilesAsync(ForeachCallback foreachCallback,
                                                             ProgressCallback progressCallback,
                                                             FinishCallback finishCallback) {
  return Walk(weak_from_this().lock(), this, nullptr, nullptr, std::move(foreachCallback),
              std::move(progressCallback), std::move(finishCallback));
}

Platform::Engine::Routine ABResVersion::Walk(std::shared_ptr<ABResVersion> keep, ABResVersion* record,
                                             std::shared_ptr<const ABResVersion> other, NeedUpdateCallback needUpdate,
                                             ForeachCallback foreach, ProgressCallback progress,
                                             FinishCallback finish) {
  std::vector<std::string> names;
  if (other) {
    for (const auto& info : record->GetUpdateFiles(*other)) names.push_back(info->fileName);
  } else {
    for (const auto& e : record->allFileInfos) names.push_back(e.Key);
  }
  const auto total = static_cast<int32_t>(names.size());
  if (progress) progress(0, total);
  // `done` may be kept by the file's routine; it holds the record too.
  const UpdateDone done = [keep, record](const std::string& fileName) { record->UpdateFinish(fileName); };
  Platform::Engine::WaitUntil finished([record] { return !record->updateing; });
  for (int32_t index = 0; index < total;) {
    const std::string& fileName = names[static_cast<size_t>(index)];
    record->currentUpdateFile = fileName;
    record->updateing = true;
    if (needUpdate) {
      co_await needUpdate(fileName, done);
    } else if (foreach) {
      foreach(fileName, done);
    }
    co_await finished;
    ++index;
    if (progress) progress(index, total);
  }
  if (finish) finish();
}
