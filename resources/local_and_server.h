#pragma once

// LocalAndServer: the resource server's addresses, and the update step
// that compares the installed versions with the server's.
//
// The addresses: RES_URL ends with "/"; every other address is derived
// from it, unversioned after SetResUrl (and by default) and under the
// local version's folder after ResetResUrl. An https RES_URL makes every
// address https (certificates checked); plain http stays possible.
//
// The step (made with the installed records, which points the addresses at
// the installed version): tests the network, downloads the server's
// "Version.dat"; an installed application behind the server's in its
// first or second number needs a new client (a dialog that opens the
// package's address); otherwise it downloads the server's "ABVersion.dat"
// and either goes to loading (the same set) or to the download of the
// changed bundles. No network, a failed download or a damaged server file
// shows a dialog whose retry runs the step again from the network test.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>

class ABResVersion;
class GameAppVersion;
class GameResUploading;

class LocalAndServer : public std::enable_shared_from_this<LocalAndServer> {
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

  // Points the addresses at `localVersion`'s folder (ResetResUrl).
  LocalAndServer(std::weak_ptr<GameResUploading> owner, std::shared_ptr<GameAppVersion> localVersion,
                 std::shared_ptr<ABResVersion> localABVersion);
  virtual ~LocalAndServer() = default;
  LocalAndServer(const LocalAndServer&) = delete;
  LocalAndServer& operator=(const LocalAndServer&) = delete;

  virtual void Start();
  void CheckNet();
  // The new-client dialog: OK (text 7) opens the package's address, Cancel
  // (text 4) quits.
  void StartDownloadNewClient();

  std::shared_ptr<GameAppVersion> localVersion;
  std::shared_ptr<GameAppVersion> serverVersion;
  std::shared_ptr<ABResVersion> localABVersion;
  std::shared_ptr<ABResVersion> serverABVersion;

 protected:
  // The step's name in its log lines.
  virtual std::string_view LogName() const { return "LocalAndServer"; }
  void ResumeCheckNet() { CheckNet(); }
  void DownloadGameVersion();
  virtual void VersionDownloadFinished();
  // Reads the downloaded "Version.dat" into serverVersion; on damage shows
  // the retry dialog and returns false.
  bool ReadServerVersion();
  void CheckVersion();
  virtual void ToDownloadNewClient();
  void GoToAppDownloadUrl();
  void ToResVersionCheck();
  void ABVersionDownloadFinished();
  // What follows the server's bundle set: loading when it is the installed
  // one, else the download.
  virtual void AfterServerABVersion();
  void ToResLoading();
  virtual void ToDownloadFromServer();
  // The download-failed dialog, whose retry runs Start again.
  void ShowRetry();
  void Finish();
  // Logs "GameResUploading <LogName> <what>".
  void LogStep(std::string_view what) const;

  std::weak_ptr<GameResUploading> mOwner;
};
