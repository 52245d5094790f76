// The start-up panels on the fixture client: the consent dialog and its
// detail pages, the splash over the update's steps, the progress panel,
// the waiting overlay, the error dialog and the notice, reached directly
// and through the ports the frame and the resource layer use.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/tests/support/temp_dir.h"
#include "config/local_tables.h"
#include "frame/app_permission.h"
#include "frame/coroutine_mgr.h"
#include "frame/ports/builtin_resources.h"
#include "frame/ports/chat_port.h"
#include "frame/ports/float_text_port.h"
#include "frame/ports/res_update_port.h"
#include "frame/ports/start_panels.h"
#include "frame/ports/ui_shell_port.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/game_res_uploading.h"
#include "resources/ports/local_tables_port.h"
#include "resources/ports/update_ui_port.h"
#include "resources/res_main.h"
#include "resources/resource_updater.h"
#include "resources/version_update.h"
#include "tolvane_paths.h"
#include "ui/panels/main_scene_component.h"
#include "ui/panels/panel_permission.h"
#include "ui/panels/panel_permission_desc.h"
#include "ui/panels/panel_provide.h"
#include "ui/panels/panel_sharp_ui.h"
#include "ui/panels/panel_uploading.h"
#include "ui/panels/panel_waiting_ui.h"
#include "ui/panels/start_panel_support.h"
#include "ui/panels/start_up_ports.h"
#include "ui/panels/ui_net_error.h"
#include "ui/panels/ui_notice.h"
#include "ui/panels/user_agreement_panel.h"
#include "ui/testing/ui_fixture_world.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Button;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Step = GameResUploading::UploadingStep;
using Strings = std::vector<std::string>;

// Yields one frame at a time and never returns, so a coroutine key it is started under stays taken
// until the manager drops it.
Platform::Engine::Routine StartUpHoldForever() {
  for (;;) co_await Platform::Engine::NextFrame{};
}

// Shared fixture: the constructor body swaps process-wide state (resource root, table port,
// language suffix, panel ports) and the destructor undoes it, because those statics would
// otherwise carry over into the next test.
class StartUpPanelsTest : public ::testing::Test {
 protected:
  explicit StartUpPanelsTest(const UiTesting::WorldSettings& settings = {}) : w(settings) {
    // SetBuiltinResources hands back the root it replaces, which is kept so that the destructor
    // can put it back.
    mOldRoot = SetBuiltinResources(
        std::make_shared<Platform::Engine::FolderResourceRoot>(fs::path(TOLVANE_TESTDATA) / "app/res"));
    Resource::LocalTablesPort::Install(std::make_shared<LocalTables>());
    // std::exchange sets the suffix and returns the earlier one in a single step. It has to come
    // before LoadLocalConfig, since the expected texts are the English ones.
    mOldSuffix = std::exchange(Resource::ResMain::LanguageSuffix, "EN");
    Resource::ResMain::LoadLocalConfig();
    RegisterStartUpPanelComponents(w.runtime.Registry());
    InstallStartUpPanels();
    ResetPanels();
  }
  // The body runs before the member w is destroyed, so the panel statics are cleared and the ports
  // removed while the world still exists. The root and suffix return to their saved values,
  // whereas the table port is simply set to nullptr.
  ~StartUpPanelsTest() override {
    ResetPanels();
    UninstallStartUpPanels();
    Resource::ResMain::LanguageSuffix = mOldSuffix;
    Resource::LocalTablesPort::Install(nullptr);
    SetBuiltinResources(mOldRoot);
  }
  // Clears the panels' static handles and flags. It runs at both ends of a test, so a test that
  // stops early at a failed ASSERT leaves nothing behind for the next one.
  static void ResetPanels() {
    PanelUploading::instance = nullptr;
    PanelWaitingUI::instance = nullptr;
    PanelPermissionDesc::panelDesc = nullptr;
    PanelPermissionDesc::IsShow = false;
    PanelSharpUI::IsShow = false;
    PanelSharpUI::SharpFullAction = nullptr;
  }

  Transform& Top() { return w.Layer("TopLayer"); }
  static std::string TextAt(const SceneObject& root, std::string_view path) {
    auto label = StartPanelSupport::FindAt<Platform::Engine::Text>(root.GetTransform(), path);
    return label ? label->GetText() : "<none>";
  }
  // Takes the parents into account: an active object under a hidden parent counts as inactive. A
  // path that leads nowhere also gives false.
  static bool ActiveAt(const SceneObject& root, std::string_view path) {
    Transform* at = StartPanelSupport::FindPath(root.GetTransform(), path);
    return at != nullptr && at->GetSceneObject().ActiveInHierarchy();
  }
  // Returns false when there is no button at the path or when the button does not accept the
  // press. Tests that depend on the click wrap the call in ASSERT_TRUE.
  static bool Press(const SceneObject& root, std::string_view path) {
    auto button = StartPanelSupport::FindAt<Button>(root.GetTransform(), path);
    return button && button->Press();
  }
  static std::string Lang(int32_t id) { return Resource::ResMain::LocalLanguage(id).str(); }
  // The objects under the top layer that carry T.
  template <class T>
  std::vector<Handle<T>> OnTop() {
    // Looks at direct children only and does not check whether they are active, so a hidden panel
    // is counted too. Destroyed objects leave the count after a frame, which is why callers step
    // the world first.
    std::vector<Handle<T>> found;
    for (int32_t i = 0; i < Top().ChildCount(); ++i)
      if (auto c = Top().GetChild(i)->GetSceneObject().GetComponent<T>()) found.push_back(c);
    return found;
  }

  // Built before the fixture's constructor body runs, because that body needs its runtime to
  // register the components.
  UiTesting::UiFixtureWorld w;

 private:
  std::shared_ptr<const Platform::Engine::ResourceRoot> mOldRoot;
  std::string mOldSuffix;
};

// --- consent ---

class ConsentTest : public StartUpPanelsTest {
 protected:
  // The callback writes to the fixture's own list through the captured pointer, and the fixture
  // outlives every panel opened here.
  Handle<PanelPermission> Open() {
    Handle<PanelPermission> panel = PanelPermission::Show([this](bool agree) { reports.push_back(agree); });
    EXPECT_TRUE(panel);
    return panel;
  }
  // One entry per callback call, so comparing it with a one-element vector checks both the choice
  // and that it was reported once.
  std::vector<bool> reports;
};

TEST_F(ConsentTest, ThePanelSitsOnTheTopLayerWithItsTextsAndAFullWidthAgeStrip) {
  Handle<PanelPermission> panel = Open();
  const SceneObject& obj = panel->GetSceneObject();
  // Compares addresses: the parent must be the top layer itself, not an equal looking object.
  EXPECT_EQ(obj.GetTransform().GetParent().Get(), &Top());
  EXPECT_EQ(TextAt(obj, "QueryTip/Common_ThirdPanel/titleTrans/title"), "Notice");
  EXPECT_EQ(TextAt(obj, "QueryTip/Panel/BtnOK/TextCancel"), "Agree");
  EXPECT_EQ(TextAt(obj, "QueryTip/Panel/BtnCancel/TextCancel"), "Refuse");
  EXPECT_EQ(panel->LangText->GetText(), Lang(610));
  ASSERT_TRUE(panel->panelProvide);
  // A dynamic_cast to a reference throws std::bad_cast when the transform is not a RectTransform,
  // so the test fails here instead of reading a wrong rectangle.
  const auto& strip = dynamic_cast<const Platform::Engine::RectTransform&>(panel->panelProvide->GetTransform());
  EXPECT_EQ(strip.GetRect().width, 1080);
  EXPECT_EQ(strip.GetRect().height,
            dynamic_cast<const Platform::Engine::RectTransform&>(obj.GetTransform()).GetRect().height);
}

// Each case makes one or more choices on a fresh panel, then checks that nothing is reported
// during the wait and that the last choice is reported once after it. For example, Refuse then
// Agree in one frame must give {true}, not {false, true}.
TEST_F(ConsentTest, PressesReportOnceAfterTheWaitWithTheLastChoice) {
  struct Case {
    const char* name;
    std::function<void(PanelPermission&)> presses;
    bool reported;
  };
  const std::vector<Case> cases = {
      {"agree", [](PanelPermission& p) { Press(p.GetSceneObject(), "QueryTip/Panel/BtnOK"); }, true},
      {"refuse", [](PanelPermission& p) { Press(p.GetSceneObject(), "QueryTip/Panel/BtnCancel"); }, false},
      {"both buttons in one frame",
       [](PanelPermission& p) {
         // Both clicks were delivered before the body was hidden.
         for (const char* path : {"QueryTip/Panel/BtnCancel", "QueryTip/Panel/BtnOK"})
           StartPanelSupport::FindAt<Button>(p.GetTransform(), path)->OnClick().Invoke();
       },
       true},
      {"a detail page choice after a press",
       [](PanelPermission& p) {
         // The page is opened before Agree is pressed, because a tap after a press opens nothing.
         // The page's Choice(false) then arrives during the wait and replaces the agreement.
         p.OnPointerClick({}, "2");
         Press(p.GetSceneObject(), "QueryTip/Panel/BtnOK");
         PanelPermissionDesc::panelDesc->Choice(false);
       },
       false},
      {"a detail page choice alone",
       [this](PanelPermission& p) {
         // No button of the panel itself is pressed here, so the report comes from the page's
         // choice alone. The step gives the page a frame to start before its button is used.
         p.OnPointerClick({}, "1");
         w.Step();
         Press(PanelPermissionDesc::panelDesc->GetSceneObject(), "Panel/BtnAgree");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reports.clear();
    Handle<PanelPermission> panel = Open();
    c.presses(*panel);
    // The body and the age strip are hidden at once, while the report is still held back by the
    // "ResultWait" coroutine.
    EXPECT_FALSE(ActiveAt(panel->GetSceneObject(), "QueryTip"));
    EXPECT_FALSE(panel->panelProvide->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(CoroutineMgr::Instance()->HasKey("ResultWait"));
    // Together with the four frames below this brackets the wait: no report after 2 frames (0.0625
    // s), one report by frame 6 (0.1875 s).
    w.Step(2);  // 0.0625 s
    EXPECT_EQ(reports, std::vector<bool>{});
    w.Step(4);
    EXPECT_EQ(reports, std::vector<bool>{c.reported});
    EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("ResultWait"));
    // The key must also leave the manager's saved list, which is checked apart from HasKey.
    EXPECT_EQ(std::count(CoroutineMgr::Instance()->SaveKeys().begin(), CoroutineMgr::Instance()->SaveKeys().end(),
                         "ResultWait"),
              0);
    EXPECT_FALSE(PanelPermissionDesc::IsShow);
    // The panel object is still there after it has reported, so the case removes it and steps once
    // to leave the top layer empty for the next one.
    w.runtime.Destroy(&panel->GetSceneObject());
    w.Step();
  }
}

TEST_F(ConsentTest, LinksOpenTheirDetailPageUntilAButtonIsPressed) {
  struct Case {
    const char* link;
    // Empty for a link that must open no page. Link "2", for instance, expects title 601 and text
    // 604, while "3" expects nothing.
    std::optional<std::pair<int32_t, int32_t>> page;  // title, text
  };
  Handle<PanelPermission> panel = Open();
  for (const Case& c : std::vector<Case>{{"2", {{601, 604}}}, {"1", {{606, 605}}}, {"3", std::nullopt}, {"", std::nullopt}}) {
    SCOPED_TRACE(c.link);
    // Without this the page of the link before would still be up, and IsShow would be true for "3"
    // and the empty link.
    PanelPermissionDesc::DestroyPanelDesc();
    w.Step();
    panel->OnPointerClick({}, c.link);
    w.Step(2);  // started, then one frame for the content
    ASSERT_EQ(PanelPermissionDesc::IsShow, c.page.has_value());
    // Without a page panelDesc has nothing to point at, so the checks below must be skipped.
    if (!c.page) continue;
    PanelPermissionDesc& page = *PanelPermissionDesc::panelDesc;
    EXPECT_EQ(page.titleText->GetText(), Lang(c.page->first));
    EXPECT_EQ(page.titleTextBack->GetText(), Lang(c.page->first));
    EXPECT_EQ(page.descText->GetText(), Lang(c.page->second));
    const auto& text = dynamic_cast<const Platform::Engine::RectTransform&>(page.descText->GetTransform());
    // The content is 500 units taller than the text in it; a text 1200 high needs a content height
    // of 1700.
    EXPECT_EQ(page.contentRect->GetRect().height, text.GetRect().height + 500);
  }
  // A second page replaces the first; the close button takes it away
  // without a choice.
  panel->OnPointerClick({}, "2");
  // Kept to see that the first page itself goes away: a handle turns false once its object is
  // destroyed, even though panelDesc by then refers to the second page.
  Handle<PanelPermissionDesc> first = PanelPermissionDesc::panelDesc;
  panel->OnPointerClick({}, "1");
  w.Step();
  EXPECT_FALSE(first);
  EXPECT_TRUE(PanelPermissionDesc::IsShow);
  EXPECT_EQ(OnTop<PanelPermissionDesc>().size(), 1u);
  Press(PanelPermissionDesc::panelDesc->GetSceneObject(), "Panel/CloseBtn");
  // Six frames are as long as the consent test allows for a report to arrive, so an empty list
  // afterwards shows that closing made no choice.
  w.Step(6);
  EXPECT_FALSE(PanelPermissionDesc::IsShow);
  EXPECT_EQ(reports, std::vector<bool>{});
  // Once a button was pressed a tap opens nothing.
  Press(panel->GetSceneObject(), "QueryTip/Panel/BtnOK");
  // No frame has passed since the press, so this tap falls within the wait for the report.
  panel->OnPointerClick({}, "2");
  EXPECT_FALSE(PanelPermissionDesc::IsShow);
  // Destroying the panel takes its page with it.
  w.runtime.Destroy(&panel->GetSceneObject());
  w.Step();
  EXPECT_EQ(OnTop<PanelPermissionDesc>().size(), 0u);
}

// Takes the route the frame layer uses: the port returns a plain scene object, and the panel has
// to be found on it as a component.
TEST_F(ConsentTest, TheStartPanelsPortOpensTheConsentPanelAndItsAgeStripOpensTheAgeNotice) {
  Handle<SceneObject> obj = StartPanels().ShowPanelPermission([this](bool agree) { reports.push_back(agree); });
  ASSERT_TRUE(obj);
  ASSERT_TRUE(obj->GetComponent<PanelPermission>());
  // The strip fills in its texts when it starts, which happens on the first frame after it is
  // created.
  w.Step();  // the strip starts
  EXPECT_EQ(TextAt(*obj, "PanelProvide/TextFcm"), Lang(303));
  EXPECT_EQ(TextAt(*obj, "PanelProvide/TextCp"), Lang(304));
  ASSERT_TRUE(Press(*obj, "PanelProvide/BtnAgeLimit"));
  // Read without stepping, since the press creates the notice straight away.
  const std::vector<Handle<UINotice>> notices = OnTop<UINotice>();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]->titleText->GetText(), "Age rating");
  EXPECT_EQ(notices[0]->titleTextBack->GetText(), "Age rating");
  EXPECT_EQ(notices[0]->descText->GetText(), Lang(702));
}

// --- splash ---

class StartUpRecordedUpdate final : public IResUpdate {
 public:
  // Counts the request instead of running an update, so a test can tell whether the application
  // start went as far as asking for the update's panel.
  void StartWithProgressUI() override { ++asked; }
  int asked = 0;
};

// Adds the update's surroundings to the base fixture: a recorded update port, folders in a
// temporary directory and known loading flags. Its destructor runs before the base one, so the
// panel ports are still installed while the update is taken down.
class SplashTest : public StartUpPanelsTest {
 protected:
  SplashTest() {
    // The member update already exists here, because members are initialised before the
    // constructor body. The replaced port is kept for the destructor.
    mOldUpdate = SetResUpdate(update);
    // Points the update at two folders inside this test's temporary directory, so tests share no
    // files with each other.
    GameResUploading::TEST_SetPlaces(VersionUpdate::Compute((dir.Path() / "data").string(), (dir.Path() / "pkg").string()));
    // The first load is not what these tests look at: holding its key keeps
    // it from starting while its flags still say it was asked for.
    CoroutineMgr::Instance()->StarCor("ResLoading", StartUpHoldForever());
    Resource::ResMain& main = Resource::ResMain::Instance();
    main.canLoading = false;
    main.resCheckOver = false;
    main.FastLoadingSuccess = false;
    // The splash cases hang their consent panel on this object, so it has to exist before a splash
    // is shown.
    main.appPermission = std::make_unique<AppPermission>(false, PlatformManager::Stage::Android);
  }
  ~SplashTest() override {
    // The update goes first, while its folders and port are still in place. The temporary
    // directory is a member and is removed only after this body.
    GameResUploading::Destroy();
    Resource::ResMain& main = Resource::ResMain::Instance();
    main.appPermission.reset();
    main.canLoading = false;
    main.resCheckOver = false;
    main.FastLoadingSuccess = false;
    GameResUploading::TEST_SetPlaces(std::nullopt);
    SetResUpdate(mOldUpdate);
  }
  CommonLang::testing::TempDir dir;
  std::shared_ptr<StartUpRecordedUpdate> update = std::make_shared<StartUpRecordedUpdate>();

 private:
  std::shared_ptr<IResUpdate> mOldUpdate;
};

// Runs the whole splash frame by frame for four courses of the update and records when the consent
// panel and the splash vanish. The step reached by the end of the hold decides the outcome:
// loading, the progress panel or the application start.
TEST_F(SplashTest, TheSplashEndsByTheStepTheUpdateReached) {
  struct Case {
    const char* name;
    // Empty leaves the update as it is after its start, which means already finished.
    std::optional<Step> stepAfterStart;    // the step the update moves to after its start
    std::optional<std::pair<int, Step>> later;  // at that frame, the step changes to
    // Frames are counted from 1, so 0 means that the fast load never reports success.
    int fastLoadFrame;                    // the fast load reports success at that frame
    bool loads;                           // loading allowed
    bool progressPanel;
    bool appStarted;                      // AppPermission::StartApp asked for the update's panel
    // A value of 1000 lies beyond the 200 frame limit of the loop and marks the case in which the
    // consent panel has to stay.
    int consentGoneBefore;                // the consent panel is gone by that frame
    int doneFrom, doneTo;                 // the splash is gone within these frames
  };
  // Frames of 1/32 s: the hold takes 20, the fade in 25 (so it ends by 46),
  // the 2 s hold 64 (Finish is looked at only after it), the fade out 25.
  const std::vector<Case> cases = {
      {"finished before the fade in ended", std::nullopt, std::nullopt, 60, true, false, false, 48, 84, 88},
      {"finished during the hold", Step::Download, {{80, Step::Finish}}, 90, true, false, false, 112, 132, 136},
      {"still running after the hold", Step::Download, std::nullopt, 0, false, true, false, 1000, 132, 136},
      {"first installation", Step::InstallFirst, std::nullopt, 0, false, false, true, 137, 132, 136},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Resource::ResMain& main = Resource::ResMain::Instance();
    // The case before may have allowed loading or reported success, and either flag would change
    // the course of this one.
    main.canLoading = false;
    main.FastLoadingSuccess = false;
    // No callback is needed: the panel serves only as the object the splash has to remove, which
    // it finds through appPermission on the next line.
    Handle<PanelPermission> consent = PanelPermission::Show(nullptr);
    main.appPermission->panelPermission = Platform::Engine::HandleOf(&consent->GetSceneObject());
    Handle<PanelSharpUI> splash = PanelSharpUI::Show();
    ASSERT_TRUE(splash);
    EXPECT_TRUE(PanelSharpUI::IsShow);
    EXPECT_EQ(splash->alpha, 0);  // the template starts it transparent
    int fullAt = 0;
    // Captures a local of this iteration by reference, so the action must not outlive it. The
    // check further down that SharpFullAction is empty covers this.
    PanelSharpUI::SharpFullAction = [&] { ++fullAt; };
    update->asked = 0;
    int frame = 0, consentGone = 0, done = 0;
    // Stops two frames after the splash is gone, so that what follows it has happened before the
    // checks, or at frame 200 if the splash never ends.
    while (frame < 200 && (done == 0 || frame < done + 2)) {
      w.Step();
      ++frame;
      if (frame == 1 && c.stepAfterStart) {
        // The editor-mode update ends at its start; the case moves it on.
        splash->UploadingStepChanged(*c.stepAfterStart);
        // The update object gets the same step as the splash was just told, so the two agree from
        // the first frame on.
        GameResUploading::Instance().Step = *c.stepAfterStart;
      }
      if (c.later && frame == c.later->first) splash->UploadingStepChanged(c.later->second);
      if (frame == c.fastLoadFrame) main.FastLoadingSuccess = true;
      // The picture must be fully opaque from the moment the full action has run. The check ends
      // at frame 46, before a fade out can begin in any of the cases.
      if (fullAt == 1 && frame < 46) {
        EXPECT_EQ(splash->alpha, 1);
      }
      // Handles turn false when their object is destroyed. Only the first such frame is stored,
      // and 0 stays as the mark for "never".
      if (!consent && consentGone == 0) consentGone = frame;
      if (!splash && done == 0) done = frame;
    }
    EXPECT_EQ(fullAt, 1);
    EXPECT_FALSE(PanelSharpUI::IsShow);
    EXPECT_FALSE(PanelSharpUI::SharpFullAction);
    EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("PanelSharpUI"));
    EXPECT_GE(done, c.doneFrom);
    EXPECT_LE(done, c.doneTo);
    EXPECT_EQ(main.CanLoading(), c.loads);
    EXPECT_EQ(PanelUploading::instance.Get() != nullptr, c.progressPanel);
    EXPECT_EQ(update->asked, c.appStarted ? 1 : 0);
    // When the consent panel has to go, 0 must be ruled out first, because a panel that never went
    // would otherwise pass the upper limit.
    if (c.consentGoneBefore < 1000) {
      EXPECT_GT(consentGone, 0);
      EXPECT_LE(consentGone, c.consentGoneBefore);
    } else {
      EXPECT_EQ(consentGone, 0);
    }
    // Finish ends the update; the other steps leave it running.
    EXPECT_EQ(GameResUploading::Current() == nullptr, c.loads);
    // Clears what the case may have left: the progress panel, a consent panel that stayed, and the
    // running update. The step afterwards completes the destruction before the next case shows its
    // splash.
    PanelUploading::Destroy();
    if (consent) w.runtime.Destroy(&consent->GetSceneObject());
    GameResUploading::Destroy();
    w.Step();
  }
}

TEST_F(SplashTest, TheSplashLogsItsShowStartAndEachStep) {
  // exchange returns the former notice level. It is stored again before the comparison below, so a
  // failing check does not leave the level changed.
  const int32_t level = Fun::NoticeLv.exchange(0);
  Platform::Engine::LogCapture log;
  StartPanels().ShowPanelSharp();
  w.Step();
  Strings mine;
  // The capture also receives lines from other code, so only those that mention the splash are
  // compared.
  for (const std::string& line : log.Lines())
    if (line.find("PanelSharpUI") != std::string::npos) mine.push_back(line);
  Fun::NoticeLv.store(level);
  // The notice line puts its separator after the text.
  const auto notice = [](const std::string& text) { return "Log: <color=#A4FFA3>Notice: " + text + "  </color>"; };
  EXPECT_EQ(mine, (Strings{notice("GameResUploading PanelSharpUI Show"), notice("GameResUploading PanelSharpUI Start "),
                           notice("GameResUploading PanelSharpUI UploadingStepChanged step = Finish")}));
  EXPECT_EQ(PanelSharpUI::StepName(Step::EmptyLocalServer), "EmptyLocalServer");
}

// --- progress panel ---

TEST_F(StartUpPanelsTest, TheProgressTextShowsTheCappedPercentAfterTheDescription) {
  const std::shared_ptr<IUiShell> shell = GetUiShell();
  EXPECT_FALSE(shell->HasPanelUploading());
  shell->CreatePanelUploading("PanelUploading");
  ASSERT_TRUE(shell->HasPanelUploading());
  shell->ShowPanelUploading(CommonLang::Str("Res_Bg_Loading"), true, true);
  PanelUploading& panel = *PanelUploading::instance;
  EXPECT_EQ(panel.GetTransform().GetParent().Get(), &Top());
  EXPECT_TRUE(panel.panelProvide->GetSceneObject().ActiveSelf());
  EXPECT_EQ(panel.slider->GetValue(), 0);
  struct Case {
    int32_t progress;
    const char* desc;
    const char* text;
    float slider;
  };
  // The rows build on each other. 250 is capped to 100, and the negative value after it must
  // change neither text nor bar, so it still expects "Loading (100%)" and 100. An empty
  // description keeps the space before the bracket.
  const std::vector<Case> cases = {
      {37, "Loading", "Loading (37%)", 37},
      {37, "", " (37%)", 37},
      {250, "Loading", "Loading (100%)", 100},
      {-5, "Ignored", "Loading (100%)", 100},
      {0, "Start", "Start (0%)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progress);
    shell->SetPanelUploadingProgress(c.progress, CommonLang::Str(c.desc), true);
    // Checked before stepping: the text changes at once, while the bar slides to its value over
    // the next frames.
    EXPECT_EQ(panel.textDesc->GetText(), c.text);
    w.Step(3);  // past the 0.033 s slide
    EXPECT_EQ(panel.slider->GetValue(), c.slider);
  }
  // A new task starts the panel over: bar at 0, texts cleared, strip hidden.
  panel.Show(CommonLang::Str("Image/UIBg/Login_Bg"), true, false);
  EXPECT_EQ(panel.slider->GetValue(), 0);
  EXPECT_EQ(panel.textDesc->GetText(), "");
  EXPECT_FALSE(panel.panelProvide->GetSceneObject().ActiveSelf());
  // The panel's tag is listed while it is up and must be gone after the close, as the last check
  // of this test shows.
  EXPECT_EQ(w.manager->UseRenderUITag(), Strings{"PanelUploading"});
  shell->DestroyPanelUploading();
  // The shell reports no panel right after the call, but the object leaves the layer only with the
  // next frame.
  EXPECT_FALSE(shell->HasPanelUploading());
  w.Step();
  EXPECT_EQ(OnTop<PanelUploading>().size(), 0u);
  EXPECT_EQ(w.manager->UseRenderUITag(), Strings{});
}

TEST_F(StartUpPanelsTest, APanelAskedForWhileOneIsUpTakesItsPlaceSoOneCloseLeavesNone) {
  // The update's panel, then a loading task's before the update closes.
  const std::shared_ptr<IUiShell> shell = GetUiShell();
  shell->CreatePanelUploading("PanelUploading");
  // Asks for a second panel without closing the first. If both stayed, the single close below
  // would leave one behind.
  shell->CreatePanelUploading("");
  w.Step();
  EXPECT_EQ(OnTop<PanelUploading>().size(), 1u);
  shell->DestroyPanelUploading();
  w.Step();
  EXPECT_EQ(OnTop<PanelUploading>().size(), 0u);
  EXPECT_FALSE(shell->HasPanelUploading());
}

TEST_F(StartUpPanelsTest, TheProgressPanelShownLaterArrivesAFrameOnAndClosesByItself) {
  Handle<PanelUploading> arrived;
  PanelUploading::ShowPanelUploadingUI("unused", [&](Handle<PanelUploading> panel) { arrived = panel; });
  // The callback must not run inside the call itself; the panel is handed over during the next
  // frame.
  EXPECT_FALSE(arrived);
  w.Step();
  ASSERT_TRUE(arrived);
  EXPECT_EQ(PanelUploading::instance.Get(), arrived.Get());
  PanelUploading::ClosePanelUploadingUI(arrived);
  w.Step();
  EXPECT_FALSE(arrived);
}

class TallScreenTest : public StartUpPanelsTest {
 protected:
  TallScreenTest() : StartUpPanelsTest(Tall()) {}
  // Static because it supplies the argument for the base constructor, which runs before this
  // class's own part of the object exists.
  static UiTesting::WorldSettings Tall() {
    UiTesting::WorldSettings settings;
    settings.screenHeight = 2340;
    // The canvas gets the same height as the screen, so the layout is as tall as the display.
    settings.canvas = {1080, 2340};
    return settings;
  }
};

// The scale is 2340 / 1920 = 1.21875. If each Show multiplied the current scale instead of setting
// it, the two further calls would raise it to about 1.81.
TEST_F(TallScreenTest, TheRendererPictureTakesTheNotchScaleOncePerShow) {
  const float scale = 2340.0f / 1920;
  Handle<PanelUploading> arrived;
  PanelUploading::ShowPanelUploadingUI("", [&](Handle<PanelUploading> panel) { arrived = panel; });
  w.Step();
  ASSERT_TRUE(arrived);
  EXPECT_FLOAT_EQ(arrived->loginRawImg->GetTransform().GetLocalScale().x, scale);
  arrived->Show("", false);
  arrived->Show("", false);
  EXPECT_FLOAT_EQ(arrived->loginRawImg->GetTransform().GetLocalScale().y, scale);
}

// --- waiting overlay ---

TEST_F(StartUpPanelsTest, TheWaitingOverlayIsMadeOnceAndItsDotsRunOnce) {
  Handle<PanelWaitingUI> first = PanelWaitingUI::Create();
  ASSERT_TRUE(first);
  // Added above the overlay so that the second Create has something to overtake: it must return
  // the same panel and move it back to the last place.
  w.runtime.CreateUIObject("Later", &Top());
  Handle<PanelWaitingUI> second = PanelWaitingUI::Create();
  EXPECT_EQ(first.Get(), second.Get());
  EXPECT_EQ(OnTop<PanelWaitingUI>().size(), 1u);
  EXPECT_EQ(first->GetTransform().GetSiblingIndex(), Top().ChildCount() - 1);
  const std::string title = Lang(8);
  // The first text already has one dot. Each half second adds one, and after three dots the bare
  // title follows, so four ticks lead back to one dot.
  Strings shown{first->Text->GetText()};
  for (int i = 0; i < 4; ++i) {
    w.Step(16);  // 0.5 s
    shown.push_back(first->Text->GetText());
  }
  EXPECT_EQ(shown, (Strings{title + ".", title + "..", title + "...", title, title + "."}));
  PanelWaitingUI::Close();
  EXPECT_FALSE(first->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("PanelWaitingUI"));
  // One second would be two ticks if the dots still ran, but the text must stay as it was when the
  // panel closed.
  w.Step(32);
  EXPECT_EQ(first->Text->GetText(), title + ".");
  // Shown again through the shell, the dots go on where they were.
  GetUiShell()->CreatePanelWaitingUI();
  EXPECT_TRUE(first->GetSceneObject().ActiveSelf());
  // Read without stepping: showing the overlay again moves on by one dot immediately, from "." to
  // "..".
  EXPECT_EQ(first->Text->GetText(), title + "..");
  GetUiShell()->ClosePanelWaitingUI();
  // Gone, it is made anew.
  w.runtime.Destroy(&first->GetSceneObject());
  // The destruction has to be completed first, otherwise Create could still find the old panel.
  w.Step();
  PanelWaitingUI::Close();  // nothing to close
  ASSERT_TRUE(PanelWaitingUI::Create());
  EXPECT_EQ(OnTop<PanelWaitingUI>().size(), 1u);
}

// --- dialogs ---

TEST_F(StartUpPanelsTest, TheErrorDialogShowsTheButtonsWithLabelsAndEachClosesIt) {
  struct Case {
    const char* commit;
    const char* cancel;
    bool showClose;
    const char* press;
    // The actions expected to run. It is empty for the close button, which closes the dialog
    // without calling either action.
    Strings ran;
  };
  const std::vector<Case> cases = {
      {"Retry", "Quit", true, "Panel/BtnOk", {"commit"}},
      {"Retry", "Quit", true, "Panel/BtnCancel", {"cancel"}},
      {"OK", "", false, "Panel/BtnOk", {"commit"}},
      {"OK", "", true, "Common_ThirdPanel/CloseBtn", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press) + " of " + c.commit + "/" + c.cancel);
    Strings ran;
    Handle<UINetError> dialog = UINetError::Show("Notice", "Broken", c.commit, c.cancel,
                                                 [&] { ran.push_back("commit"); }, [&] { ran.push_back("cancel"); },
                                                 c.showClose);
    ASSERT_TRUE(dialog);
    const SceneObject& obj = dialog->GetSceneObject();
    EXPECT_EQ(TextAt(obj, "Common_ThirdPanel/titleTrans/title"), "Notice");
    EXPECT_EQ(TextAt(obj, "LangText"), "Broken");
    EXPECT_EQ(TextAt(obj, "Panel/BtnOk/TextCancel"), c.commit);
    EXPECT_TRUE(ActiveAt(obj, "Panel/BtnOk"));
    // The conversion to std::string makes this compare the characters; comparing a const char*
    // with a literal would compare addresses.
    EXPECT_EQ(ActiveAt(obj, "Panel/BtnCancel"), std::string(c.cancel) != "");
    EXPECT_EQ(ActiveAt(obj, "Common_ThirdPanel/CloseBtn"), c.showClose);
    ASSERT_TRUE(Press(obj, c.press));
    EXPECT_EQ(ran, c.ran);
    // The action runs during the press, and the dialog object itself disappears with this frame.
    // That also keeps the dialogs from piling up, so the count of one further down holds.
    w.Step();
    EXPECT_FALSE(dialog);
  }
  // The update's port passes its labels and actions in its own order.
  Strings ran;
  // Here each label stands before its action and the OK pair comes first, unlike UINetError::Show,
  // which takes both labels and then both actions. Pressing the cancel button must therefore run
  // "retry".
  Resource::UpdateUiPort::Get().ShowNetError("T", "C", "Quit", [&] { ran.push_back("ok"); }, "Retry",
                                             [&] { ran.push_back("retry"); }, false);
  const std::vector<Handle<UINetError>> dialogs = OnTop<UINetError>();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(TextAt(dialogs[0]->GetSceneObject(), "Panel/BtnOk/TextCancel"), "Quit");
  EXPECT_EQ(TextAt(dialogs[0]->GetSceneObject(), "Panel/BtnCancel/TextCancel"), "Retry");
  Press(dialogs[0]->GetSceneObject(), "Panel/BtnCancel");
  EXPECT_EQ(ran, Strings{"retry"});
}

TEST_F(StartUpPanelsTest, TheNoticeRunsItsActionAfterItIsDestroyed) {
  int runs = 0;
  Handle<UINotice> notice = UINotice::Show("Title", "Text", [&] {
    // Counted before the throw, so the test can tell an action that failed from one that was never
    // called.
    ++runs;
    throw std::runtime_error("the action fails");
  });
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->titleText->GetText(), "Title");
  EXPECT_EQ(notice->titleTextBack->GetText(), "Title");
  EXPECT_EQ(notice->descText->GetText(), "Text");
  // The destroy was asked for before the action ran, so a failing action
  // still closes the notice.
  EXPECT_THROW(Press(notice->GetSceneObject(), "Panel/CloseBtn"), std::runtime_error);
  EXPECT_EQ(runs, 1);
  w.Step();
  EXPECT_FALSE(notice);
  // Without an action the close only destroys it.
  Handle<UINotice> plain = UINotice::Show("A", "B", nullptr);
  Press(plain->GetSceneObject(), "Panel/CloseBtn");
  w.Step();
  EXPECT_FALSE(plain);
}

// --- the form opener ---

TEST_F(StartUpPanelsTest, TheUpdatePortOpensAndClosesFormsThroughTheRunningManager) {
  Strings log;
  Resource::UpdateUiPort::Get().ShowForm(
      "UI_FullScreen", false, [&](Handle<SceneObject> form) { log.push_back("shown " + (form ? form->GetName() : "")); },
      [&] { log.push_back("animated"); });
  w.Step(4);
  ASSERT_EQ(log.size(), 2u);
  // Only the presence of the animation entry is checked, so the two callbacks may come in either
  // order.
  EXPECT_NE(std::find(log.begin(), log.end(), "animated"), log.end());
  EXPECT_TRUE(w.manager->GetForm("UI_FullScreen"));
  Resource::UpdateUiPort::Get().CloseForm("UI_FullScreen");
  w.Pass();
  EXPECT_FALSE(w.manager->GetForm("UI_FullScreen"));
}

}  // namespace

namespace {

class StartUpRecordedFloats final : public IFloatTextPort {
 public:
  void Show(int32_t lang, const CommonLang::Str& str, float time, const std::string& showTextType) override {
    // std::to_string writes a float with six decimals, so 0.25 becomes "0.250000" and the first
    // four characters give "0.25". With language 0 and type Warning the entry reads "0 text 70571
    // 0.25 Warning".
    shown.push_back(std::to_string(lang) + " " + str.str() + " " + std::to_string(time).substr(0, 4) + " " +
                    showTextType);
  }
  Strings shown;
};

class StartUpRecordedChat final : public IChatPort {
 public:
  // Stores the name, not the object, so the record stays valid after the object is destroyed.
  void AddGameIMChat(SceneObject& object) override { added.push_back(object.GetName()); }
  Strings added;
};

// A small stand-alone template with the child names the panel works with. The scroller starts with
// height 0 and the tip inactive, so the test can watch both change.
constexpr const char* kStartUpAgreementJson = R"({
  "name": "Agreement", "ui": true, "components": [{"type": "UserAgreementPanel"}],
  "children": [
    {"name": "AgreeToggle", "ui": true, "components": [{"type": "Toggle"}],
     "children": [{"name": "Select", "ui": true, "components": [{"type": "Image"}]}]},
    {"name": "DetailBtn", "ui": true, "components": [{"type": "Button"}]},
    {"name": "ClauseBtn", "ui": true, "components": [{"type": "Button"}]},
    {"name": "PrivacyBtn", "ui": true, "components": [{"type": "Button"}]},
    {"name": "Scroller", "ui": true, "sizeDelta": [965, 0],
     "children": [{"name": "Desc", "ui": true, "components": [{"type": "Text"}]}]},
    {"name": "TipTxt", "ui": true, "active": false, "components": [{"type": "Text"}]}
  ]})";

TEST_F(StartUpPanelsTest, TheAgreementOpensItsTextOverSevenSecondsAndWarnsWithoutTheTick) {
  // Turns an id into a text that shows it, such as "text 70531", so the checks see which id was
  // asked for. It is set before the panel is built and starts.
  ConfigToolsHooks::GetLanguageValue = [](int32_t id) { return CommonLang::Str("text " + std::to_string(id)); };
  const auto floats = std::make_shared<StartUpRecordedFloats>();
  FloatText::Install(floats);
  Handle<SceneObject> obj = Platform::Engine::BuildObject(
      w.runtime, Platform::Engine::ParseObjectTemplate(kStartUpAgreementJson), &Top());
  UserAgreementPanel& panel = *obj->GetComponent<UserAgreementPanel>();
  w.Step();
  EXPECT_FALSE(panel.clauseBtn->GetInteractable());
  EXPECT_FALSE(panel.privacyBtn->GetInteractable());
  EXPECT_TRUE(panel.detailBtn->GetInteractable());
  EXPECT_EQ(panel.desc->GetText(), "text 70531");
  panel.agreeToggle->SetIsOn(false);
  EXPECT_FALSE(panel.select->GetSceneObject().ActiveSelf());
  // Confirming without the tick gives the warning. The second call, made with the tick, must add
  // no entry, so the list still holds exactly one below.
  panel.OnConfirm();
  panel.agreeToggle->SetIsOn(true);
  EXPECT_TRUE(panel.select->GetSceneObject().ActiveSelf());
  panel.OnConfirm();  // with the tick: nothing yet
  EXPECT_EQ(floats->shown, Strings{"0 text 70571 0.25 Warning"});
  // 222 frames are 6.9375 s at 1/32 s each, just short of the seven seconds, so the buttons are
  // still locked. The two frames after that bring it to 224, which is exactly 7 s.
  w.Step(32 * 7 - 2);
  EXPECT_FALSE(panel.clauseBtn->GetInteractable());
  EXPECT_FALSE(panel.tipTxt->GetSceneObject().ActiveSelf());
  w.Step(2);
  EXPECT_TRUE(panel.clauseBtn->GetInteractable());
  EXPECT_TRUE(panel.privacyBtn->GetInteractable());
  EXPECT_TRUE(panel.tipTxt->GetSceneObject().ActiveSelf());
  EXPECT_EQ(panel.scroller->GetSizeDelta().x, 965);
  // The height has grown from 0 to 510, while the width of 965 from the template is untouched.
  EXPECT_EQ(panel.scroller->GetSizeDelta().y, 510);
  // Both hooks are process-wide and not covered by the fixture's destructor, so the test has to
  // clear them itself.
  FloatText::Reset();
  ConfigToolsHooks::GetLanguageValue = nullptr;
}

TEST_F(StartUpPanelsTest, TheMainComponentMakesTheScriptEnvironmentAndAddsTheChat) {
  const auto chat = std::make_shared<StartUpRecordedChat>();
  // Installed before the component is created, because the component passes its object to the chat
  // port on its first frame.
  ChatPort::Install(chat);
  Handle<SceneObject> obj = w.runtime.CreateObject("Main");
  Handle<Main> main = obj->AddComponent<Main>();
  EXPECT_EQ(Main::instance.Get(), main.Get());
  EXPECT_NE(ResourceUpdater::TryGetInstance(), nullptr);
  // Creating the component sets the instance and the updater at once, but the script environment
  // appears only after the first frame.
  EXPECT_EQ(main->LuaEnvManager, nullptr);
  w.Step();
  EXPECT_NE(main->LuaEnvManager, nullptr);
  EXPECT_EQ(chat->added, Strings{"Main"});
  ChatPort::Reset();
  w.runtime.Destroy(obj.Get());
  w.Step();
  // This static is not among those the fixture resets, so it is cleared here once the object is
  // gone.
  Main::instance = nullptr;
}

}  // namespace
