#pragma once

// MailReceiverItem: one receiver of the compose-mail list, a name with a
// remove button that reports the kept name.
//
// Threading: main thread only.

#include <functional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

class LangText;
namespace Platform::Engine {
class Button;
class ComponentRegistry;
}  // namespace Platform::Engine

class MailReceiverItem : public Platform::Engine::Behaviour {
 public:
  using ClickCallback = std::function<void(const std::string&)>;

  Platform::Engine::Handle<LangText> userName;
  Platform::Engine::Handle<Platform::Engine::Button> removeBtn;
  ClickCallback clickCallback;
  std::string showName;

  void SetInfo(const std::string& nickName, ClickCallback callback);
  // The remove button's press: the callback with the kept name.
  void OnRemove();

 protected:
  void Awake() override;

 private:
  void Bind();
  bool mBound = false;
};
