#pragma once

// NamedFlags<Zone>: a test zone whose scene registered editor flags by
// name (the engine zone registers none), so the editor-name lookups of
// scripts find them.

#include <functional>
#include <unordered_map>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/instance/instance_flag.h"

namespace CommonAI::Zone::testing {

template <class Zone>
class NamedFlags : public Zone {
 public:
  // Makes a flag of class F from new editor data D placed at (x, y),
  // edited by `edit`, and registers it under `name`.
  template <class F, class D>
  CommonLang::Ref<F> Place(const char* name, float x, float y,
                           const std::function<void(D&)>& edit = nullptr) {
    auto data = CommonLang::New<D>();
    data->Name = name;
    data->X = x;
    data->Y = y;
    if (edit) edit(*data);
    auto flag = CommonLang::New<F>(*this, *data);
    flags[CommonLang::Str(name)] = flag;
    return flag;
  }
  Instance::GameEntity* get_edit_flag(const CommonLang::Str& name) const override {
    const auto it = flags.find(name);
    return it != flags.end() ? it->second.get() : nullptr;
  }

  std::unordered_map<CommonLang::Str, CommonLang::Ref<Instance::InstanceFlag>> flags;
};

}  // namespace CommonAI::Zone::testing
