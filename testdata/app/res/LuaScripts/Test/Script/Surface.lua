-- Uses what a script reaches of its own component; the test calls the
-- functions by name and reads ScriptLog.
local function note(...)
  local parts = {}
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    if type(v) == "table" then v = "table" .. #v elseif type(v) == "userdata" then v = "userdata" end
    parts[#parts + 1] = tostring(v)
  end
  ScriptLog[#ScriptLog + 1] = table.concat(parts, " ")
end

-- While the script loads it has no table yet, and loading does not start again.
self:setParam("early", 1)
note("load", self.Table, self:DoLuaEvent(LuaScript.LuaEventEnum.Refresh), early)
_G.SurfaceSelf = self

function Refresh(...) note("Refresh", ...) end

function UseParams()
  self:setParam("plain", 5)
  self:setParam("list", { 1, 2, 3 })
  self:setParam("none", nil)
  self:setParam("plain", "again")
  note("params", plain, list, none, rawequal(self.Table, _ENV))
end

function Peek() note("peek", plain, list, none) end

function UseFuncs()
  note("funcs", rawequal(self:GetFunc("Refresh"), Refresh), rawequal(self:GetFunc("print"), print),
       self:GetFunc("Missing"), self:GetFunc("note"), self:GetFunc("directorKey"))
end

function UseList()
  local Event = LuaScript.LuaEventEnum
  note("list", self:DoLuaEvent(Event.Refresh, { 7, "x", { 1, 2 }, self }),
       self:DoLuaEvent(Event.Refresh, {}), self:DoLuaEvent(Event.OnClose, { 1 }))
end

function UseInjections()
  local first = self.Injections[1]
  note("injections", #self.Injections, first.name, first.value == btn, self.LuaScriptPath)
  self.Injections = { Injection.New("icon", btn), first, Injection.New() }
  self.LuaScriptPath = "Test/Script/Moved"
end

function DropInjections()
  self.Injections = nil
  note("dropped", self.Injections)
end

function UseInCoroutine()
  coroutine.wrap(function()
    self:setParam("co", { 1 })
    note("coroutine", co, rawequal(self:GetFunc("Refresh"), Refresh), rawequal(self.Table, _ENV))
  end)()
end
