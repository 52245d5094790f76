#pragma once

// DownloadFromServer: the download of the server's changed bundle files.
// It asks the player to agree to the download's size (a prompt worded for
// mobile data or for Wi-Fi; no network shows the no-network dialog), then
// downloads, one at a time, every server bundle file that the installed
// record lacks or holds with another digest; each is checked and put in
// place before the installed record takes its entry and is saved. Then the
// server's asset map when its version differs, and the installed record
// takes the server's set versions; loading follows behind the panel.
//
// A failed or damaged download shows the download-failed dialog, whose
// retry goes back to the server comparison with the records as they stand,
// so files already installed are not fetched again.
//
// Sizes are 64-bit; the panel shows whole per cent of the prompt's total,
// at most 100 and 0 for an empty total.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "game_utils/string_builder_pool.h"
#include "resources/game_res_uploading.h"
#include "platform/engine/routine.h"
#include "resources/ab_res_version.h"

class GameAppVersion;
class GameResUploading;

class DownloadFromServer : public std::enable_shared_from_this<DownloadFromServer> {
 public:
  static constexpr std::string_view kWalkKey = "DownloadUpdateRes";

  // Takes a text builder from the pool and points the addresses at
  // `localVersion`'s folder.
  DownloadFromServer(std::weak_ptr<GameResUploading> owner, std::shared_ptr<GameAppVersion> localVersion,
                     std::shared_ptr<ABResVersion> localABVersion, std::shared_ptr<ABResVersion> serverABVersion);
  ~DownloadFromServer();
  DownloadFromServer(const DownloadFromServer&) = delete;
  DownloadFromServer& operator=(const DownloadFromServer&) = delete;

  void Start();

  std::shared_ptr<ABResVersion> serverABVersion;
  std::shared_ptr<ABResVersion> localABVersion;
  std::shared_ptr<GameAppVersion> localVersion;
  int64_t totalDownloadSize = 0;
  int64_t currentDownloadSize = 0;
  int32_t downloadProgress = 0;
  StringBuilder sb;
  std::string StrTotalSize;
  int64_t fileDownloadSize = 0;
  int64_t tempDownloadSize = 0;

 private:
  void CheckNet();
  void ResumeCheckNet() { CheckNet(); }
  void ToWifiNetRequest() { ShowSizePrompt(GameResUploading::kTextWifiPrompt); }
  void ToNormalNetRequest() { ShowSizePrompt(GameResUploading::kTextMobileDataPrompt); }
  void ShowSizePrompt(int32_t textId);
  void ToAgree();
  Platform::Engine::Routine DownloadABFile(const std::string& fileName, ABResVersion::UpdateDone callback);
  void DownloadSizeProgress(const std::string& key, float progress);
  void DownloadProgress(int32_t /*current*/, int32_t /*total*/) {}
  void DownloadABComplete();
  void DownloadMapProgress(const std::string& key, float progress);
  void DownloadMapComplete();
  void ToResLoading();
  // The download-failed dialog; its retry goes back to the server
  // comparison.
  void Fail();
  // Shows `bytes` of totalDownloadSize on the panel.
  void ShowBytes(int64_t bytes);
  void Finish();

  std::weak_ptr<GameResUploading> mOwner;
};
