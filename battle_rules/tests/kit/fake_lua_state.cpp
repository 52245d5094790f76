/*
 * Counts off an asynchronous load; file and callback are by-value parameters, so the suspended
 * coroutine keeps its own.
 */
#include "battle_rules/tests/kit/fake_lua_state.h"

namespace HalvoCommon::Testing {

CommonLang::CoRoutine FakeLuaState::Steps(int steps, std::shared_ptr<ILuaFile> file,
                                          LoadCallback callback) {
  for (int i = 0; i < steps; ++i) co_yield 0;
  callback(std::move(file));
}

}  // namespace HalvoCommon::Testing
