-- The personal stage: entered from the server behind the map module's
-- stage scene when the player leaves the home for it; the home goes
-- behind while the stage is in front. The team's camp and what it sees
-- around it are explored; a tap on an explored cell walks the team there
-- and what it sees on the way comes out of the fog; a tap on the monster
-- fights it.
local Road = require("Play/Road")

local Stage = {}

-- The map frame's kind of the personal stage (MapTypeEnum.PlayerStage).
local kStageMapType = 2
-- The team, its camp and how far it sees from where it stands.
local kTeam = 1
local kCampCol, kCampRow = 15, 12
local kSight = 3
-- The camera's height over the stage (half the screen's height, in map
-- units: the camp's zone and the next across the door).
local kCameraHeight = 400
-- The stage map's size in cells.
local kCols, kRows = 40, 24
-- The cron monster the server sent, where it stands by the camp's zone:
-- a tap on it starts the battle.
local kMonster = { uid = 31, cfgId = 310 }
local kMonsterCell = 13 * kCols + 20

local scene
local entered = false
local at = -1

-- Every cell within `reach` of each of `cells`, once.
local function Around(cells, reach)
  local seen, list = {}, {}
  for _, cell in ipairs(cells) do
    local col, row = cell % kCols, cell // kCols
    for r = row - reach, row + reach do
      for c = col - reach, col + reach do
        if c >= 0 and r >= 0 and c < kCols and r < kRows then
          local index = r * kCols + c
          if not seen[index] then
            seen[index] = true
            list[#list + 1] = index
          end
        end
      end
    end
  end
  return list
end

local function Explore(cells)
  scene:ViewSetExploreGrids(cells)
end

local function Walk(point)
  if at < 0 or point == at then return end
  local from = at
  scene:ClientFindRoute_12Async(kTeam, from, point, function(unit, result)
    local route = result ~= nil and result.success and result.Route or {}
    if #route == 0 then
      print(string.format("stage: no route from %d to %d", from, point))
      return
    end
    -- The team sees around every cell it passes.
    Explore(Around(route, kSight))
    at = route[#route]
    print(string.format("stage: the team walked %d cells from %d to %d", #route, from, at))
  end)
end

local function Listen()
  local view = scene.MapObject
  view.HandlerClickMap = function(point, x, y)
    print(string.format("stage: cell %d tapped", point))
    if point == kMonsterCell then
      Road.Go("battle", kMonster)
      return
    end
    Walk(point)
  end
  -- The camera over the camp, high enough to see the zone around it.
  view:CameraZoomTo(kCameraHeight, 0, nil, 0)
  view:CameraMoveTo(at, 0, function() print("stage: camera on the camp") end, 0)
end

local function Camp()
  at = kCampRow * kCols + kCampCol
  Explore(Around({ at }, kSight))
end

-- The stage scene's hooks, installed before any entry (the main screen
-- installs them as it comes up): the reload after a lost connection
-- enters the stage behind the home before the player comes to it.
function Stage.Install()
  if scene ~= nil then return end
  local module = Game.GameMap.MapMain.MapModule
  if module == nil then return end
  scene = module.StageMap
  -- The stage goes behind when another map comes to the front.
  scene.StageMapToBackGroundHandler = function()
    if scene.MapObject ~= nil then scene.MapObject:ToBackGround() end
  end
  -- The venture state is in: the team stands in its camp and sees
  -- around it.
  scene.EnterServerMapHandler = function(user) Camp() end
end

local function Entered()
  entered = true
  Game.GameMap.MapMain.Instance.CurrentShowMap = kStageMapType
  Listen()
  require("Play/Battle").Ready()
  print("stage: entered")
end

function Stage.Enter()
  local module = Game.GameMap.MapMain.MapModule
  local home = require("Play/Home").Current()
  if home ~= nil then home:ToBackGround() end
  module:HideHomeMap()
  Stage.Install()
  -- The reload after a lost connection enters the stage behind the home:
  -- once that entry is over (it ends by sending the stage behind) the
  -- stage comes to the front, entered once, whether the player taps while
  -- the entry runs or after it.
  if not entered and (scene.IsEnterServerMap or scene.EnterSuccess) then
    local wait
    wait = CorouineTask.CreateTask("PlayStageBehind", 0, 0, function()
      if scene.IsEnterServerMap or not scene.EnterSuccess then return end
      wait:Destroy()
      Entered()
      module:ShowStageMap()
      scene.MapObject:ToForeGround()
    end)
    wait:Start()
    return
  end
  if entered then
    module:ShowStageMap()
    scene.MapObject:ToForeGround()  -- the player comes back to it
    Game.GameMap.MapMain.Instance.CurrentShowMap = kStageMapType
    return
  end
  module:StartEnterStageMap(Entered, true)
end

Road.Way("stage", Stage.Enter)

return Stage
