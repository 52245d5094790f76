// The older loading pipeline on a stepped runtime: the queue's passes in
// both models, its displays, and the version and start tasks, with
// recording fakes of the panel shell, the dialog and form port and the
// local texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/ports/ui_shell_port.h"
#include "net/net_error.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "resources/game_uploading.h"
#include "resources/game_version_update.h"
#include "resources/global_res_main.h"
#include "resources/loading_manager.h"
#include "resources/perloading_prefabs.h"
#include "resources/ports/local_tables_port.h"
#include "resources/ports/ui_resource_rows_port.h"
#include "resources/ports/update_ui_port.h"
#include "resources/resource_manager.h"
#include "resources/resource_updater.h"
#include "resources/resources_components.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

constexpr float kLmtFrame = 1.0f / 32;  // longer than the queue's pause: one pass a frame

// Records the calls that concern the uploading panel in one list, so their order can be compared
// as a whole. Texts and flags are dropped, and the calls for the waiting panel leave no trace.
class LmtShell final : public IUiShell {
 public:
  void CreatePanelUploading(std::string_view) override { events.push_back("create"); }
  void ShowPanelUploading(const CommonLang::Str&, bool, bool) override { events.push_back("show"); }
  // Answers true from the start, whether or not a create was recorded.
  bool HasPanelUploading() const override { return true; }
  void SetPanelUploadingProgress(int32_t progress, const CommonLang::Str&, bool) override {
    events.push_back("progress " + std::to_string(progress));
  }
  void DestroyPanelUploading() override { events.push_back("destroy"); }
  void CreatePanelWaitingUI() override {}
  void ClosePanelWaitingUI() override {}
  std::vector<std::string> events;
};

// Shows nothing and answers nothing by itself: a test presses OK by calling the stored action. The
// cancel action and the callbacks of a form are dropped, so code that waits for one of them would
// not go on.
class LmtUi final : public Resource::IUpdateUi {
 public:
  struct Dialog {
    std::vector<std::string> texts;  // title, content, OK, Cancel
    std::function<void()> ok;
    bool showClose = true;
  };
  void ShowNetError(const CommonLang::Str& title, const CommonLang::Str& content, const CommonLang::Str& okText,
                    std::function<void()> okAction, const CommonLang::Str& cancelText, std::function<void()>,
                    bool showClose) override {
    dialogs.push_back({{title.str(), content.str(), okText.str(), cancelText.str()}, std::move(okAction), showClose});
  }
  void ShowForm(const std::string& key, bool, FormShown, std::function<void()>) override {
    forms.push_back("show " + key);
  }
  void CloseForm(const std::string& key) override { forms.push_back("close " + key); }
  std::vector<Dialog> dialogs;
  std::vector<std::string> forms;
};

class LmtTexts final : public Resource::ILocalTables {
 public:
  // The text carries its id, so a dialog shows which ids were looked up: id 5 comes back as
  // "text5". No id is missing here.
  std::optional<CommonLang::Str> FindLocalLanguage(int32_t id) const override {
    return CommonLang::Str("text" + std::to_string(id));
  }
};

// A task that finishes on its `finishOn`-th load.
class LmtTask final : public LegacyLoading::ILoadingTask {
 public:
  explicit LmtTask(int finishOn) : mFinishOn(finishOn) {}
  // Progress is ten times the number of calls. With finishOn 3 the loads report 10, 20 and 30, and
  // the third one is finished; finishOn 1 is done at the first load.
  LoadingStep load() override {
    ++calls;
    return {calls >= mFinishOn, calls * 10, CommonLang::Str("step")};
  }
  int calls = 0;

 private:
  int mFinishOn;
};

// Does not end by itself, so when its key disappears from the coroutine manager something must
// have stopped it.
Platform::Engine::Routine LmtForever() {
  for (;;) co_await Platform::Engine::NextFrame{};
}

class LoadingManagerTest : public ::testing::Test {
 protected:
  // The queue, the ports and the resource manager are shared by the whole process. They are reset
  // first, and the ports that were installed before are kept so that TearDown can put them back.
  void SetUp() override {
    ResourceManager::TEST_Reset();
    LoadingManager::Instance().TEST_Reset();
    SetUiShell(mShell);
    mOldUi = Resource::UpdateUiPort::Install(mUi);
    mOldTexts = Resource::LocalTablesPort::Install(std::make_shared<LmtTexts>());
    // Both registrations have to come before the AddComponent calls that create these types, here
    // and later in the tests.
    CoroutineMgr::RegisterType(mRuntime.Registry());
    RegisterResourcesComponents(mRuntime.Registry());
    mCor = mRuntime.CreateObject("Routines")->AddComponent<CoroutineMgr>().Get();
    // Scene objects the loading code expects to find by name; Main is the one that receives the
    // ResourceUpdater.
    for (const char* name : {"Main", "UI", "Data", "Config"}) mRuntime.CreateObject(name);
  }
  void TearDown() override {
    // Clears the queue so that its tasks and callbacks, some of which point at locals of the test,
    // are gone before the next test. The runtime is a member and is still alive at this point.
    LoadingManager::Instance().TEST_Reset();
    ResetUiShell();
    Resource::UpdateUiPort::Install(mOldUi);
    Resource::LocalTablesPort::Install(mOldTexts);
    ResourceManager::TEST_Reset();
    ResourceUpdater::TEST_Reset();
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) mRuntime.Step(kLmtFrame);
  }
  // Has to be called before a version or uploading task starts, since the model decides which way
  // that task takes.
  void UseResourceModel(ResMain::ResourceModelEnum model) {
    mRuntime.CreateObject("ResMain")->AddComponent<ResMain>()->ResourceModel = model;
  }

  std::shared_ptr<LmtShell> mShell = std::make_shared<LmtShell>();
  std::shared_ptr<LmtUi> mUi = std::make_shared<LmtUi>();
  std::shared_ptr<Resource::IUpdateUi> mOldUi;
  std::shared_ptr<Resource::ILocalTables> mOldTexts;
  Platform::Engine::Runtime mRuntime;
  CoroutineMgr* mCor = nullptr;
};

// The second task is not loaded before the first has finished, so the progress climbs to 30 and
// begins again at 10. The passes are 3 + 2, and one more finds the list empty and closes; ten
// frames leave room to show that nothing follows.
TEST_F(LoadingManagerTest, SingleQueueLoadsEachTaskUntilItFinishesThenCloses) {
  LoadingManager& manager = LoadingManager::Instance();
  manager.SetStyle(LoadingStyleEnum::UI_Uploading);
  auto first = std::make_shared<LmtTask>(3);
  auto second = std::make_shared<LmtTask>(2);
  manager.AddLoadingTask(first);
  manager.AddLoadingTask(second);
  EXPECT_TRUE(manager.IsStartLoading());
  EXPECT_TRUE(mCor->HasKey(LoadingManager::kRoutineKey));
  Step(10);
  EXPECT_EQ(first->calls, 3);
  EXPECT_EQ(second->calls, 2);
  EXPECT_EQ(mShell->events, (std::vector<std::string>{"create", "progress 10", "progress 20", "progress 30",
                                                      "progress 10", "progress 20", "destroy"}));
  EXPECT_FALSE(manager.IsStartLoading());
  // Closing also puts the style back to its default, so a caller has to set it again before the
  // next queue.
  EXPECT_EQ(manager.Style(), LoadingStyleEnum::UI_LoadingSingle);
  EXPECT_FALSE(mCor->HasKey(LoadingManager::kRoutineKey));
}

// The task is added a second time after its first load. It stays listed once, under one routine,
// and ends with 2 loads in all: one before the second add and one after it.
TEST_F(LoadingManagerTest, AddingAListedTaskAddsNothingAndDoesNotRestart) {
  LoadingManager& manager = LoadingManager::Instance();
  manager.SetStyle(LoadingStyleEnum::None);  // no display: every add reaches Start
  auto task = std::make_shared<LmtTask>(2);
  manager.AddLoadingTask(task);
  Step(1);
  manager.AddLoadingTask(task);
  EXPECT_EQ(manager.LoadingList().size(), 1u);
  EXPECT_EQ(mCor->SaveKeys(), (std::vector<std::string>{"LoadingManager"}));
  Step(5);
  EXPECT_EQ(task->calls, 2);
  EXPECT_TRUE(mUi->forms.empty());
}

// The key of the form is the spelling of the enumerator, so renaming MutileProgress would also
// change which form is opened.
TEST_F(LoadingManagerTest, FormStyleOpensAndClosesTheFormNamedAfterIt) {
  LoadingManager& manager = LoadingManager::Instance();
  manager.SetStyle(LoadingStyleEnum::MutileProgress);
  manager.AddLoadingTask(std::make_shared<LmtTask>(1));
  Step(4);
  EXPECT_EQ(mUi->forms, (std::vector<std::string>{"show MutileProgress", "close MutileProgress"}));
}

// The queue holds callbacks here, and each callback adds the task that is then loaded. When the
// work is done, the model goes back to Single.
TEST_F(LoadingManagerTest, MutileQueueRunsEachCallbackWithTheTasksItQueues) {
  LoadingManager& manager = LoadingManager::Instance();
  manager.SetStyle(LoadingStyleEnum::UI_Uploading);
  manager.SetModel(LoadingModelEnum::Mutile);
  std::vector<std::string> order;
  auto a = std::make_shared<LmtTask>(2);
  auto b = std::make_shared<LmtTask>(1);
  // Its value is not used; the address serves as the identity of the target in the entries below.
  int target = 0;
  manager.AddLoadingTaskDelegate({&target, "a", [&] { order.push_back("a"); manager.AddLoadingTask(a); }});
  // Entries are equal by target and name, and the callback takes no part in it. This one has
  // another callback than the first and is still dropped, while "b" on the same target is added.
  manager.AddLoadingTaskDelegate({&target, "a", [&] { order.push_back("a again"); }});  // equal: not added
  manager.AddLoadingTaskDelegate({&target, "b", [&] { order.push_back("b"); manager.AddLoadingTask(b); }});
  EXPECT_EQ(manager.TaskDelegateCount(), 2u);
  Step(8);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(a->calls, 2);
  EXPECT_EQ(b->calls, 1);
  EXPECT_EQ(mShell->events.back(), "destroy");
  EXPECT_EQ(manager.Model(), LoadingModelEnum::Single);
}

TEST_F(LoadingManagerTest, VersionUpdateInEditorModeSetsTheSceneUpAndFinishesOnTheFirstPass) {
  UseResourceModel(ResMain::ResourceModelEnum::Editor);
  // Other listeners may be registered already, so the test checks the change against this count
  // and not a fixed number. Create adds one, and Start in editor mode takes it away again.
  const size_t listeners = NetError::Instance().Count();
  auto update = GameVersionUpdate::Create();
  EXPECT_EQ(NetError::Instance().Count(), listeners + 1);
  update->Start();
  EXPECT_EQ(NetError::Instance().Count(), listeners);
  EXPECT_TRUE(mRuntime.FindObject("Main")->GetComponent<ResourceUpdater>());
  // Start lists the task in the queue itself, and the style was not set, so the default one
  // decides which form is shown.
  ASSERT_EQ(LoadingManager::Instance().LoadingList().size(), 1u);
  EXPECT_EQ(mUi->forms, (std::vector<std::string>{"show UI_LoadingSingle"}));
  Step(1);  // the first pass
  EXPECT_TRUE(LoadingManager::Instance().LoadingList().empty());
  Step(1);  // the next one finds the list empty
  EXPECT_EQ(mUi->forms, (std::vector<std::string>{"show UI_LoadingSingle", "close UI_LoadingSingle"}));
  EXPECT_FALSE(mCor->HasKey(LoadingManager::kRoutineKey));
}

// In bundle mode the task goes on listening after Start, so an error raised later still reaches it
// and opens a dialog. There is no cancel text, so OK is the one way on.
TEST_F(LoadingManagerTest, ConnectErrorShowsTextsOneToThreeAndOkRestartsTheQueue) {
  UseResourceModel(ResMain::ResourceModelEnum::AssetsBundle);
  const size_t listeners = NetError::Instance().Count();
  auto update = GameVersionUpdate::Create();
  update->Start();
  Step(5);
  EXPECT_EQ(LoadingManager::Instance().LoadingList().size(), 1u);  // never finished in bundle mode
  // A witness for the restart: its key is not among the saved ones, so it must be gone after OK,
  // while the queue's own routine has to be running.
  mCor->StarCor("Other", LmtForever());

  NetError::Instance().ShowError(NetError::ErrorCode::ConnectError);
  ASSERT_EQ(mUi->dialogs.size(), 1u);
  EXPECT_EQ(mUi->dialogs[0].texts, (std::vector<std::string>{"text1", "text2", "text3", ""}));
  EXPECT_FALSE(mUi->dialogs[0].showClose);
  NetError::Instance().ShowError(NetError::ErrorCode::DifferentVersion);
  ASSERT_EQ(mUi->dialogs.size(), 2u);
  EXPECT_EQ(mUi->dialogs[1].texts, (std::vector<std::string>{"text5", "text6", "text7", ""}));

  mUi->dialogs[0].ok();
  EXPECT_FALSE(mCor->HasKey("Other"));  // unsaved routines stopped
  EXPECT_TRUE(mCor->HasKey(LoadingManager::kRoutineKey));
  // The restart lists the same task object again, once and not twice. The second "create" shows
  // that the display was opened anew as well.
  EXPECT_EQ(LoadingManager::Instance().LoadingList().size(), 1u);
  EXPECT_EQ(LoadingManager::Instance().LoadingList()[0], update);
  EXPECT_EQ(std::count(mShell->events.begin(), mShell->events.end(), "create"), 2);
  // The queue still holds the task after this, so the reset in the next line is needed too before
  // the task ends and its listener goes away.
  update.reset();
  LoadingManager::Instance().TEST_Reset();
  EXPECT_EQ(NetError::Instance().Count(), listeners);  // a dropped task leaves no listener
}

// Starting queues one callback and no task yet. Running it sets up the updater on Main, and the
// uploading task that follows is finished in a single load, which gives the one "progress 100".
TEST_F(LoadingManagerTest, UploadingInEditorModeRunsItsFinishThenItself) {
  UseResourceModel(ResMain::ResourceModelEnum::Editor);
  auto uploading = GameUploading::Create();
  uploading->Start();
  EXPECT_EQ(LoadingManager::Instance().TaskDelegateCount(), 1u);  // finish only
  Step(6);
  EXPECT_TRUE(mRuntime.FindObject("Main")->GetComponent<ResourceUpdater>());
  EXPECT_EQ(mShell->events, (std::vector<std::string>{"create", "progress 100", "destroy"}));
}

TEST_F(LoadingManagerTest, PreloadingFinishesOnItsFirstLoad) {
  class Rows final : public Resource::IUiResourceRows {
   public:
    // Knows no row and notes which names were asked for. The method is const in the port, hence
    // the mutable list.
    std::optional<CommonLang::Str> FindUIPath(const std::string& uiName) const override {
      asked.push_back(uiName);
      return std::nullopt;
    }
    mutable std::vector<std::string> asked;
  };
  auto rows = std::make_shared<Rows>();
  const auto old = Resource::UiResourceRowsPort::Install(rows);
  PerloadingPrefabs prefabs;
  const LoadingStep step = prefabs.load();
  // A name without a path does not hold the loading up: the first load ends at 100, with no list
  // of loaded prefabs behind it.
  EXPECT_TRUE(step.isFinished);
  EXPECT_EQ(step.progress, 100);
  EXPECT_EQ(rows->asked, (std::vector<std::string>{"UI_Hero"}));
  EXPECT_FALSE(prefabs.LoadingUIList().has_value());
  // TearDown does not restore this port, so the test has to do it itself.
  Resource::UiResourceRowsPort::Install(old);
}

// The argument is already in kilobytes, not bytes. Below 1024 it is shown whole; 1536 / 1024 gives
// 1.50M, and 3 * 1048576 divided by 1024 twice gives 3.00G.
TEST(GameVersionUpdateTest, FormatSizeCountsKilobytes) {
  EXPECT_EQ(GameVersionUpdate::formatSize(512), "512KB");
  EXPECT_EQ(GameVersionUpdate::formatSize(1536), "1.50M");
  EXPECT_EQ(GameVersionUpdate::formatSize(3 * 1048576), "3.00G");
}

}  // namespace
