#pragma once

// LocalAndServer: the resource server's addresses. RES_URL ends with "/";
// every other address is derived from it, unversioned after SetResUrl (and
// by default) and under the local version's folder after ResetResUrl.
//
// Threading: main thread only.

#include <string>
#include <string_view>

class LocalAndServer {
 public:
  static constexpr std::string_view APP_SUFFIX = "apk";
  // The built-in resource address that stands until SetResUrl.
  static constexpr std::string_view kDefaultResUrl = "http://127.0.0.1/res/";

  // Sets RES_URL and the unversioned addresses.
  static void SetResUrl(std::string url);
  // Rebuilds the addresses under `localVersion` ("1.2.3").
  static void ResetResUrl(std::string_view localVersion);

  static const std::string& RES_URL();
  static const std::string& RES_BUNDLE_URL();
  static const std::string& RES_MAP_FILE_URL();
  static const std::string& RES_ABVERSION_FILE_URL();
  static const std::string& RES_VERSION_FILE_URL();
  static const std::string& RES_CDNABVERSION_FILE_URL();
  static const std::string& APP_DOWNLOAD_URL();

  // Returns RES_BUNDLE_URL joined with `fileName`, each byte outside the
  // URL's unreserved set (and "/") percent-encoded.
  static std::string BundleUrl(std::string_view fileName);
  // Returns the new client package's address for the server's version
  // text: APP_DOWNLOAD_URL + "Tolvane_Rising-<version>.apk".
  static std::string AppUrl(std::string_view serverVersion);

  // Test hook: back to the default.
  static void TEST_Reset();
};
