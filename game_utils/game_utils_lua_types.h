#pragma once

// The game utilities' types that scripts reach (ConfigTools' and
// DataTools' hooks, Loom, Fun with its maps, CommonQueryExtraData,
// TimeHelper, JsonTools, ClientJson, the CVector family) and the hook
// types they declare, added in this order. Fun's colours are the engine's
// colour, which the engine's render types bind.
//
// How Fun's values reach scripts: lists are list proxies; arrays (of
// numbers, texts, 16-bit units, bytes, formations), formations and stage
// scenes are described objects (arrays indexed 1..#, fixed length); the
// array of 3D vectors is a list proxy of copies, since vectors have no
// description; the int-keyed maps are the classes Fun.HeroIdDic,
// Fun.LongStringDic, Fun.IntIntDic and Fun.HeroAttrBuffDic; protocol
// messages travel as opaque objects. A script integer is 64-bit, so of the
// bit helpers' overloads Bit is the 64-bit one (IntBit the 32-bit one) and
// BitULong reads the integer's 64 bits as unsigned; enumeration values are
// their integers; a split separator is a one-character ASCII text.
//
// Left out on purpose: Fun's list of script tables (a list proxy cannot
// hold script values), StringToEnum (its enumeration is a type
// parameter), Loom's worker hand-offs (a script function must not run off
// the main thread), Fun's variadic forms (scripts join their text and
// pass one value), and members taking or giving dates and spans, which
// have no script form yet, and DataTools' player-info hook, whose answer
// is a server message scripts cannot build.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterGameUtilsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);
