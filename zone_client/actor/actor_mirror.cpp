/*
 * Registers with ZoneLayer two plain functions that view a ZoneActor as its ZoneObject base and
 * forward the ready signal to it.
 */
#include "zone_client/actor/actor_mirror.h"

#include "zone_client/actor/zone_actor.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

namespace {

ZoneObject* AsObject(ZoneActor& actor) { return &actor; }
void SendReady(ZoneActor& actor) { actor.SendReady(); }

}  // namespace

void InstallActorMirror() { ZoneLayer::SetActorBinding(ZoneLayer::ActorBinding{&AsObject, &SendReady}); }

}  // namespace CommonAIClient
