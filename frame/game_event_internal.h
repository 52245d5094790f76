#pragma once

// What the bus and its groups share but their users need not see.

#include <exception>
#include <string>

// The full text of a caught error: "Kind: message" (with its causes and
// recorded stack) for the library's own kinds, the message for another
// std::exception, "unknown exception" otherwise.
std::string GameEventErrorText(const std::exception_ptr& error);
