#pragma once

// InstallClientMirror: makes the engine's default factory slots create the
// client mirror's objects (a plain ZoneLayer, ZoneUnit, ZoneSpell and
// ZoneItem). The drivers and the layer call it themselves; programs and
// tests may call it before anything else asks the factory.
//
// Threading: safe from any thread; only the first call does the work.

namespace CommonAIClient {

void InstallClientMirror();

}  // namespace CommonAIClient
