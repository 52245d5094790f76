#include "frame/lua_cor.h"

#include <utility>

#include "base/lang/exceptions.h"
#include "frame/coroutine_mgr.h"

LuaCor::LuaCor(std::string key) : key(std::move(key)) {}

void LuaCor::AppendLuaFunc(HandlerLuaCorFunc func) {
  if (!func) throw CommonLang::ArgumentNullException("func");
  if (luaEnumerator == nullptr) luaEnumerator = std::make_shared<LuaIEnumerator>();
  luaEnumerator->AppendLuaFunc(std::move(func));
}

void LuaCor::Start() {
  if (luaEnumerator == nullptr) return;
  CoroutineMgr::CheckedInstance().StarCor(key, Update(), false);
}

Platform::Engine::Routine LuaCor::Update() {
  return Run(this, weak_from_this().lock());
}

void LuaCor::Dispose() {
  luaEnumerator = nullptr;
  if (CoroutineMgr* manager = CoroutineMgr::Instance()) manager->StopKeyCor(key);
}

Platform::Engine::Routine LuaCor::Run(LuaCor* cor, [[maybe_unused]] std::shared_ptr<LuaCor> keep) {
  // Held here, so a Dispose from inside a step cannot free the running list.
  const std::shared_ptr<LuaIEnumerator> steps = cor->luaEnumerator;
  if (steps != nullptr) co_await steps->Update();
  cor->Dispose();
}

void LuaIEnumerator::AppendLuaFunc(LuaCor::HandlerLuaEnumerator func) {
  if (!func) throw CommonLang::ArgumentNullException("func");
  allFuncs.push_back(std::move(func));
}

Platform::Engine::Routine LuaIEnumerator::Update() {
  return Run(this, weak_from_this().lock());
}

Platform::Engine::Routine LuaIEnumerator::Run(
    LuaIEnumerator* steps, [[maybe_unused]] std::shared_ptr<LuaIEnumerator> keep) {
  size_t index = 0;
  while (index < steps->allFuncs.size()) {  // counted anew: appended functions run too
    // A copy: the step may append to the list it is called from.
    const LuaCor::HandlerLuaEnumerator step = steps->allFuncs[index];
    if (step())
      ++index;
    else
      co_await Platform::Engine::NextFrame{};
  }
  steps->allFuncs.clear();
}
