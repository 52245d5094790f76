#pragma once

// Readers for the "params" objects of described components. Each throws
// CommonLang::FormatException naming the key on a value of the wrong kind;
// a key that is absent leaves `out` as it is.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform::Engine {

// Throws for any key of `params` outside `known`.
void RequireKnownParams(const nlohmann::json& params,
                        std::initializer_list<std::string_view> known);
void ReadParam(const nlohmann::json& params, std::string_view key, float& out);
void ReadParam(const nlohmann::json& params, std::string_view key, int32_t& out);
void ReadParam(const nlohmann::json& params, std::string_view key, bool& out);
void ReadParam(const nlohmann::json& params, std::string_view key, std::string& out);

}  // namespace Platform::Engine
