// The form manager's forms: both open paths and their call orders, reuse
// from the layer, the cache and the preloads, closing with and without an
// animation or the cache, failed loads, the open list's pending changes
// and its pass, mask placement and opacity, closing everything, and the
// layer queries.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/lang_text.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "frame/ports/ui_base.h"
#include "game_utils/format_tools.h"
#include "game_utils/ui_animation_com.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/graphic.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/resources_item_base.h"
#include "ui/ports/ui_bars_port.h"
#include "ui/tests/support/ui_manager_world.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Strings = std::vector<std::string>;

// Shared by the form tests: a world with a running manager, and one log that script functions,
// callbacks and listeners write to. Because they share it, a test can compare the order of calls
// from different sources.
class UIManagerFormsTest : public ::testing::Test {
 protected:
  UIManagerFormsTest() {
    m.SetLuaScriptFuncs([this](std::string name) { log.push_back("OnOpenUI " + name); },
                        [this](std::string name) { log.push_back("OnCloseUI " + name); });
  }

  Transform& Middle() { return w.Layer("MiddleLayer"); }
  Transform& Top() { return w.Layer("TopLayer"); }
  Transform& Cache() { return *m.UICacheRoot(); }
  // The label is moved into the closure, so the callback may run frames later, after the caller's
  // string is gone.
  UIManager::FormCallback Note(std::string what) {
    return [this, what = std::move(what)](UIManager::GameObject obj) { log.push_back(what + " " + obj->GetName()); };
  }
  UIManager::Action NoteDone(std::string what) {
    return [this, what = std::move(what)] { log.push_back(what); };
  }
  // Looks at the open list alone, so a form still waiting for insertion is not found. The handle
  // is tested first because the list may hold a form that was destroyed.
  bool Listed(const std::string& key) const {
    for (const Handle<UIBase>& form : m.AllUI())
      if (form && form->uiKey == key) return true;
    return false;
  }
  // Hands over the log and leaves it empty, so each expectation covers just what happened since
  // the last call.
  Strings Log() { return std::exchange(log, {}); }

  // The world must stay declared before m, which is bound to its manager during construction.
  UiTestSupport::UIManagerWorld w;
  UIManager& m = *w.manager;
  Strings log;
};

// Both paths run the same steps, but the immediate one calls the caller's callback before the
// script's OnOpenUI and the staged one after it. The loop closes the form at the end of a case, so
// the next one loads it again.
TEST_F(UIManagerFormsTest, BothOpenPathsRunTheShowFinishInTheirOwnOrder) {
  struct Case {
    bool staged;
    int frames;  // until every step ran
    Strings order;
  };
  const Case cases[] = {
      {false, 0, {"mainAnimation 0 false", "animFinish", "callback UI_FullScreen", "OnOpenUI UI_FullScreen"}},
      {true, 5, {"mainAnimation 0 false", "animFinish", "OnOpenUI UI_FullScreen", "callback UI_FullScreen"}},
  };
  m.AppendShowFormMainAnimationDelegate([this](int32_t effect, bool play, UIManager::Action) {
    log.push_back("mainAnimation " + std::to_string(effect) + (play ? " true" : " false"));
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.staged ? "staged" : "immediate");
    if (c.staged) {
      m.ShowFormASync("UI_FullScreen", false, Note("callback"), NoteDone("animFinish"));
      // The running load is known by the key "LoadUI_" plus the form's name. The key is what
      // blocks a second load, so it has to be gone once the steps are done.
      EXPECT_TRUE(CoroutineMgr::Instance()->HasKey("LoadUI_UI_FullScreen"));
      // Nothing may be reported before the first frame of the staged path.
      EXPECT_EQ(Log(), Strings{});
    } else {
      m.ShowForm("UI_FullScreen", false, Note("callback"), NoteDone("animFinish"));
    }
    w.Step(c.frames);
    EXPECT_EQ(Log(), c.order);
    EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("LoadUI_UI_FullScreen"));
    const UIManager::GameObject form = w.FormIn(Middle(), "UI_FullScreen");
    ASSERT_TRUE(form);
    // The last sibling is drawn on top of the others in its layer.
    EXPECT_EQ(form->GetTransform().GetSiblingIndex(), Middle().ChildCount() - 1);
    EXPECT_EQ(form->GetTransform().GetLocalScale().x, 1.0f);
    const Handle<UIBase> base = form->GetComponent<UIBase>();  // a plain one was added
    ASSERT_TRUE(base);
    EXPECT_EQ(base->uiKey, "UI_FullScreen");
    EXPECT_TRUE(base->Visible);
    EXPECT_EQ(m.GetForm("UI_FullScreen").Get(), &form->GetTransform());
    EXPECT_TRUE(m.CloseForm("UI_FullScreen"));
    // Drops the close's entries, which would otherwise show up in the next case's order. The pass
    // after it takes the form off the open list.
    Log();
    w.Pass();
    EXPECT_FALSE(m.GetForm("UI_FullScreen"));
  }
}

// A client that makes its scene anew (a restart in one process) gets a new
// manager: it becomes the instance and binds its own layers.
TEST_F(UIManagerFormsTest, AManagerMadeAfterTheFirstIsGoneBindsItsOwnLayers) {
  // From here on m refers to a destroyed object and must not be used; the test goes on with the
  // later manager.
  w.runtime.DestroyImmediate(&m);
  EXPECT_EQ(UIManager::Existing(), nullptr);
  UIManager& later = *w.uiRoot->AddComponent<UIManager>();
  // The new manager needs a frame to start before it can place forms in layers.
  w.Step();
  EXPECT_EQ(UIManager::Existing(), &later);
  later.ShowForm("UI_FullScreen", false, Note("callback"));
  // The script functions were set on the manager that is gone, so no OnOpenUI line appears.
  EXPECT_EQ(Log(), (Strings{"callback UI_FullScreen"}));
  EXPECT_NE(w.FormIn(Middle(), "UI_FullScreen"), nullptr);
}

// An open form is reused: it moves to the end of its layer, and the callback and OnOpenUI run
// again. The handle comparison at the end proves that no second copy was loaded.
TEST_F(UIManagerFormsTest, ShowingAnOpenFormBringsItToTheTopAndReplaysTheShowFinish) {
  m.ShowForm("UI_FullScreen", false, Note("callback"));
  m.ShowForm("UI_HomeEdit");
  EXPECT_EQ(UiTestSupport::UIManagerWorld::ChildNames(Middle()), (Strings{"Mask", "UI_FullScreen", "UI_HomeEdit"}));
  const UIManager::GameObject first = w.FormIn(Middle(), "UI_FullScreen");
  Log();
  m.ShowForm("UI_FullScreen", false, Note("callback"));
  EXPECT_EQ(Log(), (Strings{"callback UI_FullScreen", "OnOpenUI UI_FullScreen"}));
  EXPECT_EQ(UiTestSupport::UIManagerWorld::ChildNames(Middle()), (Strings{"Mask", "UI_HomeEdit", "UI_FullScreen"}));
  EXPECT_EQ(w.FormIn(Middle(), "UI_FullScreen"), first);
}

// A failed load must free its key, or the form could not be opened again.
TEST_F(UIManagerFormsTest, AFailedLoadLogsAndFreesTheKeyOnBothPaths) {
  Platform::Engine::LogCapture capture;
  int calls = 0;
  const auto count = [&](UIManager::GameObject) { ++calls; };
  m.ShowForm("UI_Missing", false, count);
  m.ShowFormASync("UI_Missing", false, count);
  m.ShowFormASync("UI_Missing", false, count);  // its load runs: nothing more
  EXPECT_TRUE(CoroutineMgr::Instance()->HasKey("LoadUI_UI_Missing"));
  w.Step();
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("LoadUI_UI_Missing"));
  m.ShowFormASync("UI_Missing", false, count);  // a later open loads again
  EXPECT_TRUE(CoroutineMgr::Instance()->HasKey("LoadUI_UI_Missing"));
  w.Step();
  int failures = 0;
  for (const std::string& line : capture.Lines()) failures += line == "Error: Failed to load UI form: UI_Missing  ";
  // Four opens give three errors: one from the immediate path, one from the first staged load and
  // one from the later one. The open made while the load was running adds none, and the callback
  // is not called for a failure.
  EXPECT_EQ(failures, 3);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(w.FormIn(Middle(), "UI_Missing"));
  m.ShowForm("UI_Unknown");  // no record at all
  // A name without a record is turned away before any load, with a message of its own.
  EXPECT_EQ(capture.Lines().back(), "Error: UIManager.ShowForm----uiResourcesParam=nil----  UI_Unknown  ");
  EXPECT_FALSE(m.CloseForm("UI_Unknown"));
  EXPECT_FALSE(m.CloseForm("UI_Missing"));  // not open
}

TEST_F(UIManagerFormsTest, KeptAndPreloadedFormsComeBackAndAreNeverDestroyedByAClose) {
  // Kept: inactive under the cache root, still listed and found, ignored
  // by the main-UI check.
  m.ShowForm("UI_FullScreen");
  const UIManager::GameObject kept = w.FormIn(Middle(), "UI_FullScreen");
  w.Pass();
  EXPECT_FALSE(m.OnpenOnelyMainUI());
  // The second argument asks for the form to be kept. Without it, as further down, the close
  // destroys the form.
  EXPECT_TRUE(m.CloseForm("UI_FullScreen", true));
  w.Pass();
  EXPECT_EQ(kept->GetTransform().GetParent().Get(), &Cache());
  EXPECT_FALSE(kept->ActiveSelf());
  EXPECT_TRUE(Listed("UI_FullScreen"));
  EXPECT_TRUE(m.GetForm("UI_FullScreen"));
  EXPECT_TRUE(m.OnpenOnelyMainUI());
  m.ShowForm("UI_FullScreen");
  EXPECT_EQ(w.FormIn(Middle(), "UI_FullScreen"), kept);
  EXPECT_TRUE(kept->ActiveSelf());

  // Preloaded: the whole show-finish runs, then the form is parked.
  Log();
  m.AppendPreloadUITag("UI_HomeEdit");
  m.AppendPreloadUITag("UI_HomeEdit");  // recorded by then: skipped
  m.AppendPreloadUITag("");
  m.StartPreload();
  // One line although the tag was added twice, and nothing for the empty tag.
  EXPECT_EQ(Log(), (Strings{"OnOpenUI UI_HomeEdit"}));
  const UIManager::GameObject preloaded = m.GetPreloadUI("UI_HomeEdit");
  ASSERT_TRUE(preloaded);
  EXPECT_TRUE(m.HasPreloadTag("UI_HomeEdit"));
  EXPECT_EQ(preloaded->GetTransform().GetParent().Get(), &Cache());
  EXPECT_FALSE(preloaded->ActiveSelf());
  w.Step(3);
  {
    Platform::Engine::LogCapture capture;
    // Offering another object under a recorded tag must not replace the first, which would then
    // have no owner to bring it back.
    m.OnPreloadUI("UI_HomeEdit", kept);
    EXPECT_EQ(capture.Lines(), (Strings{"Warning: UI with tag UI_HomeEdit is already preloaded."}));
    EXPECT_EQ(m.GetPreloadUI("UI_HomeEdit"), preloaded);
  }
  // The preloaded object itself is taken out of the cache and activated; the handle comparison
  // shows that nothing was loaded.
  m.ShowForm("UI_HomeEdit");
  EXPECT_EQ(w.FormIn(Middle(), "UI_HomeEdit"), preloaded);
  EXPECT_TRUE(preloaded->ActiveSelf());
  EXPECT_TRUE(m.CloseForm("UI_HomeEdit"));
  w.Step();
  EXPECT_TRUE(preloaded);  // a close never destroys a preloaded form
  EXPECT_TRUE(m.CloseForm("UI_FullScreen"));
  w.Step();
  // A handle tests false once its object is destroyed. Having been kept once does not protect a
  // form from a later plain close.
  EXPECT_FALSE(kept);
}

// An open reports to the listener and the script at once but runs the finish action after the
// animation. A close reports to everyone at once, while the form stays in its layer until the fade
// is over.
TEST_F(UIManagerFormsTest, ClosingTellsTheListenersFirstAndLeavesTheLayerAfterTheAnimation) {
  auto listener = std::make_shared<FuncUIStateListener>();
  listener->funcTarget = FunctionTagertEnum::FTag_System;
  listener->onFuncUIOpened = [this](FunctionTagertEnum t, FunctionEnum f) {
    log.push_back("opened " + std::to_string(static_cast<int>(t)) + " " + std::to_string(static_cast<int>(f)));
  };
  listener->onFuncUIClosed = [this](FunctionTagertEnum t, FunctionEnum f) {
    log.push_back("closed " + std::to_string(static_cast<int>(t)) + " " + std::to_string(static_cast<int>(f)));
  };
  m.RegistFuncUIStateListener(listener);
  m.ListenerHandlerCloseForm([this](const std::string& key) { log.push_back("closeForm " + key); });
  m.ShowForm("UI_CommonQuery", true, nullptr, NoteDone("animFinish"));
  const UIManager::GameObject form = w.FormIn(Middle(), "UI_CommonQuery");
  ASSERT_TRUE(form);
  // No animFinish yet: with an animation it waits for the end, whereas a form without one runs it
  // during the open.
  EXPECT_EQ(Log(), (Strings{"opened 2 1001", "OnOpenUI UI_CommonQuery"}));
  EXPECT_TRUE(form->GetComponent<UIAnimationCom>());
  int over = 0;
  form->GetComponent<UIBase>()->OnAnimationOver = [&] { log.push_back("OnAnimationOver"); ++over; };
  w.Step(7);  // PopupLv2: 0.188 s
  EXPECT_EQ(Log(), (Strings{"OnAnimationOver", "animFinish"}));

  EXPECT_TRUE(m.CloseForm("UI_CommonQuery"));
  // The order is fixed: function listener, script, then the close handler that gets the key.
  EXPECT_EQ(Log(), (Strings{"closed 2 1001", "OnCloseUI UI_CommonQuery", "closeForm UI_CommonQuery"}));
  EXPECT_EQ(form->GetTransform().GetParent().Get(), &Middle()) << "still closing";
  // The mask stays on while the form fades, and goes off together with it.
  EXPECT_TRUE(Middle().Find("Mask")->GetSceneObject().ActiveSelf());
  w.Step(3);
  EXPECT_TRUE(form) << "the FadeOut close takes 0.094 s";
  w.Step();
  EXPECT_FALSE(form);
  EXPECT_FALSE(Middle().Find("Mask")->GetSceneObject().ActiveSelf());
  // The closing animation must not run the opening's OnAnimationOver a second time.
  EXPECT_EQ(over, 1);
}

// Changes wait in an insert and a remove list until the pass, so the list is not altered while it
// is being walked.
TEST_F(UIManagerFormsTest, TheOpenListChangesOnlyAtAPassInInsertionOrder) {
  // Bare bases with a key are enough here; no form is loaded, so nothing else touches the lists.
  const auto make = [this](const char* key) {
    Handle<UIBase> base = w.runtime.CreateObject(key)->AddComponent<UIBase>();
    base->uiKey = key;
    return base;
  };
  const Handle<UIBase> a = make("A");
  const Handle<UIBase> b = make("B");
  const Handle<UIBase> gone = make("Gone");
  m.AppendUIBase(gone.Get());
  m.AppendUIBase(gone.Get());
  EXPECT_EQ(m.InsertList().size(), 1u);
  // The form had not reached the open list, so there is nothing to remove and the remove list
  // stays empty too.
  m.RemoveUIBase(gone.Get());  // cancels the insertion
  EXPECT_TRUE(m.InsertList().empty());
  EXPECT_TRUE(m.RemoveList().empty());
  // B goes in before A, so a list sorted by key would fail the comparison below.
  m.AppendUIBase(b.Get());
  m.AppendUIBase(a.Get());
  EXPECT_TRUE(m.AllUI().empty());
  EXPECT_EQ(m.GetForm("A").Get(), &a->GetTransform());  // pending forms are found too
  w.Pass();
  EXPECT_EQ(m.AllUI(), (std::vector<Handle<UIBase>>{b, a}));
  m.RemoveUIBase(b.Get());
  m.RemoveUIBase(b.Get());
  EXPECT_EQ(m.RemoveList().size(), 1u);
  w.Pass();
  EXPECT_EQ(m.AllUI(), (std::vector<Handle<UIBase>>{a}));

  int updates = 0;
  a->OnUpdate = [&] { ++updates; };
  a->OnStartReload = [this] { log.push_back("StartReload"); };
  a->OnReload = [this] { log.push_back("ReloadSelf"); };
  w.Pass();
  EXPECT_EQ(updates, 0);  // NeedUpdate not set
  a->NeedUpdate = true;
  w.Pass();
  EXPECT_EQ(updates, 1);
  // A reload pauses the updates: the count stays at 1 over the next pass and reaches 2 only after
  // ReloadSuccess. The form hears both ends of the reload.
  m.StartReload();
  w.Pass();
  EXPECT_EQ(updates, 1);
  m.ReloadSuccess();
  w.Pass();
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(Log(), (Strings{"StartReload", "ReloadSelf"}));
  const Strings saved = CoroutineMgr::Instance()->SaveKeys();
  EXPECT_NE(std::find(saved.begin(), saved.end(), "UIManagerUpdate"), saved.end());
}

TEST_F(UIManagerFormsTest, TheMaskLiesDirectlyUnderTheTopActiveFormWithItsOpacity) {
  struct StepCase {
    const char* action;
    bool open;  // else close
    bool useMask;
    Strings middle;
    bool middleMask;
    bool topMask;
  };
  // The steps build on each other, so their order matters. In the third, UI_CommonQuery is already
  // open: it moves to the end and the mask follows to lie just under it. In the fifth, UI_Notice
  // opens in the top layer and the middle layer keeps its own mask, so both are on.
  const StepCase steps[] = {
      {"UI_CommonQuery", true, true, {"Mask", "UI_CommonQuery"}, true, false},
      {"UI_FullScreen", true, false, {"Mask", "UI_CommonQuery", "UI_FullScreen"}, true, false},  // mask untouched
      {"UI_CommonQuery", true, true, {"UI_FullScreen", "Mask", "UI_CommonQuery"}, true, false},
      {"UI_FullScreen", true, true, {"UI_CommonQuery", "Mask", "UI_FullScreen"}, true, false},
      {"UI_Notice", true, true, {"UI_CommonQuery", "Mask", "UI_FullScreen"}, true, true},
      // the top layer is left empty: the middle layer's mask is placed again
      {"UI_Notice", false, false, {"UI_CommonQuery", "Mask", "UI_FullScreen"}, true, false},
  };
  const auto alpha = [](Transform& layer) {
    return layer.Find("Mask")->GetSceneObject().GetComponent<Platform::Engine::Image>()->GetColor().a;
  };
  for (const StepCase& s : steps) {
    SCOPED_TRACE(std::string(s.open ? "open " : "close ") + s.action);
    if (s.open)
      m.ShowForm(s.action, s.useMask);
    else
      m.CloseForm(s.action);
    // The frame lets a closed form leave its layer before the children are read.
    w.Step();
    EXPECT_EQ(UiTestSupport::UIManagerWorld::ChildNames(Middle()), s.middle);
    EXPECT_EQ(Middle().Find("Mask")->GetSceneObject().ActiveSelf(), s.middleMask);
    EXPECT_EQ(Top().Find("Mask")->GetSceneObject().ActiveSelf(), s.topMask);
    // A MaskValue of 0 stands for the default opacity, not for a clear mask; other values are
    // hundredths, as 60 giving 0.6 shows below.
    EXPECT_FLOAT_EQ(alpha(Middle()), 0.8509804f);  // MaskValue 0
  }
  EXPECT_FLOAT_EQ(alpha(Top()), 0.6f);  // UI_Notice's MaskValue 60
  m.ShowForm("UI_FullScreen", false);  // a form without mask at the top hides it
  // Placing the mask again looks at the top form; that one was shown without a mask, so the mask
  // goes off although UI_CommonQuery below had one.
  m.SetMask(&Middle());
  EXPECT_FALSE(Middle().Find("Mask")->GetSceneObject().ActiveSelf());
}

// The bars of the main panel, recording where they were sent.
class UIManagerTestBars final : public IUIBarsPort {
 public:
  // Writes to the fixture's own log, so the bars' return can be ordered against the closing of the
  // forms.
  explicit UIManagerTestBars(Strings& log) : mLog(log) {}
  void ResetEconomyParent() override { mLog.push_back("economy home"); }
  void ResetMainBottomParent() override { mLog.push_back("main bottom home"); }
  void ResetPlayerInfoParent() override { mLog.push_back("player info home"); }

 private:
  Strings& mLog;
};

TEST_F(UIManagerFormsTest, ClosingAllButTheMainUIsSendsTheBarsHomeAndRaisesShowCurrentMapOnce) {
  // The port is static and its bars hold a reference to this fixture's log, so the Reset at the
  // end has to run before the fixture goes.
  UIBarsPort::Install(std::make_shared<UIManagerTestBars>(log));
  int shown = 0;
  GameEventManager::RegistEvent("ShowCurrentMap", "test", [&](const std::string&, const auto&) { ++shown; });
  w.lua->DoString("FormLog = {}");
  // The four forms cover three layers: the main panel in the bottom one, two forms in the middle
  // and UI_Notice on top.
  for (const char* key : {"UI_MainPanel", "UI_FullScreen", "UI_HomeEdit", "UI_Notice"}) m.ShowForm(key);
  m.HideAllUI();
  Log();
  m.CloseAllUIByExcludeMainUI(true);
  // The bars go home before any form closes. The forms then close in reverse order of opening, and
  // the main panel is not among them.
  EXPECT_EQ(Log(), (Strings{"economy home", "main bottom home", "player info home", "OnCloseUI UI_Notice",
                            "OnCloseUI UI_HomeEdit", "OnCloseUI UI_FullScreen"}));
  // Closing everything also ends the hidden state set above, or later forms would stay hidden.
  EXPECT_FALSE(m.IsHideAllUI());
  w.Step(3);
  // Three forms closed, but the event is raised once for the whole call.
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(UiTestSupport::UIManagerWorld::ChildNames(w.Layer("BottomLayer")), (Strings{"Mask", "UI_MainPanel"}));
  EXPECT_EQ(UiTestSupport::UIManagerWorld::ChildNames(Middle()), (Strings{"Mask"}));
  EXPECT_EQ(UiTestSupport::UIManagerWorld::ChildNames(Top()), (Strings{"Mask"}));
  // The main panel stayed open, so its script has not logged a close.
  EXPECT_EQ(w.Eval("#FormLog"), "0");
  m.CloseAllUI({}, false);  // nothing kept: the main panel's script hears its close
  EXPECT_EQ(w.Eval("FormLog[1]"), "UI_MainPanel OnClose");
  // This call sends home the economy and player info bars but not the main bottom one.
  EXPECT_EQ(Log(), (Strings{"economy home", "player info home", "OnCloseUI UI_MainPanel"}));
  w.Step(3);
  EXPECT_EQ(shown, 2);
  UIBarsPort::Reset();
}

TEST_F(UIManagerFormsTest, LayerQueriesAndHidingFollowTheLayersChildren) {
  m.ShowForm("UI_HomeEdit");
  m.ShowForm("UI_Notice");
  w.Pass();
  // kept: a prefix test; scripts rely on it
  EXPECT_TRUE(m.CheckUIOpen("UI_Home"));
  EXPECT_FALSE(m.CheckUIOpen("UI_FullScreen"));
  EXPECT_FALSE(m.CheckUIOpen("UI_Unknown"));
  EXPECT_FALSE(m.CheckUIOnlyOpen("UI_HomeEdit")) << "the layer's mask is a child too";
  EXPECT_EQ(m.FindForm("UI_Notice", &Top()).Get(), &w.FormIn(Top(), "UI_Notice")->GetTransform());
  // UI_HomeEdit was opened first and so comes first in the open list; UI_Notice is open as well
  // but gets false.
  EXPECT_TRUE(m.CheckStageUIOpen("UI_HomeEdit"));   // the first listed middle or top form
  EXPECT_FALSE(m.CheckStageUIOpen("UI_Notice"));
  EXPECT_FALSE(m.CheckStageUIOpen("UI_BattleEmbattle"));

  const UIManager::GameObject edit = w.FormIn(Middle(), "UI_HomeEdit");
  const UIManager::GameObject notice = w.FormIn(Top(), "UI_Notice");
  // Switched off by hand to show that hiding keeps no record of which forms were active: ShowAllUI
  // turns them all on.
  notice->SetActive(false);
  m.HideAllUI();
  // A second call in a row must change nothing, and a single ShowAllUI undoes both.
  m.HideAllUI();
  EXPECT_FALSE(edit->ActiveSelf());
  EXPECT_TRUE(m.IsHideAllUI());
  m.ShowForm("UI_HomeEdit");
  EXPECT_FALSE(edit->ActiveSelf()) << "hidden forms stay hidden when shown again";
  m.ShowAllUI();
  EXPECT_TRUE(edit->ActiveSelf());
  EXPECT_TRUE(notice->ActiveSelf()) << "also one that was inactive before";
  // The mask is a child of the layer like the forms, but ShowAllUI must not switch it on.
  EXPECT_FALSE(Middle().Find("Mask")->GetSceneObject().ActiveSelf());
  m.HideUI("UI_Notice");
  EXPECT_FALSE(notice->ActiveSelf());
  m.ShowUI("UI_Notice");
  EXPECT_TRUE(notice->ActiveSelf());
  // This switches off the layer objects, not the single forms, so the forms' own active state is
  // left alone.
  m.HideAllUILayer();
  EXPECT_FALSE(Top().GetSceneObject().ActiveSelf());
  m.ResumeAllUILayer();
  EXPECT_TRUE(Top().GetSceneObject().ActiveSelf());
}

TEST_F(UIManagerFormsTest, MainUIsSkipTheOpenAnimationAndCallTheHandlersToPlay) {
  m.AppendShowFormMainAnimationDelegate([this](int32_t effect, bool play, UIManager::Action finish) {
    log.push_back("mainAnimation " + std::to_string(effect) + (play ? " true" : " false") +
                  (finish ? " with finish" : ""));
  });
  int homeMap = 0;
  // The argument's type decides whether it is accepted, so the lambda is wrapped in the delegate
  // type explicitly.
  m.RegisterDelegate(UIManager::ShowFormFinishHomeMapHandleDelegate([&] { ++homeMap; }));
  m.RegisterDelegate(42);  // not a home-map handler: ignored
  m.ShowForm("Home_MainUI", false, nullptr, NoteDone("animFinish"));
  // The handler is told to play and is given the finish action. It does not call it here, yet
  // animFinish is logged, so the open does not depend on the handler.
  EXPECT_EQ(Log(), (Strings{"mainAnimation 2 true with finish", "animFinish", "OnOpenUI Home_MainUI"}));
  EXPECT_FALSE(w.FormIn(w.Layer("BottomLayer"), "Home_MainUI")->GetComponent<UIAnimationCom>());
  m.ShowForm("UI_HomeEdit");  // the home-map handler skips the home editor
  // Still 1: Home_MainUI raised it and UI_HomeEdit did not.
  EXPECT_EQ(homeMap, 1);
  m.ShowForm("UI_Notice");
  EXPECT_EQ(homeMap, 2);
  Log();
  m.CloseForm("UI_Notice");  // a surround effect is reset on close
  EXPECT_EQ(Log(), (Strings{"mainAnimation 3 true", "OnCloseUI UI_Notice"}));
  // Clears both kinds of handler: the count drops to 0, and the next open leaves homeMap at 2.
  m.UnregisterAllDelegate();
  EXPECT_EQ(m.ShowFormMainAnimationHandlerCount(), 0u);
  m.ShowForm("UI_Notice");
  EXPECT_EQ(homeMap, 2);
}

TEST_F(UIManagerFormsTest, ResourcesItemBaseShowsTheIconAndTheFormattedAmount) {
  const Handle<SceneObject> item = w.runtime.CreateUIObject("Item");
  w.runtime.CreateUIObject("Icon", &item->GetTransform())->AddComponent<Platform::Engine::Image>();
  w.runtime.CreateUIObject("Num", &item->GetTransform())->AddComponent<LangText>();
  const Handle<ResourcesItemBase> base = item->AddComponent<ResourcesItemBase>();
  // The parameters map a field to the name of the child that carries its component, so the
  // children must exist before this call.
  base->ApplyParams({{"icon", "Icon"}, {"num", "Num"}});
  // A sprite set beforehand shows that the empty path really clears the icon.
  base->icon->SetSprite("old");
  struct Case {
    int64_t value;
    const char* shown;
  };
  for (const Case& c : {Case{999, "999"}, Case{1234567, nullptr}}) {
    base->SetInfo("", c.value);
    // Small amounts are compared as plain digits; for the large one the formatter supplies the
    // expected text, so the test does not repeat its rules.
    const std::string shown = c.shown != nullptr ? c.shown : FormatTools::formatNumValue(c.value, true);
    EXPECT_EQ(base->num->GetText(), shown) << c.value;
    EXPECT_EQ(base->icon->GetSprite(), "") << "no sprite for an empty path";
  }
  // Guards against the formatter merely grouping the digits, which the comparison with its own
  // result would not notice.
  EXPECT_NE(base->num->GetText(), "1,234,567");
  // A name without a matching child throws instead of leaving the field empty.
  EXPECT_ANY_THROW(base->ApplyParams({{"icon", "Missing"}}));
}

}  // namespace
