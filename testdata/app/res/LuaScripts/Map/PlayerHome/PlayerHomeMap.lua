-- The home view's map script, bound to the home map object's object. The
-- map object calls LoadMap and InitMap with itself, OnShow, OnHide,
-- LateUpdateMap and DisposeMap with nothing; the demo home has nothing to
-- add to what the view does natively.

function LoadMap(mapObject)
end

function InitMap(mapObject)
end

function OnShow()
end

function OnHide()
end

function LateUpdateMap()
end

function DisposeMap()
end

function OnUpdate()
end

function OnLateUpdate()
end
