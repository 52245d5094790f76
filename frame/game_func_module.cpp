/*
 * Keeps a table of listeners by key, passes opened and closed function ids on to them, and puts
 * questions about a function to hooks installed from outside. Both walks run over a snapshot taken
 * through mWalks, so callbacks may register, clear or forget listeners meanwhile. Edits of the
 * table therefore report to mWalks, and a listener must be forgotten before its memory goes.
 */
#include "frame/game_func_module.h"

#include <algorithm>
#include <string>

#include "base/lang/exceptions.h"
#include "game_utils/ports/data_tools.h"

void GameFuncModule::RegistGetFunctionNotOpenTypeHandler(GetFunctionNotOpenTypeHandler handler) {
  notOpenTypeHandler = std::move(handler);
}

void GameFuncModule::RegistGetFunctionNotOpenNoticeHandler(
    GetFunctionNotOpenNoticeHandler handler) {
  notOpenNoticeHandler = std::move(handler);
}

namespace {

// Both answers are needed from the first closed function on.
int32_t FuncModuleAsk(const std::function<int32_t(int32_t)>& installed, const char* name,
                      int32_t funcId) {
  // Copied, so a hook that replaces or uninstalls itself while running does not destroy the
  // function being called.
  const std::function<int32_t(int32_t)> hook = installed;
  if (!hook)
    throw CommonLang::InvalidOperationException(std::string("GameFuncModule.") + name +
                                                " is not installed.");
  return hook(funcId);
}

}  // namespace

int32_t GameFuncModule::GetFunctionNotOpenType(int32_t funcId) {
  return FuncModuleAsk(notOpenTypeHandler, "GetFunctionNotOpenTypeHandler", funcId);
}

int32_t GameFuncModule::GetFunctionNotOpenNotice(int32_t funcId) {
  return FuncModuleAsk(notOpenNoticeHandler, "GetFunctionNotOpenNoticeHandler", funcId);
}

bool GameFuncModule::IsFunctionOpen(int32_t funcId) {
  const DataTools::IsFunctionOpenHandler hook = DataTools::IsFunctionOpen();
  return hook ? hook(funcId) : false;
}

void GameFuncModule::RegistListener(const std::string& key, IFunctionListener* listener) {
  const auto held = std::find_if(allListeners.begin(), allListeners.end(),
                                 [&key](const auto& entry) { return entry.first == key; });
  if (held == allListeners.end()) {
    allListeners.emplace_back(key, listener);
    mWalks.Changed();
    return;
  }
  if (held->second == listener) return;
  // The table is finished before Canceled runs, since that call may register again and invalidate
  // `held`. With A under the key and B coming in, A's Canceled already finds B there.
  IFunctionListener* previous = std::exchange(held->second, listener);
  mWalks.Changed();
  if (previous != nullptr) previous->Canceled();
}

void GameFuncModule::ClearListener(const std::string& key) {
  if (std::erase_if(allListeners, [&key](const auto& entry) { return entry.first == key; }) != 0)
    mWalks.Changed();
}

void GameFuncModule::ForgetListener(const IFunctionListener* listener) {
  if (std::erase_if(allListeners, [listener](const auto& entry) { return entry.second == listener; }) != 0)
    mWalks.Changed();
  // Needed even when the table held nothing: a listener removed by ClearListener during a walk is
  // still in that walk's snapshot.
  mWalks.Forget(listener);
}

IFunctionListener* GameFuncModule::GetListener(const std::string& key) const {
  for (const auto& [held, listener] : allListeners)
    if (held == key) return listener;
  return nullptr;
}

void GameFuncModule::OnDestroy() {
  allListeners.clear();
  mWalks.Changed();
}

template <class Visit>
void GameFuncModule::WalkListeners(Visit visit) {
  mWalks.Run(
      [this](std::vector<IFunctionListener*>& snapshot) {
        for (const auto& entry : allListeners) snapshot.push_back(entry.second);
      },
      visit);
}

void GameFuncModule::OnOpenFunctions(const std::vector<int32_t>& funcIdList) {
  struct Walking {
    Walking() noexcept { ++IFunctionListener::sWalks; }
    ~Walking() {
      // When a callback opens further functions the count goes 1, 2, 1, 0, and callbacks retired
      // in either walk are freed at 0.
      if (--IFunctionListener::sWalks != 0 || IFunctionListener::sRetired.empty()) return;
      // Moved out first: a callback freed here may let go of another.
      const auto retired = std::move(IFunctionListener::sRetired);
      IFunctionListener::sRetired.clear();
    }
  } walking;
  WalkListeners([this, &funcIdList](const std::vector<IFunctionListener*>& listeners) {
    // For ids 1, 2 and listeners A, B the calls are A1, B1, OnOpenListener(1), A2, B2,
    // OnOpenListener(2).
    for (const int32_t funcId : funcIdList) {
      GameFrame::EachListener(
          listeners, [funcId](IFunctionListener* listener) { listener->HearOpen(funcId); });
      if (const FuncOpenListener callback = OnOpenListener) callback(funcId);
    }
  });
}

void GameFuncModule::OnCloseFunctions(const std::vector<int32_t>& funcIdList) {
  WalkListeners([&funcIdList](const std::vector<IFunctionListener*>& listeners) {
    // Taken by reference to the snapshot's slot, so a listener forgotten during its own callback
    // reads as null for the next id; a copied pointer would dangle.
    GameFrame::EachListener(listeners, [&funcIdList](IFunctionListener* const& listener) {
      for (const int32_t funcId : funcIdList) {
        // Freed by an earlier id's callback.
        if (listener == nullptr) break;
        listener->OnCloseFunc(funcId);
      }
    });
  });
}
