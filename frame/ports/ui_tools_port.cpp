/*
 * Holds the installed UI tools in one slot, created on first use with a default that ignores
 * queries.
 */
#include "frame/ports/ui_tools_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace {

// Overrides just ShowQuery, the interface's one pure virtual; the inherited upgrade-panel methods
// already behave as if no panel were installed.
class NoUIToolsPort final : public IUIToolsPort {
 public:
  void ShowQuery(const CommonLang::Str&, std::function<void()>, std::function<void()>,
                 const CommonLang::Str&, int32_t, const CommonLang::Str&, const CommonLang::Str&,
                 bool, std::shared_ptr<CommonQueryExtraData>) override {}
};

FramePorts::PortSlot<IUIToolsPort>& TheUIToolsPortSlot() {
  static FramePorts::PortSlot<IUIToolsPort> slot(std::make_shared<NoUIToolsPort>());
  return slot;
}

}  // namespace

std::shared_ptr<IUIToolsPort> UIToolsPort::Get() { return TheUIToolsPortSlot().Get(); }

void UIToolsPort::Install(std::shared_ptr<IUIToolsPort> port) {
  TheUIToolsPortSlot().Install(std::move(port));
}
