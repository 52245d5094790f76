#pragma once

// InstallActorMirror: tells the layer how to reach the controlled actor
// (its stored object and its ready signal). ZoneActor::Create calls it, so
// an actor made by any factory can enter a layer.
//
// Threading: safe from any thread; only the first call does the work.

namespace CommonAIClient {

void InstallActorMirror();

}  // namespace CommonAIClient
