#pragma once
// The hook step of config_gen: reads hooks.json (the script-installed hook
// catalogue and the table of the types it names), checks it, and returns
// the texts of:
//   config_tools_hook_slots.h        class ConfigToolsHookSlots
//   config_tools_hook_lua_types.cpp  the script binding of the slots whose
//                                    types all have a script form
//
// Naming rules (tests and later code rely on them):
// - every hook without "definedIn" is `static inline
//   GameUtils::HookSlot<D> <name>;` of ConfigToolsHookSlots, with
//   `using D = std::function<...>;` (D the hook's "delegate"), in schema
//   order; a hook with "definedIn" is declared by ConfigToolsHooks in that
//   header, and the generated header checks its alias and slot types;
// - a type's C++ spelling is the type table's "cpp"; parameters go by
//   value; types named by "declare" are forward-declared (in "namespace"),
//   types that cannot be are reached through their "header";
// - a hook is bound for scripts iff its delegate is a callback type of the
//   script binding ("callbackType", true when absent) and every type it
//   names is "lua" in the table: a static property <name> of Game.DataCenter.ConfigTools and the
//   hook type "Game.DataCenter.ConfigTools::<delegate>";
// - a type with a "script" spelling crosses to scripts in that form
//   (config/config_tools_script_form.h): its hooks' properties hold script
//   functions of the signature written with it;
// - generated file-private names start with `kCfgHook`.
// A schema folder without hooks.json (a check's fixture) has no hooks.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace config_hooks_gen {

struct HooksError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The header that declares ConfigToolsHooks, the base of the generated
// class; a hook's "definedIn" names it.
inline const char* const kHooksBaseHeader = "game_utils/ports/config_tools_hooks.h";

struct HookType {
  std::string name;                  // as the hooks name it
  std::string cpp;                   // C++ spelling
  std::string ns;                    // namespace of the declarations
  std::vector<std::string> declare;  // forward declarations
  std::string header;                // included by the slots header
  std::string complete;              // included by the binding
  std::string script;                // C++ spelling of the script form; empty: cpp
  bool lua = false;
};

struct HookParam {
  std::string type, name;
};

struct Hook {
  std::string name, delegate, result, section, definedIn;
  std::vector<HookParam> params;
  bool native = false;
  // False for a delegate the script binding makes no adapter for: scripts
  // cannot install it, whatever its types.
  bool callbackType = true;
};

struct HookSchema {
  bool present = false;
  std::vector<Hook> hooks;
  std::vector<HookType> types;
  std::map<std::string, const HookType*> typeByName;
};

inline nlohmann::json HooksReadJson(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw HooksError(path + ": cannot read");
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw HooksError(path + ": " + e.what());
  }
}

inline std::string HooksText(const nlohmann::json& object, const char* name, const std::string& where,
                             bool required = true) {
  if (!object.is_object() || !object.contains(name)) {
    if (required) throw HooksError(where + ": missing \"" + name + "\"");
    return {};
  }
  if (!object.at(name).is_string()) throw HooksError(where + ": \"" + name + "\" is not a string");
  return object.at(name).get<std::string>();
}

inline bool HooksFlag(const nlohmann::json& object, const char* name, const std::string& where) {
  if (!object.contains(name) || !object.at(name).is_boolean())
    throw HooksError(where + ": \"" + name + "\" is missing or not a bool");
  return object.at(name).get<bool>();
}

inline void HooksCheckName(const std::string& where, const std::string& name) {
  bool ok = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
  for (char c : name) ok = ok && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  if (!ok || name.find("__") != std::string::npos) throw HooksError(where + ": \"" + name + "\" is not a valid name");
}

inline void HooksCheckHeader(const std::string& where, const std::string& path) {
  if (path.empty() || path.find('"') != std::string::npos || path.find("..") != std::string::npos || path.front() == '/')
    throw HooksError(where + ": \"" + path + "\" is not a header path of the tree");
}

// Reads and checks hooks.json of `schemaDir`; an absent file gives no
// hooks (present false).
inline HookSchema ReadHooks(const std::string& schemaDir) {
  HookSchema s;
  if (!std::ifstream(schemaDir + "/hooks.json")) return s;
  s.present = true;
  const nlohmann::json file = HooksReadJson(schemaDir + "/hooks.json");
  if (!file.is_object() || !file.contains("hooks") || !file.at("hooks").is_array())
    throw HooksError("hooks.json: \"hooks\" is missing or not an array");
  if (!file.contains("types") || !file.at("types").is_array())
    throw HooksError("hooks.json: \"types\" is missing or not an array");

  for (const nlohmann::json& t : file.at("types")) {
    HookType type;
    type.name = HooksText(t, "name", "hooks.json type");
    const std::string where = "hooks.json type \"" + type.name + "\"";
    type.cpp = HooksText(t, "cpp", where);
    type.ns = HooksText(t, "namespace", where, false);
    type.header = HooksText(t, "header", where, false);
    type.complete = HooksText(t, "complete", where, false);
    type.script = HooksText(t, "script", where, false);
    if (!type.header.empty()) HooksCheckHeader(where, type.header);
    if (!type.complete.empty()) HooksCheckHeader(where, type.complete);
    if (t.contains("declare")) {
      if (!t.at("declare").is_array()) throw HooksError(where + ": \"declare\" is not an array");
      for (const nlohmann::json& d : t.at("declare")) {
        if (!d.is_string()) throw HooksError(where + ": a declaration is not a string");
        type.declare.push_back(d.get<std::string>());
      }
    }
    type.lua = HooksFlag(t, "lua", where);
    s.types.push_back(std::move(type));
  }
  for (const HookType& t : s.types)
    if (!s.typeByName.emplace(t.name, &t).second) throw HooksError("hooks.json: the type \"" + t.name + "\" is listed twice");

  std::set<std::string> names, delegates, used;
  for (const nlohmann::json& h : file.at("hooks")) {
    Hook hook;
    hook.name = HooksText(h, "name", "hooks.json hook " + std::to_string(s.hooks.size() + 1));
    const std::string where = "hooks.json " + hook.name;
    HooksCheckName(where, hook.name);
    hook.delegate = HooksText(h, "delegate", where);
    HooksCheckName(where, hook.delegate);
    hook.result = HooksText(h, "result", where);
    hook.section = HooksText(h, "section", where);
    hook.definedIn = HooksText(h, "definedIn", where, false);
    hook.native = HooksFlag(h, "native", where);
    if (h.contains("callbackType")) hook.callbackType = HooksFlag(h, "callbackType", where);
    if (!hook.definedIn.empty() && hook.definedIn != kHooksBaseHeader)
      throw HooksError(where + ": \"definedIn\" names " + hook.definedIn + ", not " + kHooksBaseHeader);
    if (!h.contains("params") || !h.at("params").is_array()) throw HooksError(where + ": \"params\" is missing");
    std::set<std::string> paramNames;
    for (const nlohmann::json& p : h.at("params")) {
      HookParam param{HooksText(p, "type", where), HooksText(p, "name", where)};
      HooksCheckName(where, param.name);
      if (!paramNames.insert(param.name).second) throw HooksError(where + "." + param.name + ": the parameter is listed twice");
      if (!s.typeByName.count(param.type))
        throw HooksError(where + "." + param.name + ": unknown type \"" + param.type + "\"");
      if (param.type == "nothing") throw HooksError(where + "." + param.name + ": a parameter is never nothing");
      used.insert(param.type);
      hook.params.push_back(std::move(param));
    }
    if (!s.typeByName.count(hook.result)) throw HooksError(where + ": unknown result type \"" + hook.result + "\"");
    used.insert(hook.result);
    if (!names.insert(hook.name).second) throw HooksError(where + ": the hook is listed twice");
    if (!delegates.insert(hook.delegate).second)
      throw HooksError(where + ": the delegate " + hook.delegate + " names two hooks");
    s.hooks.push_back(std::move(hook));
  }
  for (const HookType& t : s.types)
    if (!used.count(t.name)) throw HooksError("hooks.json: the type \"" + t.name + "\" is named by no hook");
  return s;
}

// Hooks whose delegate is not "Delegate" followed by the hook's name.
inline std::int64_t IrregularDelegateCount(const HookSchema& s) {
  std::int64_t n = 0;
  for (const Hook& h : s.hooks) n += h.delegate != "Delegate" + h.name ? 1 : 0;
  return n;
}

inline bool HookIsLuaReady(const HookSchema& s, const Hook& h) {
  if (!h.callbackType || !s.typeByName.at(h.result)->lua) return false;
  for (const HookParam& p : h.params)
    if (!s.typeByName.at(p.type)->lua) return false;
  return true;
}

// std::function<R(A a, ...)>, with the parameter names when `named`.
inline std::string HookFunctionType(const HookSchema& s, const Hook& h, bool named) {
  std::string out = "std::function<" + s.typeByName.at(h.result)->cpp + "(";
  for (std::size_t i = 0; i < h.params.size(); ++i) {
    if (i > 0) out += ", ";
    out += s.typeByName.at(h.params[i].type)->cpp;
    if (named) out += " " + h.params[i].name;
  }
  return out + ")>";
}

// True when a type of the hook crosses to scripts in a form of its own.
inline bool HookHasScriptForm(const HookSchema& s, const Hook& h) {
  if (!s.typeByName.at(h.result)->script.empty()) return true;
  for (const HookParam& p : h.params)
    if (!s.typeByName.at(p.type)->script.empty()) return true;
  return false;
}

// R(A, ...) of the hook's script form.
inline std::string HookScriptSignature(const HookSchema& s, const Hook& h) {
  const auto form = [&](const std::string& type) {
    const HookType* t = s.typeByName.at(type);
    return t->script.empty() ? t->cpp : t->script;
  };
  std::string out = form(h.result) + "(";
  for (std::size_t i = 0; i < h.params.size(); ++i) out += (i > 0 ? ", " : "") + form(h.params[i].type);
  return out + ")";
}

// "(int cid, ChatLookConfigParam row) → nothing", as the schema writes it.
inline std::string HookSignatureText(const Hook& h) {
  std::string out = "(";
  for (std::size_t i = 0; i < h.params.size(); ++i) out += (i > 0 ? ", " : "") + h.params[i].type + " " + h.params[i].name;
  return out + ") \xE2\x86\x92 " + h.result;
}

inline std::string HookSlotsHeader(const HookSchema& s) {
  std::ostringstream out;
  out << "#pragma once\n// Generated by config_gen from config/schema/hooks.json; do not edit.\n\n"
         "#include <cstdint>\n#include <functional>\n#include <memory>\n#include <type_traits>\n#include <vector>\n\n";
  std::set<std::string> headers = {"base/lang/list.h", "base/lang/object.h", "base/lang/str.h", kHooksBaseHeader,
                                   "game_utils/ports/hook_slot.h"};
  for (const HookType& t : s.types)
    if (!t.header.empty()) headers.insert(t.header);
  for (const std::string& h : headers) out << "#include \"" << h << "\"\n";
  // Forward declarations by namespace, each once.
  std::map<std::string, std::set<std::string>> declarations;
  for (const HookType& t : s.types)
    for (const std::string& d : t.declare) declarations[t.ns].insert(d);
  out << "\n";
  for (const auto& [ns, decls] : declarations) {
    if (!ns.empty()) out << "namespace " << ns << " {\n";
    for (const std::string& d : decls) out << d << ";\n";
    if (!ns.empty()) out << "}  // namespace " << ns << "\n";
  }
  out << "\n// The script-installed hooks of the config layer that no lower layer\n"
         "// calls. Each slot holds one callback or nothing; unset, a call gives\n"
         "// the result's default (no text, 0, false, null, an empty list or\n"
         "// table) and a hook without result does nothing. Replacing a slot\n"
         "// takes effect at the next call. Each comment gives the arguments and\n"
         "// result as the catalogue writes them; \"scripts only\" marks hooks no\n"
         "// native code calls.\n"
         "class ConfigToolsHookSlots : public ConfigToolsHooks {\n public:\n  ConfigToolsHookSlots() = delete;\n";
  std::string section;
  for (const Hook& h : s.hooks) {
    if (!h.definedIn.empty()) continue;
    if (h.section != section) {
      section = h.section;
      out << "\n  // ---- " << section << "\n";
    }
    out << "  // " << HookSignatureText(h) << (h.native ? "" : "; scripts only") << "\n"
        << "  using " << h.delegate << " = " << HookFunctionType(s, h, true) << ";\n"
        << "  static inline GameUtils::HookSlot<" << h.delegate << "> " << h.name << ";\n";
  }
  out << "};\n";
  bool first = true;
  for (const Hook& h : s.hooks) {
    if (h.definedIn.empty()) continue;
    if (first) out << "\n// The hooks ConfigToolsHooks declares have the catalogue's types.\n";
    first = false;
    out << "static_assert(std::is_same_v<ConfigToolsHooks::" << h.delegate << ", " << HookFunctionType(s, h, false)
        << ">,\n              \"ConfigToolsHooks::" << h.delegate << " differs from hooks.json\");\n"
        << "static_assert(std::is_same_v<decltype(ConfigToolsHooks::" << h.name << "), GameUtils::HookSlot<ConfigToolsHooks::"
        << h.delegate << ">>,\n              \"ConfigToolsHooks::" << h.name << " differs from hooks.json\");\n";
  }
  return out.str();
}

inline std::string HookLuaSource(const HookSchema& s) {
  std::ostringstream out;
  out << "// Generated by config_gen from config/schema/hooks.json; do not edit.\n"
         "#include \"config/config_tools_hook_lua_types.h\"\n\n#include <cstddef>\n#include <functional>\n#include <span>\n\n";
  std::set<std::string> headers = {"config/config_tools_hook_slots.h", "game_utils/hook_slot_lua.h",
                                   "platform/lua/lua_class_binder.h", "platform/lua/lua_delegate.h",
                                   "platform/lua/lua_type_registry.h"};
  for (const Hook& h : s.hooks) {
    if (!HookIsLuaReady(s, h)) continue;
    if (HookHasScriptForm(s, h)) headers.insert("config/config_tools_script_form.h");
    if (const std::string& c = s.typeByName.at(h.result)->complete; !c.empty()) headers.insert(c);
    for (const HookParam& p : h.params)
      if (const std::string& c = s.typeByName.at(p.type)->complete; !c.empty()) headers.insert(c);
  }
  for (const std::string& h : headers) out << "#include \"" << h << "\"\n";
  out << "\nnamespace {\n\nconst ConfigToolsHookInfo kCfgHookCatalogue[] = {\n";
  for (const Hook& h : s.hooks)
    out << "    {\"" << h.name << "\", \"" << h.delegate << "\", " << (HookIsLuaReady(s, h) ? "true" : "false") << "},\n";
  if (s.hooks.empty()) out << "    {nullptr, nullptr, false},\n";
  out << "};\nconstexpr std::size_t kCfgHookCount = " << s.hooks.size() << ";\n\n"
      << "// Main thread only: a hook installed between the test and the reset\n"
         "// would go too.\n"
         "template <class R, class... A>\n"
         "void CfgHookForgetScript(GameUtils::HookSlot<std::function<R(A...)>>& slot) {\n"
         "  if (Platform::Lua::Delegate<R(A...)>::ScriptOf(slot.Get()) != nullptr) slot = nullptr;\n}\n\n"
         "}  // namespace\n\n"
         "std::span<const ConfigToolsHookInfo> ConfigToolsHookCatalogue() { return {kCfgHookCatalogue, kCfgHookCount}; }\n\n"
         "void RegisterConfigToolsHookLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {\n"
         "  registry.AddExtension<ConfigToolsHooks>([]([[maybe_unused]] Platform::Lua::ClassBinder<ConfigToolsHooks>& b) {\n"
         "    using S = ConfigToolsHookSlots;\n";
  for (const Hook& h : s.hooks) {
    if (!h.definedIn.empty() || !HookIsLuaReady(s, h)) continue;
    if (HookHasScriptForm(s, h))
      out << "    ConfigToolsScriptFormProperty<" << HookScriptSignature(s, h) << ">(b, \"" << h.name << "\", S::" << h.name
          << ");\n";
    else
      out << "    GameUtils::HookSlotProperty(b, \"" << h.name << "\", S::" << h.name << ");\n";
  }
  out << "  });\n";
  for (const Hook& h : s.hooks)
    if (h.definedIn.empty() && HookIsLuaReady(s, h))
      out << "  registry.AddHook<ConfigToolsHookSlots::" << h.delegate << ">(\"Game.DataCenter.ConfigTools::" << h.delegate
          << "\");\n";
  out << "}\n\nvoid ForgetConfigToolsScriptHooks() {\n";
  for (const Hook& h : s.hooks) {
    if (!HookIsLuaReady(s, h)) continue;
    if (HookHasScriptForm(s, h))
      out << "  ConfigToolsForgetScriptForm<" << HookScriptSignature(s, h) << ">(ConfigToolsHookSlots::" << h.name << ");\n";
    else
      out << "  CfgHookForgetScript(ConfigToolsHookSlots::" << h.name << ");\n";
  }
  out << "}\n";
  return out.str();
}

// Returns the generated files (name, text), or throws HooksError. Without
// hooks.json the slots class is empty and nothing is bound.
inline std::vector<std::pair<std::string, std::string>> HookFiles(const HookSchema& s) {
  return {{"config_tools_hook_slots.h", HookSlotsHeader(s)}, {"config_tools_hook_lua_types.cpp", HookLuaSource(s)}};
}

}  // namespace config_hooks_gen
