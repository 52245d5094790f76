#pragma once

// PanelPermission: the consent dialog shown before the update starts. Its
// agree and refuse buttons, or the choice made on a detail page opened
// from a link of its body, report once to `onAgreePermission`, 0.1 s
// after the press, under the saved routine key "ResultWait"; presses
// within that time only change the choice reported. The caller keeps the
// panel's object and destroys it.
//
// Text links: the engine's text stand-in has no link geometry, so a tap
// arrives with the id of the link under it (empty for none).
//
// Threading: main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/pointer_events.h"

namespace Platform::Engine {
class SceneObject;
class Text;
class Transform;
}  // namespace Platform::Engine

class PanelProvide;

class PanelPermission : public Platform::Engine::Behaviour, public Platform::Engine::IPointerHandler {
 public:
  static constexpr std::string_view kTemplate = "Prefabs/PanelPermission";
  static constexpr std::string_view kResultKey = "ResultWait";
  static constexpr float kResultWait = 0.1f;
  static constexpr int32_t kTitleText = 5;
  static constexpr int32_t kBodyText = 610;
  static constexpr int32_t kAgreeText = 602;
  static constexpr int32_t kRefuseText = 603;

  std::function<void(bool)> onAgreePermission;
  Platform::Engine::Handle<PanelProvide> panelProvide;
  Platform::Engine::Handle<Platform::Engine::Text> LangText;
  Platform::Engine::Handle<Platform::Engine::Transform> tipTrans;
  bool result = false;
  bool clicked = false;

  // Creates the panel on the top layer and keeps `onAgreePermission`;
  // empty when the template cannot be built.
  static Platform::Engine::Handle<PanelPermission> Show(std::function<void(bool)> onAgreePermission);

  // Hides the body and the age strip and reports `result` 0.1 s later,
  // unless a report is already pending.
  void Result();
  // Opens the detail page; its choice is reported like a button's.
  void ShowPermissionDesc(int32_t titleId, int32_t textId);
  // A tap on the link `linkId` of the body: "2" and "1" open their detail
  // pages; nothing once a button was pressed.
  void OnPointerClick(const Platform::Engine::PointerEvent& event, std::string_view linkId);

 protected:
  void OnPointerClick(const Platform::Engine::PointerEvent& event) override;
  void OnDestroy() override;

 private:
  // Fits the panel and writes its texts; binds the buttons.
  void SetUp();
};
