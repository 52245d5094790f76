#pragma once

// The zone engine's described types. Programs and test binaries call
// RegisterZoneTypes once the base library's types are registered; a second
// call does nothing.
//
// Type full names (data and type ids depend on them):
//   CommonAI.Zone                        templates, records, messages, catalogue
//   CommonAI.Zone.Formula                rule hooks and attack sources
//   CommonAI.Zone.Instance               zone objects, units, the plug-in factory
//   CommonAI.Zone.Helper                 small helper records and enums
//   CommonAI.Zone.ZoneEditor             scene data and the editor data loader
//   CommonAI.Zone.ZoneEditor.EventTrigger  event-script elements
//   CommonAI.ZoneServer                  a battle zone's traffic with its game server
// Nested classes are named "Outer+Inner".

#include "base/binding/type_registry.h"

namespace CommonAI {

void RegisterZoneTypes(CommonLang::TypeRegistry& registry);

}  // namespace CommonAI
