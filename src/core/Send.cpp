/*
 * Forwards each static call to the one object that Instance() returns, so all callers share its
 * handlers; the header's templated overloads arrive here too, once object and method are bound
 * into a callback.
 */
#include "core/Send.h"

namespace sp {

void Send::RegisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance().BaseRegisterMsg(type, callback);
}

void Send::UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
    Instance().BaseUnregisterMsg(type, callback);
}

void Send::SendMsg(SendType type, const Payload& payload) { Instance().BaseSendMsg(type, payload); }

std::size_t Send::HandlerCount(SendType type) { return Instance().BaseHandlerCount(type); }

bool Send::IsRegistered(SendType type, const BroadcastCallBack& callback) {
    return Instance().BaseIsRegistered(type, callback);
}

}  // namespace sp
