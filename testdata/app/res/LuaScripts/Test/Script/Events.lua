-- Notes every event with its arguments in the global ScriptLog.
local function note(name, ...)
  local parts = { name }
  for i = 1, select("#", ...) do
    local v = select(i, ...)
    if type(v) == "table" then v = v.x .. "," .. v.y .. "," .. v.z end
    parts[#parts + 1] = tostring(v)
  end
  ScriptLog[#ScriptLog + 1] = table.concat(parts, " ")
end

function Awake(...) note("Awake", directorKey, self.LuaScriptPath, type(btn), ...) end
function OnEnable(...) note("OnEnable", ...) end
function Start(...) note("Start", ...) end
function Update(...) note("Update", ...) end
function OnDisable(...) note("OnDisable", ...) end
function OnDestroy(...) note("OnDestroy", ...) end
function OnShow(...) note("OnShow", title, count, ...) end
function Refresh(...) note("Refresh", ...) end
function OnClose(...)
  note("OnClose", ...)
  note("fired", self:DoLuaEvent(LuaScript.LuaEventEnum.Visible))
end
function Visible(...) note("Visible", ...) end

-- A handler kept outside the component, as event buses keep them.
_G.KeptHandler = function() return self.LuaScriptPath end
