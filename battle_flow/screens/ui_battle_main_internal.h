#pragma once

// What the display's two files share.

#include <cstdint>
#include <string>

#include "platform/engine/engine_object.h"

class LangText;
namespace Platform::Engine {
class Button;
class Transform;
}  // namespace Platform::Engine

namespace BattleScreens {

// The text of a language id; empty while the language hook is unset.
std::string LangOf(int32_t lang);
// Each does nothing for a missing control.
void SetActive(const Platform::Engine::Handle<Platform::Engine::Transform>& t, bool active);
void SetText(const Platform::Engine::Handle<LangText>& label, const std::string& text);
// Whether the button's image takes clicks.
void SetClickable(const Platform::Engine::Handle<Platform::Engine::Button>& button, bool clickable);
// The battle's time scale at a speed index; 1 while no constant record is
// loaded.
float SpeedTimeScale(int32_t index);

}  // namespace BattleScreens
