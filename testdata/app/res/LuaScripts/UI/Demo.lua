-- A small panel script: it says what it sees at each moment, asks its
-- component to refresh it once it starts, and counts its updates.
local updates = 0

function Awake()
  print("awake as " .. directorKey .. ", bound to " .. self.LuaScriptPath)
end

function OnEnable()
  print("enabled")
end

function Start()
  self:DoLuaEvent(LuaScript.LuaEventEnum.Refresh, 1, 2.5, -3)
end

function Refresh(at)
  print("refresh at " .. at.x .. "," .. at.y .. "," .. at.z)
end

function Update()
  updates = updates + 1
  if updates % 2 == 0 then print("update " .. updates) end
end

function OnDisable()
  print("disabled after " .. updates .. " updates")
end

function OnDestroy()
  print("destroyed, destroy flag " .. tostring(self.IsDestroy))
end
