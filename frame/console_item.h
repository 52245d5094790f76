#pragma once

// ConsoleItem: one row of the developer console's list, a cell view of the
// recycling list. Its label and button are looked up when the row is made
// (the first Text below it, the Button on it or below it), copies
// included.
//
// Threading: main thread only.

#include <functional>
#include <string>

#include "platform/engine/engine_object.h"
#include "platform/scroller/scroller.h"

namespace Platform::Engine {
class Button;
class ComponentRegistry;
class Text;
}  // namespace Platform::Engine

class ConsoleItem : public Platform::Scroller::ScrollerCellView {
 public:
  Platform::Engine::Handle<Platform::Engine::Text> text;
  Platform::Engine::Handle<Platform::Engine::Button> btn;

  // Registers ConsoleItem ("ConsoleItem", "Game.ConsoleItem").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Sets the label to `value`, removes every click action of the button
  // and adds `action` when there is one.
  void Set(const std::string& value, std::function<void()> action);

 protected:
  void Awake() override;

 private:
  void LookUp();
};
