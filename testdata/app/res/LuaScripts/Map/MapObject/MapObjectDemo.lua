-- The demo map object's script, bound to the map object's object. The map
-- object calls LoadMap and InitMap with itself, OnShow, OnHide,
-- LateUpdateMap and DisposeMap with nothing; OnUpdate and OnLateUpdate are
-- held and never called. A host that defines the global
-- OnMapObjectNotice hears each call.

local function Notice(text)
  if OnMapObjectNotice ~= nil then
    OnMapObjectNotice(text)
  end
end

function LoadMap(mapObject)
  Notice("LoadMap " .. tostring(mapObject ~= nil))
end

function InitMap(mapObject)
  Notice("InitMap " .. tostring(mapObject ~= nil))
end

function OnShow()
  Notice("OnShow")
end

function OnHide()
  Notice("OnHide")
end

function LateUpdateMap()
end

function DisposeMap()
  Notice("DisposeMap")
end

function OnUpdate()
end

function OnLateUpdate()
end
