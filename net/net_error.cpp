/*
 * Keeps a list of callbacks and hands error codes to them; both ShowError forms filter their
 * input, then Walk does the calling.
 */
#include "net/net_error.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "game_utils/fun.h"

NetError& NetError::Instance() {
  static NetError instance;
  return instance;
}

void NetError::Regist(Callback callback, const void* identity) {
  if (!callback || identity == nullptr) return;
  UnRegist(identity);
  uiCallbackList.push_back({identity, std::make_shared<Callback>(std::move(callback))});
}

void NetError::UnRegist(const void* identity) {
  std::erase_if(uiCallbackList, [identity](const Entry& e) { return e.identity == identity; });
}

void NetError::ShowError(std::string_view text) {
  if (text.find("Cannot connect to destination") != std::string_view::npos)
    Walk(ErrorCode::ConnectError);
}

void NetError::ShowError(ErrorCode code) {
  if (code != ErrorCode::None) Walk(code);
}

void NetError::Walk(ErrorCode code) {
  // Walking a copy lets a callback register or remove entries; the changes count from the next
  // walk.
  const std::vector<Entry> walk = uiCallbackList;
  for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
    try {
      (*it->callback)(code);
    } catch (const std::exception& e) {
      Fun::LogErr("NetError callback failed: ", e.what());
      // Matched by pointer, not identity, so a callback that registered itself anew before
      // throwing keeps its new entry.
      std::erase_if(uiCallbackList, [&](const Entry& e2) { return e2.callback == it->callback; });
    } catch (...) {
      std::erase_if(uiCallbackList, [&](const Entry& e2) { return e2.callback == it->callback; });
    }
  }
}
