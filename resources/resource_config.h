#pragma once

// ResourceConfig: the resource layer's constants and bundle file paths.

#include <cstdint>
#include <string>
#include <string_view>

class ResourceConfig {
 public:
  static constexpr int64_t BUNDLE_TIME_OUT = 30000;  // ms a released bundle stays loaded
  static constexpr int32_t MAX_CACHE_BUNDLE_SIZE = 20;
  static constexpr int32_t MAX_POOL_COUNT = 1024;
  static constexpr std::string_view BUNDLE_SUFFIX = "";
  static constexpr std::string_view PATH_DIR_NAME = "bundle";

  // The persistent folder joined with "ABMap.dat" and "ABVersion.dat".
  static std::string ABMapPath();
  static std::string ABVersionPath();

  // Returns the file path of bundle `name`: with `export_`, under the
  // persistent folder's "bundle"; without, VersionUpdate's installed
  // bundle folder joined with it. Throws CommonLang::PathRefusedException
  // for a name that would leave the folder.
  static std::string FormatPath(std::string_view name, bool export_);
  // The folder FormatPath(name, export_) joins a name to.
  static std::string BundleFolder(bool export_);
  // The same for a numeric id; without `export_` a path inside the
  // package file.
  static std::string FormatPath(int32_t bundleId, bool export_);
  // Returns the per-frame loading budget in ms for a loading priority:
  // 0 to 4 give 1, 5, 10, 10, 100; any other value 10.
  static int32_t GetBackLoadingTime(int32_t backLoadingPriority) noexcept;
};
