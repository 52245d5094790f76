-- The player's home: entered from the server behind the map module's home
-- scene, stepped a frame at a time, and the player's hand on it: the
-- kitchen cooks as the server left it (a tap on it collects a waiting
-- dish), a long press opens a building's edit mode (the edit panel ends
-- it).
local HomeMap = Game.GameMap.Home.PlayerHomeMap
local Routines = Game.App.CoroutineMgr

local Home = {}

local kFrame = 1 / 32
-- The long-press indicator fills in half a second, then the edit mode opens.
local kLongPressFrames = 16
-- The map frame's kind of the player's home (MapTypeEnum.PlayerHome).
local kHomeMapType = 1

local scene
local home
local loop
local viewRoutine
local longPressLeft = -1
-- The reload after a lost connection left the home.
local left = false

local function Step()
  if home == nil then return end
  local now = TimeHelper.ServerTime()
  home:PerUpdate(now)
  home:Update(now)
  home:LateUpdate(now)
  -- The view steps one routine at a time.
  if viewRoutine == nil or viewRoutine.Done then
    Routines.Instance:StopKeyCor("PlayHomeView")
    viewRoutine = home:UpdateView(kFrame)
    Routines.Instance:StarCor("PlayHomeView", viewRoutine)
  end
  if longPressLeft > 0 then
    longPressLeft = longPressLeft - 1
    if longPressLeft == 0 then
      longPressLeft = -1
      home:BuildingLongPressFinish()
      print("home: edit mode open")
    end
  end
end

-- A dish of the kitchen every ten minutes of its round.
local kDishMs = 600000

-- The kitchen's round as the server left it: a dish waits once a dish's
-- time has passed since the last collection.
local function CookKitchen()
  local data = DataMain.playerHomeData
  local uid = data:GetKitchenBuildingUid()
  local record = data:GetBuildingInfo(uid)
  if record == nil then return end
  local waiting = (record.ProgressFinishTime - record.LastReceiveTime) // kDishMs > 0
  data:ChangeNextKitchenProgress(record.LastReceiveTime, record.ProgressFinishTime, kDishMs, waiting, false, 0, 0)
  print(string.format("home: kitchen %d %s", uid, waiting and "has a dish waiting" or "is cooking"))
end

local function Listen(view)
  view.Delegate_VisibleBuildingLongPressUI = function(visible, buildingObj)
    longPressLeft = visible and kLongPressFrames or -1
  end
  -- The camera over the middle of the home.
  view:SetCameraMapLocation(12 + 12 * 24, function() print("home: camera on the middle") end)
end

-- Enters the player's home from the server as the map module's home map,
-- in front; `done` runs once it is entered.
function Home.Enter(done)
  local module = Game.GameMap.MapMain.MapModule
  scene = module.HomeMap
  scene.EnterServerMapHandler = function()
    Game.GameMap.MapMain.Instance.MapCameraEnabled = true
    if home ~= nil then
      if left then
        -- Back after the reload left the home: its records come anew.
        left = false
        home:StartEnterServerHomeMap(function()
          CookKitchen()
          loop = CorouineTask.CreateTask("PlayHomeLoop", 0, 0, Step)
          loop:Start()
          scene:SetSuccess()
        end, function(progress) end)
        return
      end
      scene:SetSuccess()
      return
    end
    home = HomeMap.Create(false)
    home:StartLoadMapFile(function()
      home:Show(function()
        home:StartEnterServerHomeMap(function()
          Listen(home.Object)
          CookKitchen()
          loop = CorouineTask.CreateTask("PlayHomeLoop", 0, 0, Step)
          loop:Start()
          scene:SetSuccess()
        end, function(progress) end)
      end)
    end)
  end
  -- Leaving the home (the reload after a lost connection leaves both
  -- maps): the home goes with its loop, and the next entry loads it from
  -- the server anew.
  scene.OuterMapHandler = function()
    if loop ~= nil then
      loop:Destroy()
      loop = nil
    end
    Routines.Instance:StopKeyCor("PlayHomeView")
    viewRoutine = nil
    longPressLeft = -1
    left = home ~= nil
    print("home: left")
  end
  module:StartEnterHomeMap(function()
    Game.GameMap.MapMain.Instance.CurrentShowMap = kHomeMapType
    print("home: entered")
    if done ~= nil then done() end
  end, true)
end

-- The home's controller while the player is home.
function Home.Current()
  return home
end

-- Back home from wherever the player went: the map in front goes behind
-- (the stage's scene asks its script for that), the home comes to the
-- front with its lights.
function Home.Back()
  if home == nil then
    print("home: not entered yet")
    return
  end
  local module = Game.GameMap.MapMain.MapModule
  module:ShowHomeMap()
  home.Object:ToForeGround()
  Game.GameMap.MapMain.Instance.CurrentShowMap = kHomeMapType
  print("home: back in front")
end

-- The edit panel's confirm: the dragged building stays where it was put.
function Home.ConfirmEdit()
  if home ~= nil and home.IsEditStatus then
    home:ConfirmDrag(false)
    print("home: edit confirmed")
  end
end

function Home.CancelEdit()
  if home ~= nil and home.IsEditStatus then
    home:CancelDrag(false)
    print("home: edit cancelled")
  end
end

require("Play/Road").Way("home", Home.Back)

return Home
