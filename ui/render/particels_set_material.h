#pragma once

// ParticelsSetMaterial: gives listed renderers materials by path when it
// starts, each a new instance from GameUsedResComp (none when the path
// yields nothing).
//
// Threading: main thread only.

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Renderer;
}

struct ParticelsSetParam {
  Platform::Engine::Handle<Platform::Engine::Renderer> renderer;
  std::string materialPath;
};

class ParticelsSetMaterial : public Platform::Engine::Behaviour {
 public:
  std::vector<ParticelsSetParam> setList;

 protected:
  void Start() override;
};
