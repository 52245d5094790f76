// The consent gate: one row a start (platform, permission held, stored
// agreement, the player's choice, the system's answer) with the journal of
// what the gate did in order, on recording fakes of the panels, the
// update, the permission service, the preference store and the quit. Then
// the log lines of a request, the "StartApp" routine frame by frame (1/32
// s), and answers that come after the gate is gone.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/app_permission.h"
#include "frame/coroutine_mgr.h"
#include "frame/ports/res_update_port.h"
#include "frame/ports/start_panels.h"
#include "game_utils/fun.h"
#include "platform/device/app_lifecycle.h"
#include "platform/device/permission_service.h"
#include "platform/device/preferences.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"

namespace {

using Platform::Device::PermissionAnswer;
using Journal = std::vector<std::string>;

// A power of two, so a float holds 1/32 exactly and summed frame times carry no rounding error.
constexpr float kGateFrame = 1.0f / 32;

// Plays the panels for the gate. ShowPanelPermission answers nothing itself: it keeps the gate's
// callback and the panel it made, and the test later calls the callback as the player would.
class GatePanels final : public IStartPanels {
 public:
  explicit GatePanels(Journal& journal) : mJournal(journal) {}
  Platform::Engine::Handle<Platform::Engine::SceneObject> ShowPanelPermission(
      std::function<void(bool)> onAgreePermission) override {
    mJournal.push_back("consent panel");
    // Kept and not called, so Start returns with the choice still open and a test can look at the
    // gate in that state.
    onAgree = std::move(onAgreePermission);
    // A real scene object in the current runtime, so its handle turns false once the gate has
    // destroyed it. A runtime must therefore exist when the gate shows the panel; GateWorld holds
    // one.
    panel = Platform::Engine::Runtime::Current()->CreateObject("PanelPermission");
    return panel;
  }
  void ShowPanelSharp() override { mJournal.push_back("splash panel"); }

  // Empty until the consent panel has been shown, which is how a test can tell whether the gate
  // asked.
  std::function<void(bool)> onAgree;
  Platform::Engine::Handle<Platform::Engine::SceneObject> panel;

 private:
  // A reference to the journal in GateWorld, which the fakes share, so the order of events across
  // different ports can be compared in one list.
  Journal& mJournal;
};

class GateUpdate final : public IResUpdate {
 public:
  explicit GateUpdate(Journal& journal) : mJournal(journal) {}
  void StartWithProgressUI() override { mJournal.push_back("update"); }

 private:
  Journal& mJournal;
};

// The scripted device service, journaling each request.
class GatePermissions final : public Platform::Device::PermissionService {
 public:
  explicit GatePermissions(Journal& journal) : mJournal(journal) {}
  // Passed through without a journal line, so the gate may check a permission as often as it likes
  // without changing what a row expects.
  bool IsGranted(std::string_view permission) const override {
    return device.IsGranted(permission);
  }
  void Request(std::vector<std::string> permissions,
               Platform::Device::PermissionRequestHandlers handlers) override {
    // Journaled before the next line moves the vector away; after the move the names could no
    // longer be read.
    for (const std::string& p : permissions) mJournal.push_back("request " + p);
    device.Request(std::move(permissions), std::move(handlers));
  }

  // Public so that tests can grant a permission beforehand, answer a waiting request and count
  // those still pending.
  Platform::Device::ScriptedPermissionService device;

 private:
  Journal& mJournal;
};

// Journals integer writes on their way to a memory store. Reads and string writes leave no line,
// so a row lists the stored agreement and no lookups.
class GatePreferences final : public Platform::Device::Preferences {
 public:
  explicit GatePreferences(Journal& journal) : mJournal(journal) {}
  bool HasKey(std::string_view key) const override { return mStore->HasKey(key); }
  int32_t GetInt(std::string_view key, int32_t fallback) const override {
    return mStore->GetInt(key, fallback);
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return mStore->GetString(key, fallback);
  }
  void SetInt(std::string_view key, int32_t value) override {
    // Written as key=value: storing 1 under "PermissionAgree" gives "PermissionAgree=1", the form
    // the expected journals use.
    mJournal.push_back(std::string(key) + "=" + std::to_string(value));
    mStore->SetInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    mStore->SetString(key, value);
  }

 private:
  Journal& mJournal;
  // A new store for each instance, so an agreement stored in one row of the table is absent in the
  // next.
  std::unique_ptr<Platform::Device::Preferences> mStore = Platform::Device::NewMemoryPreferences();
};

// Turns quitting into a journal line, so the test process goes on and the checks after a refusal
// can run.
class GateLifecycle final : public Platform::Device::AppLifecycle {
 public:
  explicit GateLifecycle(Journal& journal) : mJournal(journal) {}
  void Quit() override { mJournal.push_back("quit"); }

 private:
  Journal& mJournal;
};

// A runtime with the routine manager, and every fake installed for the
// test's length.
class GateWorld {
 public:
  // The fakes take a reference to journal, which is declared above them and so is already
  // constructed when this list runs.
  GateWorld()
      : panels(std::make_shared<GatePanels>(journal)),
        permissions(std::make_shared<GatePermissions>(journal)),
        preferences(std::make_shared<GatePreferences>(journal)) {
    CoroutineMgr::RegisterType(runtime.Registry());
    routines = runtime.CreateObject("Routines")->AddComponent<CoroutineMgr>().Get();
    // Each of these setters hands back what was installed before. The old values are kept because
    // the ports are global and outlive this object.
    mOldPanels = SetStartPanels(panels);
    mOldUpdate = SetResUpdate(std::make_shared<GateUpdate>(journal));
    mOldPermissions = Platform::Device::InstallPermissionService(permissions);
    mOldPreferences = Platform::Device::InstallPreferences(preferences);
    mOldLifecycle = Platform::Device::InstallAppLifecycle(std::make_shared<GateLifecycle>(journal));
  }
  // The body runs before the members are destroyed, so the global ports have let go of the fakes
  // by the time the journal and the runtime go away.
  ~GateWorld() {
    SetStartPanels(mOldPanels);
    SetResUpdate(mOldUpdate);
    Platform::Device::InstallPermissionService(mOldPermissions);
    Platform::Device::InstallPreferences(mOldPreferences);
    Platform::Device::InstallAppLifecycle(mOldLifecycle);
  }
  // Not copyable: the fakes of a copy would still write to the first object's journal, and the old
  // ports would be put back twice.
  GateWorld(const GateWorld&) = delete;
  GateWorld& operator=(const GateWorld&) = delete;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kGateFrame);
  }

  // Must stay the first member: it is then constructed before the fakes that refer to it and
  // destroyed after them.
  Journal journal;
  Platform::Engine::Runtime runtime;
  // A plain pointer to a component that lives in the runtime. It dangles once its scene object is
  // destroyed, as StartAppWithoutRoutineManagerThrows does.
  CoroutineMgr* routines = nullptr;
  std::shared_ptr<GatePanels> panels;
  std::shared_ptr<GatePermissions> permissions;
  std::shared_ptr<GatePreferences> preferences;

 private:
  std::shared_ptr<IStartPanels> mOldPanels;
  std::shared_ptr<IResUpdate> mOldUpdate;
  std::shared_ptr<Platform::Device::PermissionService> mOldPermissions;
  std::shared_ptr<Platform::Device::Preferences> mOldPreferences;
  std::shared_ptr<Platform::Device::AppLifecycle> mOldLifecycle;
};

// An empty optional means that the step does not happen in that row: no stored key, no choice by
// the player, no answer by the system.
struct GateCase {
  const char* name;
  bool android;
  bool permissionHeld;
  std::optional<int32_t> storedAgree;      // none: no key
  std::optional<bool> choice;              // the player's answer on the consent panel
  std::optional<PermissionAnswer> answer;  // the system's, to a request
  // Read straight after Start, before the choice and the answer. That is why rows in which the
  // system grants the permission still expect false here.
  bool allPermission;                      // m_IsGetAllPermission after Start
  // Counted from Start on, since the journal is cleared once the row's starting state has been set
  // up.
  Journal expected;
  int32_t agreeAfter;  // "PermissionAgree" at the end (missing reads 0)
};

// The line GatePermissions writes for the one permission the gate needs: "request " and the
// permission's name.
constexpr const char* kGateRequest = "request android.permission.RECEIVE_BOOT_COMPLETED";

// Runs a row in a fixed order: starting state, Start, the player's choice, the system's answer,
// then the comparison. The choice and the answer are left out where the row has none.
TEST(AppPermissionTest, StartsTable) {
  constexpr bool A = true;   // Android
  constexpr bool O = false;  // another platform
  const auto granted = PermissionAnswer::Granted;
  const auto none = std::nullopt;
  // The place of "PermissionAgree=1" differs on purpose. With a request, the agreement is stored
  // while the answer is pending and the splash follows; without one, the splash shows at once and
  // the value is stored after it.
  const Journal askedThenSplash = {"consent panel", kGateRequest, "PermissionAgree=1", "splash panel"};
  const Journal agreedSplash = {"consent panel", "splash panel", "PermissionAgree=1"};
  // The 0 is stored before the quit, so the refusal is already in the preferences when the
  // application is told to end.
  const Journal refusedQuit = {"consent panel", "PermissionAgree=0", "quit"};
  // clang-format off
  const GateCase cases[] = {
      // name, platform, held, stored, choice, system answer, all held, journal, stored after
      {"first start on Android, agree, system grants", A, false, none, true, granted, false, askedThenSplash, 1},
      {"first start on Android, agree, system denies", A, false, none, true, PermissionAnswer::Denied, false,
       askedThenSplash, 1},
      {"first start on Android, agree, system denies for good", A, false, none, true,
       PermissionAnswer::DeniedAndDontAskAgain, false, askedThenSplash, 1},
      {"agreed before but the permission is missing: consent again", A, false, 1, true, granted, false,
       askedThenSplash, 1},
      {"later start, permission held and agreed: splash at once", A, true, 1, none, none, true,
       {"splash panel"}, 1},
      {"permission held, refused before: consent; agreeing asks nothing", A, true, 0, true, none, true,
       agreedSplash, 1},
      {"permission held, never asked: consent", A, true, none, true, none, true, agreedSplash, 1},
      {"refuse while the permission is missing: no request, 0, quit", A, false, none, false, none, false,
       refusedQuit, 0},
      {"refuse while the permission is held: 0, quit, no splash", A, true, 0, false, none, true,
       refusedQuit, 0},
      {"another platform, agreed: splash at once", O, false, 1, none, none, false, {"splash panel"}, 1},
      {"another platform, not agreed: agreeing shows the splash directly", O, false, none, true, none,
       false, agreedSplash, 1},
      {"another platform, refuse", O, false, 0, false, none, false, refusedQuit, 0},
  };
  // clang-format on
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A world per row gives a fresh store, device and journal, so rows can be reordered or removed
    // without touching the others.
    GateWorld world;
    if (c.permissionHeld)
      world.permissions->device.Grant(std::string(AppPermission::kBootCompletedPermission));
    if (c.storedAgree)
      world.preferences->SetInt(AppPermission::kPermissionAgreeKey, *c.storedAgree);
    // Storing the earlier agreement went through the journaling fake; without this, rows with a
    // stored value would begin with a line that the gate did not cause.
    world.journal.clear();

    // isMobile is true in both cases, so the stage alone decides whether a row counts as Android.
    AppPermission gate(/*isMobile=*/true,
                       c.android ? PlatformManager::Stage::Android : PlatformManager::Stage::Ios);
    gate.Start();
    EXPECT_EQ(gate.m_IsGetAllPermission, c.allPermission);
    if (c.choice) {
      // An assertion that ends the test, because calling an empty std::function would throw
      // bad_function_call.
      ASSERT_TRUE(world.panels->onAgree);
      EXPECT_EQ(gate.panelPermission, world.panels->panel);
      world.panels->onAgree(*c.choice);
    }
    if (c.answer) {
      // True means that a request was waiting, so a row with an answer also proves that the gate
      // asked.
      EXPECT_TRUE(world.permissions->device.AnswerPending(*c.answer));
    }
    // Catches the opposite case: a request made in a row that expects none would still be pending
    // here.
    EXPECT_EQ(world.permissions->device.PendingCount(), 0u);
    EXPECT_EQ(world.journal, c.expected);
    // A stored 0 and a missing key read the same here; the journal line "PermissionAgree=0" is
    // what tells a refusal from no write.
    EXPECT_EQ(world.preferences->GetInt(AppPermission::kPermissionAgreeKey, 0), c.agreeAfter);
  }
}

// Both conditions count: the Android stage without isMobile is not Android, and neither is a
// mobile gate on the PC stage.
TEST(AppPermissionTest, DesktopStageIsNotAndroidAndTheDefaultIsAndroid) {
  EXPECT_TRUE(AppPermission().IsAndroid());
  EXPECT_FALSE(AppPermission(false, PlatformManager::Stage::Android).IsAndroid());
  EXPECT_FALSE(AppPermission(true, PlatformManager::Stage::PC).IsAndroid());
  EXPECT_EQ(AppPermission().needPermissions,
            std::vector<std::string>{"android.permission.RECEIVE_BOOT_COMPLETED"});
}

// Lets level-3 lines through for one test and puts the level back.
struct GateNoticeLevel {
  // exchange sets the new level and returns the old one in one step, so the value to put back is
  // the one replaced.
  explicit GateNoticeLevel(int32_t level) : mOld(Fun::NoticeLv.exchange(level)) {}
  ~GateNoticeLevel() { Fun::NoticeLv = mOld; }
  GateNoticeLevel(const GateNoticeLevel&) = delete;
  GateNoticeLevel& operator=(const GateNoticeLevel&) = delete;
  int32_t mOld;
};

TEST(AppPermissionTest, RequestAndEachAnswerLogANotice) {
  // Named so that it lives to the end of the test; an unnamed temporary would put the level back
  // at the end of this statement.
  const GateNoticeLevel notices(3);
  const struct {
    PermissionAnswer answer;
    const char* word;
  } answers[] = {{PermissionAnswer::Denied, "Denied"},
                 {PermissionAnswer::Granted, "Granted"},
                 {PermissionAnswer::DeniedAndDontAskAgain, "DeniedAndDontAskAgain"}};
  for (const auto& a : answers) {
    SCOPED_TRACE(a.word);
    GateWorld world;
    AppPermission gate;
    Platform::Engine::LogCapture log;
    // False because the permission is not held yet: the check sends the request and returns
    // without waiting for the answer.
    EXPECT_FALSE(gate.CheckAlertWindowPremission());
    world.permissions->device.AnswerPending(a.answer);
    const std::string request = "Premission Request android.permission.RECEIVE_BOOT_COMPLETED";
    // The second line repeats the request's text and adds the answer, so a denial ends in
    // "RECEIVE_BOOT_COMPLETED Denied".
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Log: <color=#A4FFA3>Notice: " + request + "  </color>",
                  "Log: <color=#A4FFA3>Notice: " + request + " " + a.word + "  </color>"}));
    // The splash follows a denial as well as a grant: the answer is logged but does not hold up
    // the start. No consent panel appears, as Start was not called.
    EXPECT_EQ(world.journal, (Journal{kGateRequest, "splash panel"}));
    // Once granted, the check holds without asking again.
    EXPECT_EQ(gate.CheckAlertWindowPremission(), a.answer == PermissionAnswer::Granted);
  }
}

TEST(AppPermissionTest, StartAppUpdatesThenRemovesTheConsentPanelNextFrame) {
  GateWorld world;
  AppPermission gate;
  gate.Start();
  // The store is empty, so Start has to show the consent panel; the rest of the test needs it to
  // be there.
  ASSERT_TRUE(gate.panelPermission);
  world.journal.clear();

  gate.StartApp();
  gate.StartApp();  // the key is held: dropped
  // No frame has been stepped yet, so the routine's first part ran inside StartApp itself. One
  // "update" for two calls shows that the second was dropped.
  EXPECT_EQ(world.journal, Journal{"update"});
  EXPECT_TRUE(world.routines->HasKey("StartApp"));
  EXPECT_TRUE(world.panels->panel);

  world.Step();  // second step: the panel is destroyed at the end of this frame, the key let go
  EXPECT_FALSE(world.panels->panel);
  EXPECT_FALSE(gate.panelPermission);
  EXPECT_FALSE(world.routines->HasKey("StartApp"));
  EXPECT_TRUE(world.routines->SaveKeys().empty());
  gate.DestroyPanelPermission();  // none: nothing
  EXPECT_EQ(world.journal, Journal{"update"});
}

TEST(AppPermissionTest, StartAppWithoutRoutineManagerThrows) {
  GateWorld world;
  // The manager goes with its scene object, so StartApp finds nothing to run its routine on.
  // world.routines must not be used after this line.
  world.runtime.DestroyImmediate(&world.routines->GetSceneObject());
  AppPermission gate;
  EXPECT_THROW(gate.StartApp(), CommonLang::NullReferenceException);
}

// The callback, the pending request and the routine all outlive the gate here; none of them may
// act on it afterwards.
TEST(AppPermissionTest, AnswersAfterTheGateIsGoneAreDropped) {
  GateWorld world;
  // Declared outside the inner scope, so this copy of the callback is still callable after the
  // gate is destroyed.
  std::function<void(bool)> onAgree;
  {
    AppPermission gate;
    gate.Start();
    onAgree = world.panels->onAgree;
    onAgree(true);  // requests; the answer is pending
    gate.StartApp();
    EXPECT_TRUE(world.routines->HasKey("StartApp"));
  }
  EXPECT_FALSE(world.routines->HasKey("StartApp"));  // stopped with the gate
  world.journal.clear();
  // With a living gate this would store 0 and quit; both would show up in the journal just
  // cleared.
  onAgree(false);
  world.permissions->device.AnswerPending(PermissionAnswer::Granted);
  // One frame more than the routine needed in the test above to destroy the panel, so a routine
  // still running would be noticed.
  world.Step(2);
  EXPECT_TRUE(world.journal.empty());
  EXPECT_TRUE(world.panels->panel);  // the routine's second step never ran
}

}  // namespace
