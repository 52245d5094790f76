/*
 * Decides at start-up between the consent panel and the splash panel, and later starts the
 * resource update. Start reads the permission and the stored agreement; the panel's answer comes
 * back through OnPermissionPanelChoice, which may lead to a system request whose answer arrives in
 * OnPermissionAnswer. Callbacks reach the gate through a weak handle, while the update routine
 * uses it directly and is therefore stopped by the destructor.
 */
#include "frame/app_permission.h"

#include <utility>

#include "frame/coroutine_mgr.h"
#include "frame/ports/res_update_port.h"
#include "frame/ports/start_panels.h"
#include "game_utils/fun.h"
#include "platform/device/app_lifecycle.h"
#include "platform/device/permission_service.h"
#include "platform/device/preferences.h"
#include "platform/engine/runtime.h"

namespace {

constexpr int32_t kPermissionLogLevel = 3;

std::string PermissionRequestLine(std::string_view permission) {
  return "Premission Request " + std::string(permission);
}

// Clears the running mark of the "StartApp" routine when its frame goes,
// whether it ends or is stopped.
struct StartAppRunMark {
  explicit StartAppRunMark(bool& flag) : mFlag(flag) { mFlag = true; }
  ~StartAppRunMark() { mFlag = false; }
  StartAppRunMark(const StartAppRunMark&) = delete;
  StartAppRunMark& operator=(const StartAppRunMark&) = delete;
  bool& mFlag;
};

}  // namespace

AppPermission::AppPermission()
    : AppPermission(PlatformManager::IsMobile(), PlatformManager::PlatformStage()) {}

AppPermission::AppPermission(bool isMobile, PlatformManager::Stage stage)
    : needPermissions{std::string(kBootCompletedPermission)},
      mIsMobile(isMobile),
      mStage(stage),
      mSelf(std::make_shared<AppPermission*>(this)) {}

AppPermission::~AppPermission() {
  // The key is stopped only while this gate's routine runs. The routine uses the gate's members,
  // and its mark writes to mStartAppRunning when the frame goes, so it must be stopped while they
  // still exist.
  if (!mStartAppRunning) return;
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(kStartAppKey);
}

void AppPermission::Start() {
  if (IsAndroid()) {
    m_IsGetAllPermission = HasAndroidAllPremission();
    if (!m_IsGetAllPermission) {
      // Shown whenever the permission is missing, even after an agreement.
      ShowPanelPermission();
      return;
    }
  }
  // The default of 0 makes a player who never answered count as one who refused.
  if (Platform::Device::CurrentPreferences().GetInt(kPermissionAgreeKey, 0) != 0) {
    ShowPanelSharp();
  } else {
    ShowPanelPermission();
  }
}

bool AppPermission::HasAndroidAllPremission() const {
  const Platform::Device::PermissionService& service = Platform::Device::CurrentPermissionService();
  // An empty list counts as all granted.
  for (const std::string& permission : needPermissions)
    if (!service.IsGranted(permission)) return false;
  return true;
}

void AppPermission::OnPermissionPanelChoice(bool agree) {
  Platform::Device::Preferences& preferences = Platform::Device::CurrentPreferences();
  if (!agree) {
    // Refusal asks the system for nothing: no permission for a client the
    // player declined.
    preferences.SetInt(kPermissionAgreeKey, 0);
    CloseApp();
    return;
  }
  // With the permission missing the request has just been made, and its
  // answer opens the splash panel.
  if (!IsAndroid() || CheckAlertWindowPremission()) ShowPanelSharp();
  preferences.SetInt(kPermissionAgreeKey, 1);
}

bool AppPermission::CheckAlertWindowPremission() {
  Platform::Device::PermissionService& service = Platform::Device::CurrentPermissionService();
  // Only this one permission decides whether to ask, although the request below names the whole
  // list.
  if (service.IsGranted(kBootCompletedPermission)) return true;
  Fun::OutputLog(kPermissionLogLevel, PermissionRequestLine(kBootCompletedPermission));
  // Makes one callback for each possible answer. Keeping the bare pointer is enough because the
  // answers are string literals, which last as long as the program.
  const auto answered = [weak = std::weak_ptr<AppPermission*>(mSelf)](const char* answer) {
    return [weak, answer](const std::string& permission) {
      if (const std::shared_ptr<AppPermission*> gate = weak.lock())
        (*gate)->OnPermissionAnswer(permission, answer);
    };
  };
  service.Request(needPermissions,
                  {answered("Denied"), answered("Granted"), answered("DeniedAndDontAskAgain")});
  return false;
}

void AppPermission::OnPermissionAnswer(const std::string& permission, std::string_view answer) {
  // Start-up goes on whatever the system answers.
  Fun::OutputLog(kPermissionLogLevel,
                 PermissionRequestLine(permission) + " " + std::string(answer));
  ShowPanelSharp();
}

void AppPermission::StartApp() {
  CoroutineMgr::CheckedInstance().StarCor(kStartAppKey, StartAppRoutine(), false);
}

Platform::Engine::Routine AppPermission::StartAppRoutine() {
  // Lives in the routine's frame, so the flag stays true across the wait below.
  const StartAppRunMark running(mStartAppRunning);
  ResUpdate().StartWithProgressUI();
  co_await Platform::Engine::NextFrame{};
  DestroyPanelPermission();
  // Kept last because stopping the key may end this very routine; a step placed after it might not
  // run.
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(kStartAppKey);
}

void AppPermission::DestroyPanelPermission() {
  if (Platform::Engine::SceneObject* panel = panelPermission.Get())
    panel->GetRuntime().Destroy(panel);
  // The handle is cleared even when the object was already gone, so a repeated call does nothing.
  panelPermission = {};
}

void AppPermission::CloseApp() {
  Platform::Device::CurrentAppLifecycle().Quit();
}

void AppPermission::ShowPanelPermission() {
  panelPermission =
      StartPanels().ShowPanelPermission([weak = std::weak_ptr<AppPermission*>(mSelf)](bool agree) {
        if (const std::shared_ptr<AppPermission*> gate = weak.lock())
          (*gate)->OnPermissionPanelChoice(agree);
      });
}

void AppPermission::ShowPanelSharp() {
  StartPanels().ShowPanelSharp();
}
