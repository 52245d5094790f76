-- Scene 9101: the 9001 armies on the battle map tiny.map. Stations and
-- border are logic cells of the map; home slot i stands at cell
-- (5 + i, 3 + i), visiting slot i at (8 + i, i), so each pair shares a
-- row of the view, 3.5 apart. Every unit is placed by this script, at its
-- station; the battle ends when one side has no unit left.

-- The scene's armies, read as the scene is set up for a battle (it holds
-- them from then on, and asks for its expand info every time it is set
-- up) instead of on every frame's finish check.
local armiesOf, homeArmy, visitArmy

local function ReadArmies(scene)
  armiesOf, homeArmy, visitArmy = scene, scene.HomeArmy, scene.VisitArmy
end

function SceneExpandInfo_9101(scene)
  ReadArmies(scene)
  scene:SetStationCountAndSceneBorder(5, 5, 2, 15, 2, 9)
  for i = 0, 4 do
    scene:SetStationPos(i, 5 + i, 3 + i, 8 + i, i)
  end
end

function UnitJoin_9101(scene, info, view, force)
  if view.Prop ~= nil then info.Properties = view.Prop end
  local p = scene:GetEnterFormatePosition(force, view.EnterFormateIndex)
  local u = scene:AddZoneUnit(info, info.Name, force, view.Level, p.x, p.y, 0, nil)
  u.enterIndex = view.EnterFormateIndex
  u.SyncProp.index = view.Index
  view.unit = u
end

function CheckBattleFinish_9101(scene)
  if scene ~= armiesOf then ReadArmies(scene) end
  return homeArmy.unitAliveCount <= 0 or visitArmy.unitAliveCount <= 0
end
