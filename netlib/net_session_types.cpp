#include "netlib/net_session_types.h"

#include "netlib/net_session.h"

namespace CommonNetWork {

namespace {

using NetSessionTypeMaker = Ref<INetSession> (*)();

struct NetSessionTypeEntry {
  std::string_view name;
  NetSessionTypeMaker make;
};

constexpr NetSessionTypeEntry kNetSessionTypeTable[] = {
    {"CommonNetWork.NetSession", [] { return Ref<INetSession>(CommonLang::New<NetSession>()); }},
    // The completion-driven session, "CommonNetWork.NetSessionAsync", is
    // entered here once it is part of the library.
};

}  // namespace

Ref<INetSession> NetSessionTypes::Create(std::string_view name) {
  for (const auto& entry : kNetSessionTypeTable)
    if (entry.name == name) return entry.make();
  return nullptr;
}

std::vector<std::string> NetSessionTypes::Names() {
  std::vector<std::string> names;
  for (const auto& entry : kNetSessionTypeTable) names.emplace_back(entry.name);
  return names;
}

}  // namespace CommonNetWork
