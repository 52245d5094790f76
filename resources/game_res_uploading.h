#pragma once

// GameResUploading: the driver of the start-up update. At each launch with
// bundle resources it compares the package's, the installed and the
// server's versions and moves through UploadingStep: install the packaged
// bundles, replace the application, download changed bundles, or go
// straight to loading. Every step change is reported to one handler, in
// the transition, before the next step acts.
//
// The splash panel starts it (Start), then either destroys it (the check
// ended in Finish) or asks for the progress panel (StartWithProgressUI).
// The steps that move files wait for that panel: they start when it is
// shown, or at once when they are entered while it is up. The panel counts
// as up from StartWithProgressUI until CloseProgressUI or Destroy; a shell
// without panels shows nothing and the steps run as if it did.
//
// Where the splash panel and the driver could miss each other:
// - the check reaches Finish after the splash panel asked for the progress
//   panel: the driver closes the panel, allows loading itself
//   (ResMain::SetCanLoading) and destroys itself, as the splash panel
//   would have done had it seen Finish;
// - InstallFirst entered while the panel is up starts at once.
//
// Step objects hold only a weak link to the driver that made them: a step
// whose driver is gone does nothing more.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/lang/str.h"
#include "resources/ab_version_writer.h"
#include "resources/version_update.h"

class ABResVersion;
class DownloadFromServer;
class GameAppVersion;
class InstallFirst;
class InstallNewClient;
class LocalAndPackage;
class LocalAndServer;
class LocalEmptyAndServer;
class UIResLoading;

class GameResUploading : public std::enable_shared_from_this<GameResUploading> {
 public:
  enum class UploadingStep : int32_t {
    None = 0,
    Start = 1,
    InstallFirst = 2,
    DownloadNewClient = 3,
    InstallNewClient = 4,
    UpdateServer = 5,
    EmptyLocalServer = 6,
    Download = 7,
    ResLoading = 8,
    Finish = 9,
  };
  using UploadStepChangedHandler = std::function<void(UploadingStep step)>;

  // Texts of the local language table the update shows.
  static constexpr int32_t kTextRetry = 3;
  static constexpr int32_t kTextQuit = 4;
  static constexpr int32_t kTextTitle = 5;
  static constexpr int32_t kTextNewClient = 6;
  static constexpr int32_t kTextAgree = 7;
  static constexpr int32_t kTextCopying = 102;
  static constexpr int32_t kTextDownloading = 104;
  static constexpr int32_t kTextLoading = 202;
  static constexpr int32_t kTextMobileDataPrompt = 901;
  static constexpr int32_t kTextWifiPrompt = 902;
  static constexpr int32_t kTextNetError = 903;
  // The built-in sprite behind the progress panel.
  static constexpr std::string_view kPanelBackground = "Res_Bg_Loading";

  // The singleton, made on first use.
  static GameResUploading& Instance();
  // The singleton, or null; never makes one.
  static std::shared_ptr<GameResUploading> Current() noexcept;
  // Deletes the temp folder's "Version.dat" and "ABVersion.dat", closes the
  // singleton's panel and drops the singleton. Nothing without one.
  static void Destroy();

  // Logs, stores `handler` and begins: with local resources the check is
  // over at once (Finish, no record); otherwise step Start and the package
  // comparison.
  void Start(UploadStepChangedHandler handler);
  // Shows the progress panel, then runs ProgressUIStart. Nothing while the
  // panel is up.
  void StartWithProgressUI();
  // Starts the step that waited for the panel (InstallFirst,
  // DownloadNewClient, InstallNewClient, Download); for Finish hands over
  // to loading (see the top comment); nothing for the others.
  void ProgressUIStart();
  // True while the panel is up.
  bool UpLoadingUI() const noexcept { return uploadingUI; }
  void CloseProgressUI();

  // ---- Transitions: each sets Step, tells the handler, then acts ----
  // `localABVersion` may be null (nothing installed yet).
  void ToInstallFirst(std::shared_ptr<ABResVersion> localABVersion);
  void ToInstallNewClient(std::shared_ptr<ABResVersion> localABVersion);
  void ToDownloadNewClient();
  void ToLocalAndServer(std::shared_ptr<GameAppVersion> localVersion, std::shared_ptr<ABResVersion> localABVersion);
  void ToEmptyLocalAndServer(std::shared_ptr<GameAppVersion> localVersion,
                             std::shared_ptr<ABResVersion> localABVersion);
  void ToDownloadFromServer(std::shared_ptr<GameAppVersion> localVersion, std::shared_ptr<ABResVersion> localABVersion,
                            std::shared_ptr<ABResVersion> serverABVersion);
  // Step ResLoading: hands the record to the resource layer and loads the
  // UI resources behind the panel.
  void ToUIResLoading(std::shared_ptr<ABResVersion> abResVerion);
  // Step Finish: hands the record (may be null) to the resource layer and
  // ends the check.
  void ToResLoading(std::shared_ptr<ABResVersion> abResVerion);

  // Writes the persistent "ABVersion.dat": the whole file under a
  // temporary name, then renamed over the old one, so a failed save keeps
  // the previous file. A failure is logged and the caller goes on. A save
  // asked for while one runs is deferred; only the newest is kept.
  void SaveLocalABVersion(std::shared_ptr<ABResVersion> localABVersion);
  // The no-network and download-failed dialogs: text 903, quit on OK
  // (text 4), `resumeCallback` on Cancel (text 3), no close button.
  void ShowNoNetNotice(std::function<void()> resumeCallback);
  void ShowDownloadNetErrNotice(std::function<void()> resumeCallback);

  // Shows `progress` (clamped to 0..100) with `desc` on the panel while it
  // is up.
  void SetProgress(int32_t progress, const CommonLang::Str& desc);
  // Returns the local text `textId` with its first placeholder filled with
  // `arg`; the text as it stands when it holds no valid placeholder.
  static CommonLang::Str LocalTextWith(int32_t textId, std::string_view arg);
  // Quits the application (GameApp::CloseGame).
  static void CloseGame();

  // The local places the update uses: VersionUpdate::Current() unless a
  // test set others.
  static const VersionUpdate::Places& Places();
  static void TEST_SetPlaces(std::optional<VersionUpdate::Places> places);

  UploadStepChangedHandler UploadStepChanged;
  std::shared_ptr<LocalAndPackage> localAndPackage;
  std::shared_ptr<LocalAndServer> localAndServer;
  std::shared_ptr<InstallFirst> installFirst;
  std::shared_ptr<InstallNewClient> installNewClient;
  std::shared_ptr<LocalEmptyAndServer> localEmptyAndServer;
  std::shared_ptr<DownloadFromServer> downloadFromServer;
  std::shared_ptr<UIResLoading> uiResLoading;
  bool uploadingUI = false;
  // The installed record's writer, with its guard against a save inside a save.
  ABVersionWriter abVersionWriter{Places().PersistentABVersionPath};
  UploadingStep Step = UploadingStep::None;

 private:
  void ChangeStep(UploadingStep step);
  void ShowProgressUI();
  void ShowNetErrorDialog(std::function<void()> resumeCallback);
  // Loading is allowed here since the splash panel will not look again.
  void HandOverAfterLastLook();
  // Sets ResMain's ABBV, ABMV, ABSV from "a.b.c"; logs and keeps them on a
  // text that is not three numbers.
  static void SetABVersionNumbers(const std::string& strVersion);

  bool mProgressUIAsked = false;
};
