/*
 * Binds the actor before OnInit, so the hook may use Owner and Layer; flags disposal before
 * OnDispose, so re-entry returns.
 */
#include "zone_client/agents/abstract_agent.h"

#include "zone_client/actor/zone_actor.h"

namespace CommonAIClient {

ZoneLayer& AbstractAgent::Layer() const { return m_Object->Parent(); }

void AbstractAgent::Dispose() {
  if (m_Disposed) return;
  m_Disposed = true;
  OnDispose();
  mOnStart.Clear();
  mOnEnd.Clear();
}

void AbstractAgent::InternalInit(ZoneActor& actor) {
  m_Object = &actor;
  OnInit(actor);
}

}  // namespace CommonAIClient
