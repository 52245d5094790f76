#pragma once

// AppPermission: the gate the client passes before it checks its version
// and downloads resources. The player must have agreed once on the consent
// panel, and on Android the permission the client needs must be held.
// The resource boot makes one gate when it starts, right after reading the
// channel settings, keeps it, and calls Start.
//
// Start shows the splash panel at once when the agreement is stored and
// (on Android) the permission is held; otherwise the consent panel. On
// agreement the gate asks the system for a missing permission and, whatever
// the system answers, goes on to the splash panel; the agreement is stored
// after that. On refusal it stores 0 and quits, and asks the system for
// nothing: the permission is requested only once the player has agreed.
//
// The gate reaches its neighbours through ports (StartPanels, ResUpdate)
// and the device through Platform::Device (preferences, permissions, quit).
// Answers that come after the gate is gone are dropped, and destroying it
// stops its "StartApp" routine.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/platform_manager.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_object.h"

class AppPermission {
 public:
  static constexpr std::string_view kPermissionAgreeKey = "PermissionAgree";
  static constexpr std::string_view kBootCompletedPermission =
      "android.permission.RECEIVE_BOOT_COMPLETED";
  static constexpr std::string_view kStartAppKey = "StartApp";

  // On the platform PlatformManager names.
  AppPermission();
  // On the given platform (builds for another platform, and tests).
  AppPermission(bool isMobile, PlatformManager::Stage stage);
  ~AppPermission();
  AppPermission(const AppPermission&) = delete;
  AppPermission& operator=(const AppPermission&) = delete;

  // Runs the check: the splash panel or the consent panel (see above).
  void Start();
  // True iff the platform is mobile and its stage is Android.
  bool IsAndroid() const noexcept { return mIsMobile && mStage == PlatformManager::Stage::Android; }
  // True iff every entry of needPermissions is granted (tested in order,
  // stopping at the first missing one).
  bool HasAndroidAllPremission() const;
  // The consent panel's answer.
  void OnPermissionPanelChoice(bool agree);
  // Returns true when the permission is held; otherwise requests every
  // entry of needPermissions (each answer opens the splash panel) and
  // returns false.
  bool CheckAlertWindowPremission();
  // Starts the keyed routine "StartApp" (not saved) on CoroutineMgr: it
  // starts the update with its progress panel, waits one frame, then
  // destroys the consent panel and stops its key. Throws
  // CommonLang::NullReferenceException when no CoroutineMgr exists.
  void StartApp();
  // Destroys the consent panel's object (at the end of the frame) when
  // there is one, and forgets it.
  void DestroyPanelPermission();
  // Quits the application.
  void CloseApp();
  // Called whenever the application gains or loses focus; does nothing.
  void OnAppFocus() {}

  // The consent panel's object while it is shown.
  Platform::Engine::Handle<Platform::Engine::SceneObject> panelPermission;
  // The Android permissions the client needs.
  std::vector<std::string> needPermissions;
  // Every needed permission was held at Start's test.
  bool m_IsGetAllPermission = false;

 private:
  void ShowPanelPermission();
  void ShowPanelSharp();
  void OnPermissionAnswer(const std::string& permission, std::string_view answer);
  Platform::Engine::Routine StartAppRoutine();

  bool mIsMobile;
  PlatformManager::Stage mStage;
  bool mStartAppRunning = false;
  // Callbacks hold it weakly, so one that comes after the gate is gone
  // finds it empty.
  std::shared_ptr<AppPermission*> mSelf;
};
