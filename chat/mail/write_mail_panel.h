#pragma once

// WriteMailPanel: the compose-mail form "UI_WriteMail", a write tab with
// the composer and a sent tab, opened through one of the Show operations;
// closing clears the mail model's receivers.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/lang/str.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"

class WriteMail;
enum class WriteMailTypeEnum : int32_t;
namespace Platform::Engine {
class Button;
class ComponentRegistry;
class SceneObject;
class Toggle;
}  // namespace Platform::Engine

class WriteMailPanel : public UIBase {
 public:
  using Receivers = std::map<int64_t, CommonLang::Str>;

  static constexpr const char* kFormKey = "UI_WriteMail";

  Platform::Engine::Handle<Platform::Engine::SceneObject> toggleParent;
  Platform::Engine::Handle<Platform::Engine::SceneObject> writePanel;
  Platform::Engine::Handle<Platform::Engine::SceneObject> sentPanel;
  Platform::Engine::Handle<Platform::Engine::Button> closeBtn;
  Platform::Engine::Handle<Platform::Engine::Toggle> writeToggle;
  Platform::Engine::Handle<Platform::Engine::Toggle> sentToggle;
  Platform::Engine::Handle<WriteMail> writeMail;
  static inline std::function<void()> OnSelectReceivers;

  // Select mode over the model's receivers.
  void Show();
  // The model's receivers become `receiver` (null: none).
  void Show(WriteMailTypeEnum writeType, const std::shared_ptr<Receivers>& receiver);
  // Person mode; adds the one receiver to the model's.
  void Show(int64_t userID, const CommonLang::Str& userName);
  void OnClosePanel();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void FindParts();
  void ShowWriteTab();
  bool mBound = false;
};

// The mail screen's components and the port behind UITools::ShowWriteMailPanel.
void RegisterMailUiComponents(Platform::Engine::ComponentRegistry& registry);
// Installs the write-mail port that UITools::ShowWriteMailPanel goes through.
void InstallWriteMailPort();
