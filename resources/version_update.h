#pragma once

// VersionUpdate: the names and local places of the version and bundle
// files: in the package's asset folder (readable only through the
// engine's file loader), in the persistent folder, its "temp" working
// copies and its "cdn" folder. The places are computed once, on first use
// of Current(), from the persistent folder and the application's data
// path; Compute gives them for any two folders.

#include <string>
#include <string_view>

class VersionUpdate {
 public:
  static constexpr std::string_view MapName = "ABMap.dat";
  static constexpr std::string_view VersionName = "Version.dat";
  static constexpr std::string_view ABVersionName = "ABVersion.dat";
  static constexpr std::string_view ResourceDir = "bundle";
  static constexpr std::string_view TempDir = "temp";
  static constexpr std::string_view TempCDNDir = "cdn";
  static constexpr std::string_view CDNABVersionName = "CDNABVersion.dat";
  static constexpr std::string_view AppFileName = "Tolvane_Rising";
  static constexpr std::string_view StreamDirName = "streamAssets";

  struct Places {
    std::string StreamingAssetsPath;
    std::string StreammingVersionPath;
    std::string StreammingABVersionPath;
    std::string StreammingMapPath;
    std::string StreammingResourceDir;
    std::string PersistentVersionPath;
    std::string PersistentABVersionPath;
    std::string PersistentMapPath;
    std::string PersistentResourceDir;
    std::string TempVersionFileDir;
    std::string TempVersionVersionPath;
    std::string TempVersionABVersionPath;
    std::string TempCDNVersionFileDir;
    std::string TempCDNABVersionPath;
    std::string LocalStreamDir;
    std::string LocalStreamVersionPath;
    std::string TempVerisionMapPath;
    std::string TempBundlesDir;
  };

  // Returns `left` and `right` with one "/" between them, unless `left`
  // already ends with one.
  static std::string Join(std::string_view left, std::string_view right);
  // Returns the places for `persistent` and the package's data path
  // `applicationDataPath` (the package file).
  static Places Compute(std::string_view persistent, std::string_view applicationDataPath);
  // Returns the places of this run, computed on first use. Thread-safe.
  static const Places& Current();

  // The package file's path; empty until the host sets it. Set it before
  // the first use of Current().
  static std::string ApplicationDataPath();
  static void SetApplicationDataPath(std::string path);

  // Returns the MD5 digest of the file's bytes as 32 lower-case hex
  // digits, or the empty text when it cannot be read.
  static std::string GetMD5(const std::string& file);
};
