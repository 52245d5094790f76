#pragma once

// AbstractAgent: a small client-side behaviour attached to the
// actor and stepped with it (begin-update before the frame's messages,
// end-update after the actor's update). The actor hosts it: it initialises
// the agent when added, starts it at the next layer task pass, and ends and
// disposes it one task pass after removal.
//
// Threading: the thread that steps the layer.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "zone/instance/handler_list.h"

namespace CommonAIClient {

class ZoneActor;
class ZoneLayer;

class AbstractAgent : public CommonLang::Object {
 public:
  using AgentHandler = std::function<void(AbstractAgent&)>;
  using Token = uint64_t;

  ~AbstractAgent() override = default;

  ZoneActor* Owner() const noexcept { return m_Object; }
  // REQUIRES: the agent was initialised.
  ZoneLayer& Layer() const;
  const CommonLang::Ref<CommonLang::Object>& Tag() const noexcept { return mTag; }
  void Tag(CommonLang::Ref<CommonLang::Object> value) { mTag = std::move(value); }
  bool IsDisposed() const noexcept { return m_Disposed; }

  // Only the first call counts: OnDispose, then the start and end
  // subscribers are dropped.
  virtual void Dispose();
  // The agent's work is over.
  virtual bool IsEnd() const = 0;
  // Several agents of this class may run at once.
  virtual bool IsDuplicate() const = 0;

  Token AddOnStart(AgentHandler h) { return mOnStart.Add(std::move(h)); }
  bool RemoveOnStart(Token t) { return mOnStart.Remove(t); }
  Token AddOnEnd(AgentHandler h) { return mOnEnd.Add(std::move(h)); }
  bool RemoveOnEnd(Token t) { return mOnEnd.Remove(t); }

  // ---- host calls (the actor) ----
  void InternalInit(ZoneActor& actor);
  void InternalStart() { mOnStart.Invoke(*this); }
  void InternalEnd() { mOnEnd.Invoke(*this); }
  void InternalBeginUpdate(int32_t intervalMS) { BeginUpdate(intervalMS); }
  void InternalEndUpdate(int32_t intervalMS) { EndUpdate(intervalMS); }

 protected:
  AbstractAgent() = default;

  virtual void OnInit(ZoneActor& /*actor*/) {}
  virtual void OnDispose() {}
  virtual void BeginUpdate(int32_t /*intervalMS*/) {}
  virtual void EndUpdate(int32_t /*intervalMS*/) {}

 private:
  ZoneActor* m_Object = nullptr;  // the actor holds its agents
  CommonLang::Ref<CommonLang::Object> mTag;
  bool m_Disposed = false;
  CommonAI::Zone::Instance::HandlerList<AgentHandler> mOnStart;
  CommonAI::Zone::Instance::HandlerList<AgentHandler> mOnEnd;
};

}  // namespace CommonAIClient
