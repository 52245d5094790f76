#pragma once

// HandlerList<Handler>: a multicast event of the zone's classes, for a
// Handler of the form std::function<R(A...)>.
//
// Handlers are called in the order they were added. Add returns a token
// that names exactly that subscription; Remove takes it out (nothing when
// it is gone already). Tokens are never reused, so a stale token cannot
// remove someone else's handler.
//
// A raise calls the handlers registered when it began: a handler added
// meanwhile is first called at the next raise, and one removed meanwhile
// may still be called in it. Handlers may add, remove, clear or raise the
// same list. A raise allocates nothing; Add and Remove copy the list.
//
// Threading: none; the list belongs to the thread that owns its zone.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace CommonAI::Zone::Instance {

template <class Handler>
class HandlerList;

template <class R, class... A>
class HandlerList<std::function<R(A...)>> {
 public:
  using Handler = std::function<R(A...)>;
  using Token = uint64_t;
  static constexpr Token kNoToken = 0;

  HandlerList() = default;
  HandlerList(const HandlerList&) = delete;
  HandlerList& operator=(const HandlerList&) = delete;

  // Appends `handler`; returns its token. An empty handler is not stored
  // (kNoToken).
  Token Add(Handler handler) {
    if (!handler) return kNoToken;
    auto next = mEntries ? std::make_shared<Entries>(*mEntries) : std::make_shared<Entries>();
    const Token token = mNextToken++;
    next->push_back(Entry{token, std::move(handler)});
    mEntries = std::move(next);
    return token;
  }

  // Removes the handler that `token` names; returns whether it was there.
  bool Remove(Token token) {
    if (!mEntries) return false;
    for (size_t i = 0; i < mEntries->size(); ++i) {
      if ((*mEntries)[i].token != token) continue;
      auto next = std::make_shared<Entries>(*mEntries);
      next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
      mEntries = next->empty() ? nullptr : std::move(next);
      return true;
    }
    return false;
  }

  // Removes every handler.
  void Clear() noexcept { mEntries = nullptr; }

  int32_t Count() const noexcept { return mEntries ? static_cast<int32_t>(mEntries->size()) : 0; }
  bool IsEmpty() const noexcept { return mEntries == nullptr; }

  // Calls every handler with `args`, in order; does nothing when there is
  // none. A handler's exception ends the raise and reaches the caller.
  void Invoke(A... args) const requires std::is_void_v<R> {
    const std::shared_ptr<const Entries> snapshot = mEntries;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.handler(args...);
  }

  // Calls `visit(handler)` for every handler, in order, as a raise would
  // see them; for events whose handlers answer (every answer is asked).
  template <class F>
  void ForEach(F&& visit) const {
    const std::shared_ptr<const Entries> snapshot = mEntries;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) visit(e.handler);
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  using Entries = std::vector<Entry>;

  std::shared_ptr<const Entries> mEntries;  // null when empty; never changed in place
  Token mNextToken = 1;
};

}  // namespace CommonAI::Zone::Instance
