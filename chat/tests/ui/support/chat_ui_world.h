#pragma once

// The chat screens' test world: the chat client's world (loopback game
// server, real store, GameIMChat started; LogIn() logs in) on the same
// engine runtime as a form manager over a bare UI scene. The chat
// templates of testdata/chat/ui are composed (splices resolved) and served
// as "Prefabs/UI/Chat/<name>"; the form "UI_Chat" (middle layer, no
// animation) is registered, and the other forms of the chat screens can be
// added with AddForm. The language hook answers "#<id>", so expectations
// read the id. The constant record carries the chat window's slide
// settings (kDragDistance, kSlideMs) and a message limit of 10.
//
// Frames are 1/32 s and every tween advances only by stepping them.
// Everything process-wide it sets is put back when it goes away.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "base/tests/support/temp_dir.h"
#include "chat/tests/client/chat_client_world.h"
#include "chat/ui/chat_child_path.h"
#include "chat/ui/chat_ui_registration.h"
#include "chat/ui/chat_ui_templates.h"
#include "chat/ui/ui_chat.h"
#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"
#include "resources/ui_asset_loader_adapter.h"
#include "tolvane_paths.h"
#include "ui/manager/ui_manager.h"
#include "ui/panels/ui_main_panel.h"
#include "ui/testing/ui_fixture_world.h"
#include "ui/ui_lua_types.h"

namespace ChatUiWorldDetail {

inline constexpr const char* kEventTag = "chat-ui-world";

inline std::filesystem::path TemplatesFolder() { return std::filesystem::path(TOLVANE_TESTDATA) / "chat/ui"; }

}  // namespace ChatUiWorldDetail

class ChatUiWorld : public ChatClientWorld {
 protected:
  static constexpr float kFrame = 1.0f / 32;
  static constexpr int32_t kDragDistance = 50;
  static constexpr int32_t kSlideMs = 250;
  static constexpr int32_t kMessageMaxCharacters = 10;

  ChatUiWorld();
  ~ChatUiWorld() override;

  void Step(int frames = 1) { world.Step(frames); }
  // Steps whole frames covering `seconds` (rounded up).
  void StepSeconds(float seconds);
  // Steps frames and delivers the game events raised meanwhile.
  void Settle(int frames = 2);

  // Registers the form `key` (middle layer, no animation) with the
  // template path `path`.
  void AddForm(const std::string& key, const std::string& path);
  // Serves `json` as the local template `path` (named after its last part).
  void ServeTemplate(const std::string& path, const std::string& json);
  // Serves the composed chat template `name` of testdata/chat/ui as
  // "Prefabs/UI/Chat/<name>".
  void ServeChatTemplate(const std::string& name);

  // Opens "UI_Chat" and, once it is shown, calls ShowView with a close
  // callback that counts in `closed`; then settles. Null when the form
  // did not open.
  UI_Chat* OpenChat();
  // The chat window's object as it last opened; empty once it is gone.
  Platform::Engine::Handle<Platform::Engine::SceneObject> ChatForm() const;

  // The object at `path` under the chat form; null for none.
  Platform::Engine::SceneObject* Find(const std::string& path) const;
  // True iff the object at `path` exists and is active in the hierarchy.
  bool Shown(const std::string& path) const;
  // The text of the label (Text or a subclass) at `path`; "<none>" when
  // there is no such label.
  std::string TextOf(const std::string& path) const;
  // Clicks the button or toggle at `path` as a pointer would.
  void Click(const std::string& path);
  // Sends a drag gesture's steps to the object at `path`.
  void SendDrag(const std::string& path, Platform::Engine::PointerEventKind kind, float x, float y);
  // The body's anchored x ("Container/Panel").
  float BodyX() const;

  // The window's own game events as delivered: "HideCurrentMap",
  // "ShowCurrentMap" and "ChangeSelectChannel <id>".
  std::vector<std::string> windowEvents;

  UIManager* manager = nullptr;
  UI_Chat* chatWindow = nullptr;
  int closed = 0;

 private:
  CommonLang::testing::TempDir mFolder;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mUiRoot;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mForm;
  std::vector<std::string> mForms;
  std::vector<std::string> mFormPaths;
};

inline ChatUiWorld::ChatUiWorld() {
  Platform::Engine::Screen::SetSize(1080, 1920);
  UIManager::TEST_Reset();
  ResourceManager::TEST_Reset();
  UI_MainPanel::TEST_Reset();
  ConfigMain::constant->ChatMainSlideDistance = kDragDistance;
  ConfigMain::constant->ChatMainSlideTime = kSlideMs;
  ConfigMain::constant->MessageMaxCharacters = kMessageMaxCharacters;
  ConfigTools::GetLanguageValue = [](int32_t id) { return CommonLang::Str("#" + std::to_string(id)); };

  Platform::Engine::Runtime& runtime = *Platform::Engine::Runtime::Current();
  Platform::Engine::ComponentRegistry& components = runtime.Registry();
  components.RegisterOnce<LangText>();
  RegisterUiComponents(components);
  RegisterChatUiComponents(components);

  AddForm(UI_Chat::kFormKey, "Prefabs/UI/Chat/UI_Chat");
  for (const auto& entry : std::filesystem::directory_iterator(ChatUiWorldDetail::TemplatesFolder()))
    if (entry.path().extension() == ".json") ServeChatTemplate(entry.path().stem().string());
  InstallUIAssetLoaderAdapter();

  Platform::Engine::BuildObjects(runtime, Platform::Engine::ParseSceneDescription(UiTesting::ReadFixture(ChatUiWorldDetail::TemplatesFolder() / "ChatUiScene.json")));
  mUiRoot = runtime.FindObject("UIRoot");
  manager = mUiRoot->AddComponent<UIManager>().Get();
  for (const char* key : {"HideCurrentMap", "ShowCurrentMap", "ChangeSelectChannel"})
    GameEventManager::RegistEvent(key, ChatUiWorldDetail::kEventTag,
                                  [this](const std::string& k, const GameEventManager::EventArgs& args) {
                                    std::string entry = k;
                                    if (args != nullptr && args->Length() > 0)
                                      entry += " " + (*args)[0].ToString().str();
                                    windowEvents.push_back(entry);
                                  });
  Step();
}

inline ChatUiWorld::~ChatUiWorld() {
  GameEventManager::UnRegistByTag(ChatUiWorldDetail::kEventTag);
  if (manager != nullptr && ChatForm()) manager->CloseForm(UI_Chat::kFormKey);
  Step();
  if (mUiRoot) Platform::Engine::Runtime::Current()->Destroy(mUiRoot.Get());
  Step();
  ConfigTools::SetUIResourceParam = nullptr;
  ConfigTools::GetLanguageValue = nullptr;
  UninstallUIAssetLoaderAdapter();
  UI_MainPanel::TEST_Reset();
  UIManager::TEST_Reset();
  ResourceManager::TEST_Reset();
  Platform::Engine::Screen::Reset();
}

inline void ChatUiWorld::StepSeconds(float seconds) { Step(static_cast<int>(std::ceil(seconds / kFrame))); }

inline void ChatUiWorld::Settle(int frames) {
  for (int i = 0; i < frames; ++i) {
    Step();
    Dispatch();
  }
}

inline void ChatUiWorld::AddForm(const std::string& key, const std::string& path) {
  mForms.push_back(key);
  mFormPaths.push_back(path);
  ConfigTools::SetUIResourceParam = [forms = mForms, paths = mFormPaths](
                                        CommonLang::Str uiName, CommonLang::Ref<UIResourceConfigParam> row) {
    for (size_t i = 0; i < forms.size(); ++i) {
      if (uiName != forms[i].c_str()) continue;
      row->UIName = uiName;
      row->UIType = 1;
      row->UIPath = CommonLang::Str(paths[i]);
      row->UIAnimationIn = -1;
      row->UIAnimationOut = -1;
    }
  };
}

inline void ChatUiWorld::ServeTemplate(const std::string& path, const std::string& json) {
  const std::filesystem::path file = mFolder.Path() / (path + ".asset");
  std::filesystem::create_directories(file.parent_path());
  const std::vector<uint8_t> bundle =
      Platform::Assets::BundleBuilder().AddTemplate(file.stem().string(), json).Build();
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bundle.data()), static_cast<std::streamsize>(bundle.size()));
  ResourceManager::SetLocalFolder(mFolder.Path());  // indexes what is there
}

inline void ChatUiWorld::ServeChatTemplate(const std::string& name) {
  ServeTemplate("Prefabs/UI/Chat/" + name, ComposeChatTemplate(ChatUiWorldDetail::TemplatesFolder(), name));
}

inline UI_Chat* ChatUiWorld::OpenChat() {
  chatWindow = nullptr;
  manager->ShowForm(UI_Chat::kFormKey, false, [this](UIManager::GameObject form) {
    if (!form) return;
    mForm = form;
    auto window = form->GetComponent<UI_Chat>();
    if (!window) return;
    chatWindow = window.Get();
    chatWindow->ShowView([this] { ++closed; });
  });
  Settle();
  return chatWindow;
}

inline Platform::Engine::Handle<Platform::Engine::SceneObject> ChatUiWorld::ChatForm() const {
  return mForm;
}

inline Platform::Engine::SceneObject* ChatUiWorld::Find(const std::string& path) const {
  Platform::Engine::Handle<Platform::Engine::SceneObject> form = ChatForm();
  if (!form) return nullptr;
  Platform::Engine::Transform* found = ChatFindChild(form->GetTransform(), path);
  return found != nullptr ? &found->GetSceneObject() : nullptr;
}

inline bool ChatUiWorld::Shown(const std::string& path) const {
  Platform::Engine::SceneObject* object = Find(path);
  return object != nullptr && object->ActiveInHierarchy();
}

inline std::string ChatUiWorld::TextOf(const std::string& path) const {
  Platform::Engine::SceneObject* object = Find(path);
  if (object == nullptr) return "<none>";
  auto text = object->GetComponent<Platform::Engine::Text>();
  return text ? text->GetText() : "<none>";
}

inline void ChatUiWorld::Click(const std::string& path) {
  Platform::Engine::SceneObject* object = Find(path);
  ASSERT_NE(object, nullptr) << path;
  Platform::Engine::PointerEvent click(Platform::Engine::PointerEventKind::Click, {0, 0}, -1);
  Platform::Engine::SendPointerEvent(*object, click);
  Settle();
}

inline void ChatUiWorld::SendDrag(const std::string& path, Platform::Engine::PointerEventKind kind, float x, float y) {
  Platform::Engine::SceneObject* object = Find(path);
  ASSERT_NE(object, nullptr) << path;
  Platform::Engine::PointerEvent drag(kind, {x, y}, -1);
  drag.dragging = kind != Platform::Engine::PointerEventKind::EndDrag;
  Platform::Engine::SendPointerEvent(*object, drag);
}

inline float ChatUiWorld::BodyX() const {
  Platform::Engine::SceneObject* body = Find("Container/Panel");
  if (body == nullptr) return NAN;
  return dynamic_cast<Platform::Engine::RectTransform&>(body->GetTransform()).GetAnchoredPosition().x;
}
