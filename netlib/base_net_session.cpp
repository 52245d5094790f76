/*
 * Keeps a session's named attributes in a map and raises its events. The Notify methods run on the
 * calling thread, so an exception from the listener keeps the event's subscribers from being
 * called. NotifyReceived turns such a failure into a call of NotifyError.
 */
#include "netlib/base_net_session.h"

#include <fmt/format.h>

#include "base/lang/exceptions.h"

namespace CommonNetWork {

using CommonLang::Dyn;
using CommonLang::Str;

Dyn BaseNetSession::GetAttribute(const Str& key) { return mAttributes.At(key); }

void BaseNetSession::SetAttribute(const Str& key, const Dyn& value) { mAttributes.Put(key, value); }

void BaseNetSession::RemoveAttribute(const Str& key) { mAttributes.Remove(key); }

bool BaseNetSession::ContainsAttribute(const Str& key) { return mAttributes.ContainsKey(key); }

// Copies the keys, so the caller may change attributes while walking the result.
std::vector<Str> BaseNetSession::GetAttributeKeys() {
  std::vector<Str> keys;
  for (const auto& e : mAttributes) keys.push_back(e.Key);
  return keys;
}

Str BaseNetSession::ToString() const {
  return Str(fmt::format("Session[{}]({})", mURL.str(), GetHashCode()));
}

void BaseNetSession::NotifyOpened(INetSessionListener* listener) {
  if (listener != nullptr) listener->sessionOpened(*this);
  mOnSessionOpened.Invoke(*this);
}

void BaseNetSession::NotifyClosed(INetSessionListener* listener) {
  if (listener != nullptr) listener->sessionClosed(*this);
  mOnSessionClosed.Invoke(*this);
}

void BaseNetSession::NotifyReceived(INetSessionListener* listener, const Ref<CommonLang::Object>& message,
                                    CommonLang::Logger& errorLog) {
  // Covers the listener and the subscribers alike. An exception not derived from std::exception is
  // not caught and reaches the caller.
  try {
    if (listener != nullptr) listener->messageReceived(*this, message);
    mOnMessageReceived.Invoke(*this, message);
  } catch (const std::exception& e) {
    errorLog.Error(e.what(), e);
    // Called inside the handler, where std::current_exception still refers to the caught error. An
    // exception thrown by an error handler leaves this method.
    NotifyError(listener, std::current_exception());
  }
}

void BaseNetSession::NotifySent(INetSessionListener* listener, const Ref<CommonLang::Object>& message) {
  if (listener != nullptr) listener->messageSent(*this, message);
  mOnMessageSent.Invoke(*this, message);
}

void BaseNetSession::NotifyError(INetSessionListener* listener, const std::exception_ptr& err) {
  if (listener != nullptr) listener->onError(*this, err);
  mOnError.Invoke(*this, err);
}

}  // namespace CommonNetWork
