/*
 * Derived fixtures run this SetUp first, then BuildPanel, which composes a template, builds the
 * object and lets it wake before handing back the panel component. At, Shown, Press and
 * ShownBottom then read or drive that object by slash-separated child paths. AnswerUsers,
 * StoreApplication and SetFriends arrange what a panel will find: scripted server replies, stored
 * applications and the client's friend list. Error codes raised by the client collect in `errors`,
 * and the built objects are held in `panels` until TearDown destroys them.
 */
#pragma once

// The channel and friend panels' test world: the chat client's loopback
// world, logged in as chat user kSelf, with the panel built from its object
// template under testdata/chat/ui, a language hook that shows "#<id>", and
// helpers that script the chat server's user, search, delete and
// application answers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/tests/client/chat_client_world.h"
#include "chat/ui/chat_items_registration.h"
#include "chat/ui/chat_ui_templates.h"
#include "chat/ui/item_chat_channel.h"
#include "chat/ui/item_chat_friend.h"
#include "chat/ui/panel_chat_channel.h"
#include "chat/ui/panel_chat_friend.h"
#include "config/lang_text.h"
#include "frame/lua_script.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "im/core/application_entity.h"
#include "im/core/im_application_ctrl.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_description.h"
#include "platform/scroller/scroller.h"
#include "tolvane_paths.h"
#include "ui/ui_lua_types.h"
#include "ui/widgets/ui_event_trigger.h"

class ChatPanelsWorld : public ChatClientWorld {
 protected:
  void SetUp() override {
    // A failed login ends this SetUp here, before the hooks and component types are in place.
    ASSERT_TRUE(LogIn());
    ConfigToolsHooks::GetLanguageValue = [](int32_t id) { return CommonLang::Str("#" + std::to_string(id)); };
    IMSDKCenter::InvokeErrorCodeHandler = [this](int32_t code) { errors.push_back(code); };
    Platform::Engine::ComponentRegistry& registry = Platform::Engine::Runtime::Current()->Registry();
    // Each guard takes one component type as the sign that its whole group is registered. The
    // types have to be known before BuildPanel turns a template into objects.
    if (registry.Of<LifecycleComp>() == nullptr) GameUtils::RegisterGameUtilsComponents(registry);
    if (registry.Of<UIBase>() == nullptr) RegisterLuaScriptComponents(registry);
    if (registry.Of<LangText>() == nullptr) LangText::RegisterType(registry);
    Platform::Scroller::RegisterScrollerComponents(registry);
    if (registry.Of<UIEventTrigger>() == nullptr) RegisterUiComponents(registry);
    RegisterChatItemsComponents(registry);
    RegisterChatPanelsComponents(registry);
  }
  void TearDown() override {
    // The handle is tested first, so a panel that is already gone is skipped.
    for (auto& built : panels)
      if (built) Platform::Engine::Runtime::Current()->DestroyImmediate(built.Get());
    // The hook is process-wide, so it is cleared rather than left for the next test.
    ConfigToolsHooks::GetLanguageValue = nullptr;
  }

  // Builds the composed panel template `name` and steps a frame so it wakes.
  template <class TPanel>
  TPanel* BuildPanel(const char* name) {
    const std::string text = ComposeChatTemplate(std::string(TOLVANE_TESTDATA) + "/chat/ui", name);
    const auto object = Platform::Engine::BuildObject(*Platform::Engine::Runtime::Current(),
                                                      Platform::Engine::ParseObjectTemplate(text));
    panels.push_back(object);
    world.Step(1);
    return object->GetComponent<TPanel>().Get();
  }

  // Walks one name at a time: "Bottom/InputFiled/ClearBtn" takes three Find calls. A missing step
  // gives null, and an empty path gives the panel's own transform.
  static Platform::Engine::Transform* At(Platform::Engine::Component& panel, const char* path) {
    Platform::Engine::Transform* at = &panel.GetSceneObject().GetTransform();
    std::string rest = path;
    while (at != nullptr && !rest.empty()) {
      const size_t cut = rest.find('/');
      at = at->Find(rest.substr(0, cut)).Get();
      rest = cut == std::string::npos ? "" : rest.substr(cut + 1);
    }
    return at;
  }
  // Looks at the object's own active flag, so a child of a hidden parent can still count as shown.
  static bool Shown(Platform::Engine::Component& panel, const char* path) {
    Platform::Engine::Transform* at = At(panel, path);
    return at != nullptr && at->GetSceneObject().ActiveSelf();
  }
  // Invokes the click event directly, with no pointer event. The assertion leaves Press only; the
  // calling test carries on after a missing path.
  static void Press(Platform::Engine::Component& panel, const char* path) {
    Platform::Engine::Transform* at = At(panel, path);
    ASSERT_NE(at, nullptr) << path;
    at->GetSceneObject().GetComponent<Platform::Engine::Button>()->OnClick().Invoke();
  }
  // The names of the shown children of "Bottom".
  static std::vector<std::string> ShownBottom(Platform::Engine::Component& panel) {
    std::vector<std::string> names;
    Platform::Engine::Transform* bottom = At(panel, "Bottom");
    for (int32_t i = 0; bottom != nullptr && i < bottom->ChildCount(); ++i)
      if (bottom->GetChild(i)->GetSceneObject().ActiveSelf()) names.push_back(bottom->GetChild(i)->GetName());
    return names;
  }

  // The server answers user fetches with profiles of the asked ids, as
  // friends when `friends` says so.
  void AnswerUsers(bool friends = true) {
    // `friends` is captured by value because the answer runs after this call has returned. Asked
    // for 30, it replies with user id 1030 and the name "u30".
    world.Answer<impb::IMGetUserReq>([friends](const impb::IMGetUserReq& req) {
      auto rep = std::make_shared<impb::IMGetUserRep>();
      for (int64_t id : req.imuseridlist()) {
        impb::IMUser* user = rep->add_imuserlist();
        user->set_imuserid(id);
        user->set_userid(id + 1000);
        user->set_expanduserinfo(R"({"UserName":"u)" + std::to_string(id) + R"("})");
        user->set_friendstate(friends);
      }
      return ChatTestWorld::Replies{rep};
    });
  }
  // The applicant's id fills both id fields, so a test can compare sent application ids with shown
  // user ids directly. The request time is the same for all, so it cannot tell two applications
  // apart.
  static CommonLang::Ref<ApplicationEntity> StoreApplication(int64_t applicant) {
    impb::IMFriendApplyS2C apply;
    apply.set_applyimid(applicant);
    apply.set_requestimuserid(applicant);
    apply.set_requesttime(1);
    CommonLang::Ref<ApplicationEntity> application = IMApplicationCtrl::MakeApplication(apply);
    IMApplicationCtrl::AddApplication(application);
    return application;
  }
  // Replaces the whole list and keeps the order given, which select-all in the friend panel is
  // expected to follow.
  void SetFriends(std::vector<int64_t> ids) {
    auto list = CommonLang::New<CommonLang::List<CommonLang::Ref<IMUserEntity>>>();
    for (int64_t id : ids) list->Add(User(id, ("u" + std::to_string(id)).c_str()));
    chat->IMChatUsers->friendList = list;
  }

  std::vector<int32_t> errors;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> panels;
};
