#pragma once

// Classes of the zone engine that the data model names before they are
// built: the zone, its objects and units, the editor scene and the client
// mirror. Back links to them are raw pointers; ownership stays with the
// zone (see each class).

namespace CommonAI::Zone::Instance {
class InstanceZone;
class InstanceZoneObject;
class InstanceUnit;
class InstanceSpell;
class InstanceItem;
class InstanceZoneListener;
class HateSystem;
class IQuestAdapter;
class IVirtualUnit;
}  // namespace CommonAI::Zone::Instance

namespace CommonAI::Zone::ZoneEditor {
class EditorScene;
class EditorTemplates;
class EditorTemplatesData;
}  // namespace CommonAI::Zone::ZoneEditor

namespace CommonAIClient {
class ZoneLayer;
class ZoneSpell;
class ZoneItem;
class ZoneUnit;
class ZoneActor;
class ILayerClient;
class IVirtualClientUnit;
}  // namespace CommonAIClient
