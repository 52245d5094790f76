-- The login panel: it says when each moment comes; showing it stands for
-- entering the game.
local updates = 0

function Awake() print("login panel: Awake") end
function OnEnable() print("login panel: OnEnable") end
function Start() print("login panel: Start") end

-- The server list: one item a server, recycled while the list scrolls.
local serverCount = 40

local function FillServer(item, index)
  local name = item:Find("Name"):GetComponent("Text")
  if index < serverCount then
    name.text = string.format("S%d  Server %d", index + 1, index + 1)
  else
    name.text = ""
  end
end

local function ShowServers()
  local container = self.transform:Find("Container")
  if container == nil then return end
  local list = UnChangeSizeInfinityScroll.Get(container:Find("ServerList").gameObject)
  list:Set(container:Find("ServerItem").gameObject, 110, FillServer, 1)
  list:ReloadData(serverCount, false)
end

function OnShow()
  Game.App.GameApp.InGame = true
  ShowServers()
  print("login panel: OnShow")
end

function Update()
  updates = updates + 1
  if updates == 1 then print("login panel: Update") end
end

function OnClose() print("login panel: OnClose") end
