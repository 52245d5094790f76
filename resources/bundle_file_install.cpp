#include "resources/bundle_file_install.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/files/confined_folder.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "resources/ab_file_info.h"
#include "resources/ab_res_map.h"
#include "resources/ab_res_version.h"
#include "resources/game_res_uploading.h"
#include "resources/local_and_server.h"
#include "resources/res_main.h"
#include "resources/version_update.h"

namespace {

void InstallRemove(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
}

bool InstallSameDigest(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> BundleFileInstall::BundlePath(std::string_view folder, std::string_view fileName) {
  try {
    CommonLang::CheckConfinedName(fileName, CommonLang::NameForm::Path, "bundle file name", "the bundle folder");
  } catch (const CommonLang::PathRefusedException& e) {
    Fun::LogErr(std::string("GameResUploading ") + e.what());
    return std::nullopt;
  }
  std::string path = VersionUpdate::Join(folder, fileName);
  // Package addresses are read by the engine's loader; only local folders
  // can be checked as paths.
  if (folder.find("://") != std::string_view::npos) return path;
  if (!CommonLang::LexicallyInside(std::string(folder), path)) {
    Fun::LogErr("GameResUploading bundle file name '" + std::string(fileName) + "' leaves the bundle folder");
    return std::nullopt;
  }
  // A folder on the way (or the file) that links out would take the write
  // out of the folder: the file goes to its real place inside, or nowhere.
  try {
    return CommonLang::ConfinedFolder(std::string(folder), "the bundle folder", "bundle file name")
        .WritablePathOf(path)
        .string();
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("GameResUploading ") + e.what());
    return std::nullopt;
  }
}

bool BundleFileInstall::Matches(const std::string& path, int64_t size, std::string_view md5) {
  std::error_code error;
  const auto actual = std::filesystem::file_size(path, error);
  if (error || size < 0 || actual != static_cast<uint64_t>(size)) return false;
  return md5.empty() || InstallSameDigest(VersionUpdate::GetMD5(path), md5);
}

bool BundleFileInstall::MoveInto(const std::string& temp, const std::string& target) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
  std::filesystem::rename(temp, target, error);
  if (error) {
    Fun::LogErr("GameResUploading cannot move " + temp + " to " + target + ": " + error.message());
    InstallRemove(temp);
    return false;
  }
  return true;
}

BundleFileInstall::Done BundleFileInstall::Placing(std::function<bool()> place, Done onFailed, Done onDone) {
  return [place = std::move(place), onFailed = std::move(onFailed), onDone = std::move(onDone)] {
    if (place()) {
      onDone();
    } else {
      onFailed();
    }
  };
}

bool BundleFileInstall::PlaceBundle(const std::string& temp, const std::string& target, const ABFileInfo& info) {
  if (!Matches(temp, info.size, info.md5)) {
    Fun::LogErr("GameResUploading bundle file '" + info.fileName + "' does not match its size " +
                std::to_string(info.size) + " and digest " + info.md5);
    InstallRemove(temp);
    return false;
  }
  return MoveInto(temp, target);
}

bool BundleFileInstall::PlaceMap(const std::string& temp, int64_t size) {
  const VersionUpdate::Places& places = GameResUploading::Places();
  // A size of 0 is a set that does not know its map's size.
  if (size > 0 && !Matches(temp, size, {})) {
    Fun::LogErr("GameResUploading ABMap.dat does not match its size " + std::to_string(size));
    InstallRemove(temp);
    return false;
  }
  try {
    (void)ABResMap::ReadFile(temp);
  } catch (const std::exception& e) {
    Fun::LogErr(std::string("GameResUploading ABMap.dat unreadable: ") + e.what());
    InstallRemove(temp);
    return false;
  }
  return MoveInto(temp, places.PersistentMapPath);
}

Platform::Engine::Routine BundleFileInstall::DownloadBundle(const ABFileInfo& info, Progress progress, Done onFailed,
                                                            Done onDone) {
  const VersionUpdate::Places& places = GameResUploading::Places();
  const auto temp = BundlePath(places.TempBundlesDir, info.fileName);
  const auto target = BundlePath(places.PersistentResourceDir, info.fileName);
  if (!temp || !target) {
    onFailed();
    return {};
  }
  Done placed = Placing([temp = *temp, target = *target, info] { return PlaceBundle(temp, target, info); }, onFailed,
                        std::move(onDone));
  return Resource::ResMain::DownloadFileAsync(
      info.fileName, LocalAndServer::BundleUrl(info.fileName), *temp, std::move(progress),
      [onFailed](const std::string& /*key*/) { onFailed(); }, std::move(placed));
}

Platform::Engine::Routine BundleFileInstall::CopyBundle(const ABFileInfo& info, Done onFailed, Done onDone) {
  const VersionUpdate::Places& places = GameResUploading::Places();
  const auto from = BundlePath(places.StreammingResourceDir, info.fileName);
  const auto temp = BundlePath(places.TempBundlesDir, info.fileName);
  const auto target = BundlePath(places.PersistentResourceDir, info.fileName);
  if (!from || !temp || !target) {
    onFailed();
    return {};
  }
  Done placed = Placing([temp = *temp, target = *target, info] { return PlaceBundle(temp, target, info); }, onFailed,
                        std::move(onDone));
  return Resource::ResMain::CopyFileAsync(*from, *temp, std::move(placed),
                                          [onFailed](const std::string& /*error*/) { onFailed(); });
}

void BundleFileInstall::CopyPackageSet(std::string_view key, std::weak_ptr<GameResUploading> owner,
                                       std::shared_ptr<ABResVersion> package, std::shared_ptr<ABResVersion> installed,
                                       std::function<void(int32_t percent)> onProgress, Done onFailed, Done onDone) {
  auto copyFile = [package, installed, onFailed](const std::string& fileName,
                                                 ABResVersion::UpdateDone done) -> Platform::Engine::Routine {
    const std::shared_ptr<ABFileInfo> info = package->GetFileInfo(fileName);
    if (!info) {
      onFailed();
      return {};
    }
    return CopyBundle(*info, onFailed, [info, installed, done = std::move(done)] {
      installed->PutFileInfo(std::make_shared<ABFileInfo>(*info));
      done(info->fileName);
    });
  };
  auto progress = [owner, installed, onProgress = std::move(onProgress)](int32_t index, int32_t total) {
    const int32_t percent = total > 0 ? static_cast<int32_t>(int64_t{index} * 100 / total) : 0;
    onProgress(percent);
    if (auto driver = owner.lock()) {
      driver->SetProgress(percent, Resource::ResMain::LocalLanguage(GameResUploading::kTextCopying));
      driver->SaveLocalABVersion(installed);
    }
  };
  auto copyMap = [package, onFailed, onDone = std::move(onDone)] { CopyMap(*package, onFailed, onDone); };
  CoroutineMgr& coroutines = CoroutineMgr::CheckedInstance();
  coroutines.StopKeyCor(key);  // a walk left over from an earlier attempt
  coroutines.StarCor(key, package->UpdateFilesAsync(installed, std::move(copyFile), std::move(progress),
                                                    std::move(copyMap)));
}

void BundleFileInstall::DownloadMap(const ABResVersion& server, Progress progress, Done onFailed, Done onDone) {
  const std::string temp = GameResUploading::Places().TempVerisionMapPath;
  Done placed = Placing([temp, size = int64_t{server.mapFileSize}] { return PlaceMap(temp, size); }, onFailed,
                        std::move(onDone));
  Resource::ResMain::DownloadFile(
      "DownloadMap", LocalAndServer::RES_MAP_FILE_URL(), temp, std::move(progress),
      [onFailed](const std::string& /*key*/) { onFailed(); }, std::move(placed));
}

void BundleFileInstall::CopyMap(const ABResVersion& package, Done onFailed, Done onDone) {
  const VersionUpdate::Places& places = GameResUploading::Places();
  const std::string temp = places.TempVerisionMapPath;
  Done placed = Placing([temp, size = int64_t{package.mapFileSize}] { return PlaceMap(temp, size); }, onFailed,
                        std::move(onDone));
  Resource::ResMain::CopyFile("ABMap", places.StreammingMapPath, temp, std::move(placed),
                              [onFailed](const std::string& /*error*/) { onFailed(); });
}
