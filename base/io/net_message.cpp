/*
 * Registers both message types with reflection, NetMessage with its MessageID as a readable and
 * writable property.
 */
#include "base/io/net_message.h"

namespace CommonLang {

CL_INTERFACE_TYPE(IMessage, "CommonLang.IMessage", IExternalizable) {}

CL_TYPE(NetMessage, "CommonLang.NetMessage", IExternalizable, IMessage) {
  t.Property("MessageID", &NetMessage::MessageID, &NetMessage::SetMessageID);
}

}  // namespace CommonLang
