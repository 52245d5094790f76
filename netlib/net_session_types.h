#pragma once

// NetSessionTypes: the fixed table of message session kinds that data may
// name (a battle room's driver text, for one). A name outside the table
// makes nothing: no session kind is ever looked up or loaded by a name
// that the table does not hold.

#include <string>
#include <string_view>
#include <vector>

#include "netlib/i_net_session.h"

namespace CommonNetWork {

class NetSessionTypes {
 public:
  NetSessionTypes() = delete;

  // A new unopened session of the kind `name` names exactly
  // ("CommonNetWork.NetSession"); null for any other name.
  static Ref<INetSession> Create(std::string_view name);
  // The names Create accepts, in table order.
  static std::vector<std::string> Names();
};

}  // namespace CommonNetWork
