#pragma once

// A script state for tests: each file is a table of named C++ callables,
// and every load and call is recorded.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "battle_rules/scenes/halvo_lua_factory.h"
#include "battle_rules/scenes/i_lua_state.h"

namespace HalvoCommon::Testing {

class FakeLuaFunction : public ILuaFunction {
 public:
  using Body = std::function<LuaValue(const LuaArgs&)>;
  explicit FakeLuaFunction(Body body) : mBody(std::move(body)) {}

  LuaValue Call(const LuaArgs& args) override {
    calls.push_back(args);
    return mBody ? mBody(args) : LuaValue();
  }
  LuaCallResult CallList(const LuaArgs& args) override { return ToLuaCallResult({Call(args)}); }

  std::vector<LuaArgs> calls;

 private:
  Body mBody;
};

class FakeLuaFile : public ILuaFile {
 public:
  // Defines (or replaces) a function; returns it for inspection.
  std::shared_ptr<FakeLuaFunction> Define(const std::string& name, FakeLuaFunction::Body body = {}) {
    auto f = std::make_shared<FakeLuaFunction>(std::move(body));
    functions[name] = f;
    return f;
  }
  std::shared_ptr<ILuaFunction> GetFunction(const std::string& funcName) override {
    lookups.push_back(funcName);
    const auto it = functions.find(funcName);
    return it != functions.end() ? it->second : nullptr;
  }

  std::map<std::string, std::shared_ptr<FakeLuaFunction>> functions;
  std::vector<std::string> lookups;  // every name asked for, in order
};

class FakeLuaState : public ILuaState {
 public:
  // Recorded arguments may hold objects that hold the file (a scene buff
  // keeps its file): drop them so no cycle outlives the state.
  ~FakeLuaState() override {
    for (auto& [path, file] : files)
      for (auto& [name, f] : file->functions) f->calls.clear();
  }

  // The file at that path (made on first use).
  FakeLuaFile& File(const std::string& path) {
    auto& f = files[path];
    if (f == nullptr) f = std::make_shared<FakeLuaFile>();
    return *f;
  }

  std::shared_ptr<ILuaFile> Load(const std::string& fileName) override {
    loads.push_back(fileName);
    const auto it = files.find(fileName);
    return it != files.end() ? it->second : nullptr;
  }
  void Disposed() override { disposed = true; }
  // Yields `asyncSteps` times, then hands the file (or null) over and ends.
  std::shared_ptr<CommonLang::IRoutine> LoadAsync(const std::string& fileName,
                                                  LoadCallback callback) override {
    loads.push_back(fileName);
    const auto it = files.find(fileName);
    std::shared_ptr<ILuaFile> file = it != files.end() ? it->second : nullptr;
    return std::make_shared<CommonLang::CoRoutine>(Steps(asyncSteps, std::move(file), std::move(callback)));
  }

  std::map<std::string, std::shared_ptr<FakeLuaFile>> files;
  std::vector<std::string> loads;  // every path asked for, in order
  int asyncSteps = 1;
  bool disposed = false;

 private:
  // Out of line: clang 14 cannot emit a coroutine defined in a header.
  static CommonLang::CoRoutine Steps(int steps, std::shared_ptr<ILuaFile> file, LoadCallback callback);
};

// Registers itself while it lives; each state it makes is recorded. Report
// runs ask for states from several threads at once.
class FakeLuaFactory : public HalvoLuaFactory {
 public:
  std::shared_ptr<ILuaState> CreateLuaState() override {
    auto s = std::make_shared<FakeLuaState>();
    std::lock_guard guard(mLock);
    made.push_back(s);
    return s;
  }
  size_t MadeCount() {
    std::lock_guard guard(mLock);
    return made.size();
  }
  std::vector<std::shared_ptr<FakeLuaState>> made;

 private:
  std::mutex mLock;
};

}  // namespace HalvoCommon::Testing
