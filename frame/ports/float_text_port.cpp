/*
 * Passes each tip to the port that the slot holds at that moment, which does nothing until another
 * is installed.
 */
#include "frame/ports/float_text_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace {

class NoFloatTextPort final : public IFloatTextPort {
 public:
  void Show(int32_t, const CommonLang::Str&, float, const std::string&) override {}
};

FramePorts::PortSlot<IFloatTextPort>& TheFloatTextPortSlot() {
  static FramePorts::PortSlot<IFloatTextPort> slot(std::make_shared<NoFloatTextPort>());
  return slot;
}

}  // namespace

void FloatText::Show(int32_t lang, const CommonLang::Str& str, float time,
                     const std::string& showTextType) {
  // The temporary shared pointer lives until the statement ends, so the port survives even if its
  // Show installs another.
  Get()->Show(lang, str, time, showTextType);
}

std::shared_ptr<IFloatTextPort> FloatText::Get() {
  return TheFloatTextPortSlot().Get();
}

void FloatText::Install(std::shared_ptr<IFloatTextPort> port) {
  TheFloatTextPortSlot().Install(std::move(port));
}
