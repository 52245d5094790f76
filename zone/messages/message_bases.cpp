/*
 * Registers the abstract bases and interfaces of the zone messages with their parents, so a
 * concrete type's registration names only its direct base and any extra interface.
 */
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone {

using CommonLang::IExternalizable;
using CommonLang::IMessage;

CL_INTERFACE_TYPE(BattleMessage, "CommonAI.Zone.BattleMessage") {}
CL_INTERFACE_TYPE(PositionMessage, "CommonAI.Zone.PositionMessage") {}
CL_INTERFACE_TYPE(ActorMessage, "CommonAI.Zone.ActorMessage") {}
CL_INTERFACE_TYPE(SystemMessage, "CommonAI.Zone.SystemMessage") {}
CL_ABSTRACT_TYPE(Action, "CommonAI.Zone.Action", IMessage, IExternalizable, BattleMessage) {}
CL_ABSTRACT_TYPE(Event, "CommonAI.Zone.Event", IMessage, IExternalizable, BattleMessage) {}
// object_id is registered here and on ObjectEvent, the two classes that declare it; types derived
// from them list just their own fields.
CL_ABSTRACT_TYPE(ObjectAction, "CommonAI.Zone.ObjectAction", Action) { CL_FIELDS(t, object_id); }
CL_ABSTRACT_TYPE(ObjectEvent, "CommonAI.Zone.ObjectEvent", Event) { CL_FIELDS(t, object_id); }
CL_ABSTRACT_TYPE(ActorRequest, "CommonAI.Zone.ActorRequest", ObjectAction) {}
// Names both parents, as the C++ class does; its single ObjectID() override serves the two.
CL_ABSTRACT_TYPE(ActorResponse, "CommonAI.Zone.ActorResponse", ObjectEvent, ActorMessage) {}
CL_ABSTRACT_TYPE(ZoneEvent, "CommonAI.Zone.ZoneEvent", Event) {}
CL_ABSTRACT_TYPE(ClientEvent, "CommonAI.Zone.ClientEvent", ZoneEvent) {}
CL_ABSTRACT_TYPE(PlayerEvent, "CommonAI.Zone.PlayerEvent", ObjectEvent) {}

}  // namespace CommonAI::Zone
