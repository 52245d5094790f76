#pragma once

// The account subsystem's engine component types: the player data centre
// ("DataMain") and the script data centre's binder ("GameDataMgr"), which
// the application's data-centre step adds by name.

namespace Platform::Engine {
class ComponentRegistry;
}

void RegisterAccountComponents(Platform::Engine::ComponentRegistry& registry);
