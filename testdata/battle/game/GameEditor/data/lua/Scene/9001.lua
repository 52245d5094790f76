-- Scene 9001: five stations a side on the formation field, both armies
-- walk in from the edges, the battle ends when one side has no unit left.

-- The scene's armies, read as the scene is set up for a battle (it holds
-- them from then on, and asks for its expand info every time it is set
-- up) instead of on every frame's finish check.
local armiesOf, homeArmy, visitArmy

local function ReadArmies(scene)
  armiesOf, homeArmy, visitArmy = scene, scene.HomeArmy, scene.VisitArmy
end

function SceneExpandInfo_9001(scene)
  ReadArmies(scene)
  scene:SetStationCountAndSceneBorder(5, 5, 0, 20, 0, 20)
  for i = 0, 4 do
    scene:SetStationPos(i, 7, 4 + 3 * i, 13, 4 + 3 * i)
  end
end

function UnitJoin_9001(scene, info, view, force)
  if view.Prop ~= nil then info.Properties = view.Prop end
  local p = scene:GetEnterFormatePosition(force, view.EnterFormateIndex)
  -- Start outside the station and walk in.
  local dx = 0.3
  if force == 0 then dx = -0.3 end
  local u = scene:AddZoneUnit(info, info.Name, force, view.Level, p.x + dx, p.y, 0, nil)
  u.enterIndex = view.EnterFormateIndex
  u.SyncProp.index = view.Index
  view.unit = u
end

function CheckBattleFinish_9001(scene)
  if scene ~= armiesOf then ReadArmies(scene) end
  return homeArmy.unitAliveCount <= 0 or visitArmy.unitAliveCount <= 0
end
