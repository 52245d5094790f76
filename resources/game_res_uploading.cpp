/*
 * Steers the update as a chain of steps. Start goes straight to the end for local assets,
 * otherwise to the comparison with the package; after that the To... transitions record the step
 * and start the object that carries it out. Steps that need the panel wait for it: a transition
 * starts them at once when it is up, otherwise ProgressUIStart does so later from the recorded
 * Step. Destroy gives up the single shared instance and can be reached from inside a transition,
 * which therefore holds its own reference until it returns.
 */
#include "resources/game_res_uploading.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "base/lang/composite_format.h"
#include "frame/game_app.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/fun.h"
#include "platform/device/app_lifecycle.h"
#include "resources/ab_res_version.h"
#include "resources/download_from_server.h"
#include "resources/game_app_version.h"
#include "resources/install_first.h"
#include "resources/install_new_client.h"
#include "resources/local_and_package.h"
#include "resources/local_and_server.h"
#include "resources/local_empty_and_server.h"
#include "resources/ports/update_ui_port.h"
#include "resources/res_main.h"
#include "resources/resource_manager.h"
#include "resources/ui_res_loading.h"

namespace {

// Holds the one owning pointer. It is null before the first Instance call and again after Destroy,
// when the next Instance call builds a fresh object.
std::shared_ptr<GameResUploading>& UploadingInstance() {
  static std::shared_ptr<GameResUploading> instance;
  return instance;
}

std::optional<VersionUpdate::Places>& UploadingTestPlaces() {
  static std::optional<VersionUpdate::Places> places;
  return places;
}

void UploadingRemoveFile(const std::string& path) {
  // The error code overload reports a missing file or a failed removal without throwing, and the
  // result is dropped, so Destroy carries on either way.
  std::error_code error;
  std::filesystem::remove(path, error);
}

}  // namespace

// ---- singleton ----

GameResUploading& GameResUploading::Instance() {
  std::shared_ptr<GameResUploading>& instance = UploadingInstance();
  if (!instance) instance = std::make_shared<GameResUploading>();
  return *instance;
}

// Unlike Instance, this creates nothing and may return null.
std::shared_ptr<GameResUploading> GameResUploading::Current() noexcept { return UploadingInstance(); }

void GameResUploading::Destroy() {
  const VersionUpdate::Places& places = Places();
  // The temporary version files are removed even when no instance exists.
  UploadingRemoveFile(places.TempVersionVersionPath);
  UploadingRemoveFile(places.TempVersionABVersionPath);
  // Kept alive to the end of this call: Destroy may run inside one of its
  // own operations.
  const std::shared_ptr<GameResUploading> instance = std::move(UploadingInstance());
  // The shared pointer was emptied above, so a nested Destroy during the closing finds no instance
  // and does not close the panel again.
  if (instance && instance->uploadingUI) instance->CloseProgressUI();
}

const VersionUpdate::Places& GameResUploading::Places() {
  const std::optional<VersionUpdate::Places>& places = UploadingTestPlaces();
  // Places set by a test win until TEST_SetPlaces is called with nullopt.
  return places ? *places : VersionUpdate::Current();
}

void GameResUploading::TEST_SetPlaces(std::optional<VersionUpdate::Places> places) {
  UploadingTestPlaces() = std::move(places);
}

// ---- start and panel ----

void GameResUploading::Start(UploadStepChangedHandler handler) {
  Resource::ResMain& resMain = Resource::ResMain::Instance();
  Fun::OutputLog(3, std::string("GameResUploading  Start  ") + CommonLang::BoolToText(resMain.IsLocalAssets()));
  // Stored before either path, so the handler hears the first step too: Finish for local assets,
  // Start otherwise.
  UploadStepChanged = std::move(handler);
  if (resMain.IsLocalAssets()) {
    ToResLoading(nullptr);
    return;
  }
  ChangeStep(UploadingStep::Start);
  // The step object is owned here and gets only a weak pointer back, so the two do not keep each
  // other alive.
  localAndPackage = std::make_shared<LocalAndPackage>(weak_from_this());
  localAndPackage->Start();
}

void GameResUploading::StartWithProgressUI() {
  if (uploadingUI) return;
  // Remembered for ToResLoading, which hands over by itself only when the panel was asked for.
  mProgressUIAsked = true;
  ShowProgressUI();
}

void GameResUploading::ShowProgressUI() {
  const std::shared_ptr<IUiShell> shell = GetUiShell();
  shell->CreatePanelUploading("PanelUploading");
  shell->ShowPanelUploading(CommonLang::Str(std::string(kPanelBackground)), true, false);
  // Set before ProgressUIStart, because SetProgress drops whatever a step reports while this is
  // false.
  uploadingUI = true;
  ProgressUIStart();
}

void GameResUploading::ProgressUIStart() {
  const std::shared_ptr<GameResUploading> keep = shared_from_this();
  switch (Step) {
    // The object was built while the panel was down, so its transition did not start it. A step
    // entered with the panel up is started there instead.
    case UploadingStep::InstallFirst:
      if (installFirst) installFirst->Start();
      break;
    case UploadingStep::DownloadNewClient:
      if (localAndServer) localAndServer->StartDownloadNewClient();
      break;
    case UploadingStep::InstallNewClient:
      if (installNewClient) installNewClient->CheckABVersion();
      break;
    case UploadingStep::Download:
      if (downloadFromServer) downloadFromServer->Start();
      break;
    case UploadingStep::Finish:
      HandOverAfterLastLook();  // the check ended while the panel was on its way
      break;
    default:
      break;  // the running step finds the panel up when it gets there
  }
}

void GameResUploading::CloseProgressUI() {
  // Cleared first, so progress reported while the panel is being destroyed no longer goes to it.
  uploadingUI = false;
  GetUiShell()->DestroyPanelUploading();
}

void GameResUploading::HandOverAfterLastLook() {
  if (uploadingUI) CloseProgressUI();
  Resource::ResMain::Instance().SetCanLoading(true);
  // Only the current instance destroys itself; one that was already given up must not take down
  // its successor.
  if (UploadingInstance().get() == this) Destroy();
}

void GameResUploading::SetProgress(int32_t progress, const CommonLang::Str& desc) {
  if (!uploadingUI) return;
  GetUiShell()->SetPanelUploadingProgress(std::clamp(progress, 0, 100), desc, false);
}

// ---- transitions ----

void GameResUploading::ChangeStep(UploadingStep step) {
  Step = step;
  // Step is already updated here, so a handler that reads it sees the new value.
  if (UploadStepChanged) UploadStepChanged(step);
}

void GameResUploading::ToInstallFirst(std::shared_ptr<ABResVersion> localABVersion) {
  // The handler or the started step can run through to Destroy; without this reference the object
  // could be freed while the function still uses its members.
  const std::shared_ptr<GameResUploading> keep = shared_from_this();
  ChangeStep(UploadingStep::InstallFirst);
  installFirst = std::make_shared<InstallFirst>(weak_from_this(), std::move(localABVersion));
  if (uploadingUI) installFirst->Start();
}

void GameResUploading::ToInstallNewClient(std::shared_ptr<ABResVersion> localABVersion) {
  const std::shared_ptr<GameResUploading> keep = shared_from_this();
  ChangeStep(UploadingStep::InstallNewClient);
  if (GameApp* app = GameApp::Registered()) app->IsUpdate = true;
  installNewClient = std::make_shared<InstallNewClient>(weak_from_this(), std::move(localABVersion));
  if (uploadingUI) installNewClient->CheckABVersion();
}

void GameResUploading::ToDownloadNewClient() {
  const std::shared_ptr<GameResUploading> keep = shared_from_this();
  ChangeStep(UploadingStep::DownloadNewClient);
  // The existing localAndServer goes on with the client download, so no new object is built for
  // this step.
  if (uploadingUI && localAndServer) localAndServer->StartDownloadNewClient();
}

void GameResUploading::ToLocalAndServer(std::shared_ptr<GameAppVersion> localVersion,
                                        std::shared_ptr<ABResVersion> localABVersion) {
  const std::shared_ptr<GameResUploading> keep = shared_from_this();
  Fun::OutputLog(3, std::string("GameResUploading ToLocalAndServer"));
  ChangeStep(UploadingStep::UpdateServer);
  // The retry of a failed download arrives here as well; the assignment lets go of the previous
  // comparison object.
  localAndServer = std::make_shared<LocalAndServer>(weak_from_this(), std::move(localVersion), std::move(localABVersion));
  localAndServer->Start();
}

void GameResUploading::ToEmptyLocalAndServer(std::shared_ptr<GameAppVersion> localVersion,
                                             std::shared_ptr<ABResVersion> localABVersion) {
  const std::shared_ptr<GameResUploading> keep = shared_from_this();
  Fun::OutputLog(3, std::string("GameResUploading ToEmptyLocalAndServer"));
  ChangeStep(UploadingStep::EmptyLocalServer);
  localEmptyAndServer =
      std::make_shared<LocalEmptyAndServer>(weak_from_this(), std::move(localVersion), std::move(localABVersion));
  localEmptyAndServer->CheckNet();
}

void GameResUploading::ToDownloadFromServer(std::shared_ptr<GameAppVersion> localVersion,
                                            std::shared_ptr<ABResVersion> localABVersion,
                                            std::shared_ptr<ABResVersion> serverABVersion) {
  const std::shared_ptr<GameResUploading> keep = shared_from_this();
  ChangeStep(UploadingStep::Download);
  if (GameApp* app = GameApp::Registered()) app->IsUpdate = true;
  downloadFromServer = std::make_shared<DownloadFromServer>(weak_from_this(), std::move(localVersion),
                                                            std::move(localABVersion), std::move(serverABVersion));
  if (uploadingUI) downloadFromServer->Start();
}

void GameResUploading::SetABVersionNumbers(const std::string& strVersion) {
  Resource::ResMain& resMain = Resource::ResMain::Instance();
  // A scratch record used only for its parser. Parse throws before ResMain is touched, so its
  // three numbers change together or not at all.
  GameAppVersion numbers;
  numbers.version = strVersion;
  try {
    numbers.Parse();
  } catch (const std::exception& e) {
    // The hand-over goes on: a bad text only leaves the numbers as they were.
    Fun::LogErr(std::string("GameResUploading StrABVersion '") + strVersion + "' is not three numbers: " + e.what());
    return;
  }
  // For "1.4.12" these become 1, 4 and 12.
  resMain.ABBV = numbers.BigV;
  resMain.ABMV = numbers.MidV;
  resMain.ABSV = numbers.SmlV;
  Fun::OutputLog(1, "ABBV " + std::to_string(resMain.ABBV));
  Fun::OutputLog(1, "ABMV " + std::to_string(resMain.ABMV));
  Fun::OutputLog(1, "ABSV " + std::to_string(resMain.ABSV));
}

void GameResUploading::ToUIResLoading(std::shared_ptr<ABResVersion> abResVerion) {
  const std::shared_ptr<GameResUploading> keep = shared_from_this();
  ChangeStep(UploadingStep::ResLoading);
  if (abResVerion) {
    Fun::OutputLog(1, "device " + abResVerion->device);
    Fun::OutputLog(1, "version " + abResVerion->version);
    Fun::OutputLog(1, "StrABVersion " + abResVerion->strVersion);
    // Taken over even when empty, whereas the three numbers change only for a text that parses.
    Resource::ResMain::Instance().StrABVersion = abResVerion->strVersion;
    if (!abResVerion->strVersion.empty()) {
      // Parts are dots plus one, so "1.2.3" logs 3. The count is only logged and does not decide
      // anything.
      const auto parts = std::ranges::count(abResVerion->strVersion, '.') + 1;
      Fun::OutputLog(1, "abVersionValue Length = " + std::to_string(parts));
      SetABVersionNumbers(abResVerion->strVersion);
    }
  }
  // Comes after the reads above, since the move leaves abResVerion null.
  ResourceManager::SetABResVersion(std::move(abResVerion));
  uiResLoading = std::make_shared<UIResLoading>(weak_from_this());
  uiResLoading->Start();
}

void GameResUploading::ToResLoading(std::shared_ptr<ABResVersion> abResVerion) {
  const std::shared_ptr<GameResUploading> keep = shared_from_this();
  Fun::OutputLog(3, std::string("GameResUploading ToResLoading"));
  ChangeStep(UploadingStep::Finish);
  if (abResVerion && !abResVerion->strVersion.empty()) SetABVersionNumbers(abResVerion->strVersion);
  ResourceManager::SetABResVersion(std::move(abResVerion));
  Resource::ResMain::Instance().ResCheckOver();
  // Last, because it can destroy the instance. If the panel was not asked for yet, the object
  // rests in Finish until StartWithProgressUI, whose ProgressUIStart then does the hand-over.
  if (mProgressUIAsked) HandOverAfterLastLook();
}

// ---- the installed record ----

void GameResUploading::SaveLocalABVersion(std::shared_ptr<ABResVersion> localABVersion) {
  abVersionWriter.SaveLocalABVersion(localABVersion);
}

// ---- dialogs ----

CommonLang::Str GameResUploading::LocalTextWith(int32_t textId, std::string_view arg) {
  const CommonLang::Str text = Resource::ResMain::LocalLanguage(textId);
  // A null text is returned as it is, before anything tries to format it.
  if (text.IsNull()) return text;
  try {
    return CommonLang::Str(CommonLang::FormatOf(text.view(), arg));
  } catch (const std::exception&) {
    return text;  // a text from data with a broken placeholder is shown as it stands
  }
}

void GameResUploading::CloseGame() {
  // Without a registered app the platform's own quit is used, so the button also works in that
  // state.
  if (GameApp* app = GameApp::Registered()) {
    app->CloseGame();
  } else {
    Platform::Device::CurrentAppLifecycle().Quit();
  }
}

// Both notices below show this same dialog; they differ only in the callback behind the retry
// button.
void GameResUploading::ShowNetErrorDialog(std::function<void()> resumeCallback) {
  using Resource::ResMain;
  Resource::UpdateUiPort::Get().ShowNetError(ResMain::LocalLanguage(kTextTitle), ResMain::LocalLanguage(kTextNetError),
                                             ResMain::LocalLanguage(kTextQuit), [] { CloseGame(); },
                                             ResMain::LocalLanguage(kTextRetry), std::move(resumeCallback), false);
}

void GameResUploading::ShowNoNetNotice(std::function<void()> resumeCallback) {
  ShowNetErrorDialog(std::move(resumeCallback));
}

void GameResUploading::ShowDownloadNetErrNotice(std::function<void()> resumeCallback) {
  ShowNetErrorDialog(std::move(resumeCallback));
}
