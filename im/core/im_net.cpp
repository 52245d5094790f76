/*
 * The connection calls have empty bodies, since chat needs none.
 */
#include "im/core/im_net.h"

void IMNet::ConnectionIM(const CommonLang::Str&, int32_t, std::function<void()>) {}

void IMNet::CloseIMConnection() {}

void IMNet::HttpRequest() {}
