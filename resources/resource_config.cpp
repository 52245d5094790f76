#include "resources/resource_config.h"

#include "base/files/confined_folder.h"
#include "resources/path_tool.h"
#include "resources/version_update.h"

std::string ResourceConfig::ABMapPath() {
  return VersionUpdate::Join(CommonComponent::PathTool::GetPersistentDataPath(), VersionUpdate::MapName);
}

std::string ResourceConfig::ABVersionPath() {
  return VersionUpdate::Join(CommonComponent::PathTool::GetPersistentDataPath(), VersionUpdate::ABVersionName);
}

std::string ResourceConfig::BundleFolder(bool export_) {
  if (export_) return CommonComponent::PathTool::GetPersistentDataPath() + "/" + std::string(PATH_DIR_NAME);
  return VersionUpdate::Current().PersistentResourceDir;
}

std::string ResourceConfig::FormatPath(std::string_view name, bool export_) {
  CommonLang::CheckConfinedName(name, CommonLang::NameForm::Path, "bundle name", "the bundle folder");
  const std::string file = std::string(name) + std::string(BUNDLE_SUFFIX);
  if (export_) return BundleFolder(true) + "/" + file;
  return VersionUpdate::Join(BundleFolder(false), file);
}

std::string ResourceConfig::FormatPath(int32_t bundleId, bool export_) {
  const std::string file = std::to_string(bundleId) + std::string(BUNDLE_SUFFIX);
  if (export_) {
    return CommonComponent::PathTool::GetPersistentDataPath() + "/" + std::string(PATH_DIR_NAME) + "/" + file;
  }
  return VersionUpdate::ApplicationDataPath() + "!assets/" + std::string(PATH_DIR_NAME) + "/" + file;
}

int32_t ResourceConfig::GetBackLoadingTime(int32_t backLoadingPriority) noexcept {
  static constexpr int32_t kBudgets[] = {1, 5, 10, 10, 100};
  if (backLoadingPriority < 0 || backLoadingPriority > 4) return 10;
  return kBudgets[backLoadingPriority];
}
