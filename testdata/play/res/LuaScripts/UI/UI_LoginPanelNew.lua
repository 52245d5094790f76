-- The login panel: the server list from the directory, and the start
-- button, shown once the config tables are in. A press on it leads the
-- player through the login road: the directory's lists and the live
-- status, the directory login and the notices, the line-up for the
-- chosen server (waiting in line when told to), the game token, the
-- connection with the player's creation where the account has no player,
-- the entry, and the enter-game load; then the login panel gives way to
-- the main screen.
local Road = require("Play/Road")
local Account = Game.DataCenter.GameAccount
local ServerData = Game.DataCenter.ServerData
local Modules = Game.GameModuleMgr
local UIManager = Game.UI.UIManager

local accountName = "demo-player"
local channel = 1
local servers = {}
local startButton
local busy = false

local function Fail(step)
  busy = false
  print("login: " .. step .. " failed")
  if startButton ~= nil then startButton:SetActive(true) end
end

local function FillServer(item, index)
  local name = item:Find("Name"):GetComponent("Text")
  local sid = servers[index + 1]
  if sid ~= nil then
    name.text = string.format("S%d  %s", sid, ServerData.Instance:GetServerName(sid))
  else
    name.text = ""
  end
end

local function ShowServers()
  local container = self.transform:Find("Container")
  local list = UnChangeSizeInfinityScroll.Get(container:Find("ServerList").gameObject)
  list:Set(container:Find("ServerItem").gameObject, 110, FillServer, 1)
  list:ReloadData(#servers, false)
end

-- The enter-game load, one step a frame, as the loading panel runs it.
local function Load(done)
  local data = DataMain.Instance
  Road.CountDataParts()
  local task
  task = CorouineTask.CreateTask("EnterGameLoad", 0, 0, function()
    data:LoadUpdate()
    if data.IsFinished then
      task:Destroy()
      DataMain.FuncLuaDataTotalLoadCount = nil
      DataMain.FuncLuaDataLoadProgress = nil
      done()
    end
  end)
  task:Start()
end

local function Entered()
  print(string.format("login: player %d entered, load %d%%", DataMain.userID, DataMain.Instance.Progress))
  Game.App.GameApp.InGame = true
  UIManager.Instance:CloseForm("UI_LoginPanelNew")
  Modules.Instance:OnEnterGameSuccess()
  UIManager.Instance:ShowForm("UI_MainPanel", false, function(form)
    Road.MainScreen(form)
  end)
end

local function Enter()
  Account.RequestEnterGame(function(rep)
    Load(Entered)
  end)
end

local function Connect(sid, exists)
  if exists then
    Account.ReqConnectServer(sid, function(ok, code)
      if ok then Enter() else Fail("the connection") end
    end)
  else
    Account.RequestCreateNewPlayer(function()
      print(string.format("login: player %d created", Account.PlayerID))
      Enter()
    end, function() Fail("the player's creation") end, function() Fail("the player's creation") end)
  end
end

local function Token(sid, exists)
  local tokens = exists and Account.allEnterGameLineUpTokens or Account.allCreateNewPlayerLineUpTokens
  local lineUpToken = tokens[sid]
  local ok = function()
    print(string.format("login: game token for server %d (%s)", Account.ServerSID,
                        Account.IsNewPlayer and "new player" or "existing player"))
    Road.LoggedIn()
    Connect(sid, exists)
  end
  if exists then
    Account.ReqLoginTokenByAccount(channel, accountName, lineUpToken, ok, function() Fail("the game token") end,
                                   function() Fail("the game token") end)
  else
    Account.ReqCreateNewPlayerGameToken(channel, accountName, lineUpToken, ok, function() Fail("the game token") end,
                                        function() Fail("the game token") end)
  end
end

local function LineUp(sid)
  local exists = Account.SetServerExistActor(sid)
  local lineUpType = exists and 1 or 0
  local onTurn = function(_, ready, _, wait)
    if ready then
      Token(sid, exists)
      return
    end
    print(string.format("login: waiting in line, %d s announced", wait))
    Account.RequestLineUpStatus(channel, accountName, Account.accountToken, lineUpType, sid, function(ready)
      if ready then Token(sid, exists) else Fail("the line-up status") end
    end)
  end
  local onError = function() Fail("the line-up") end
  if exists then
    Account.ReqEnterGameLineUpToken(channel, accountName, Account.accountToken, sid, onTurn, onError)
  else
    Account.ReqCreatePlayerLineUpToken(channel, accountName, Account.accountToken, sid, onTurn, onError)
  end
end

local function Login()
  local directory = ServerData.Instance
  Account.ReqLogin(channel, accountName, "", function(err)
    if err ~= 0 then Fail("the directory login") return end
    Account.RequestGameNoticeASync(channel, accountName, function()
      print(string.format("login: account \"%s\" in, %d notices", Account.accountStr, #Account.AllGameNotices))
      LineUp(servers[1])
    end, function() Fail("the notices") end)
  end, function() Fail("the directory login") end)
end

local function OnStart()
  if busy then return end
  busy = true
  startButton:SetActive(false)
  Login()
end

-- The directory's lists, newest server first.
local function Directory()
  local directory = ServerData.Instance
  directory:RequestServerDirList(function(ok)
    if not ok then Fail("the directory list") return end
    directory:RequestAllServerList(function(listed)
      if not listed then return end
      servers = {}
      for _, classId in ipairs(directory:AllClassId()) do
        for _, sid in ipairs(directory:GetGroupServers(classId)) do servers[#servers + 1] = sid end
      end
      directory:ReqServerListState(function()
        print(string.format("login: %d servers, server %d open: %s", #servers, servers[1],
                            tostring(directory:ServerIsOpen(servers[1]))))
        ShowServers()
        Road.WhenConfigsLoaded(function() startButton:SetActive(true) end)
      end, function() Fail("the server status") end)
    end)
  end)
end

function OnShow()
  local container = self.transform:Find("Container")
  startButton = container:Find("StartButton").gameObject
  startButton:SetActive(false)
  startButton:GetComponent("Button").onClick:AddListener(OnStart)
  Directory()
  print("login panel: OnShow")
end
