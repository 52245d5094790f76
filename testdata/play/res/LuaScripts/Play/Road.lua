-- What the road's scripts share: the moments the game has reached and
-- who waits for them.
local Road = {}

local configsLoaded = false
local onConfigs = {}

function Road.ConfigsLoaded()
  configsLoaded = true
  local waiting = onConfigs
  onConfigs = {}
  for _, fn in ipairs(waiting) do fn() end
end

-- Runs `fn` once the config tables are in (at once when they are).
function Road.WhenConfigsLoaded(fn)
  if configsLoaded then fn() else onConfigs[#onConfigs + 1] = fn end
end

-- The script layer's data parts as the enter-game load and the reload
-- ask for them: four in all, one more loaded each time they ask.
function Road.CountDataParts()
  local parts, loaded = 4, 0
  DataMain.FuncLuaDataTotalLoadCount = function() return parts end
  DataMain.FuncLuaDataLoadProgress = function()
    local now = loaded
    loaded = loaded + 1
    return now
  end
end

-- The login road has its game token.
function Road.LoggedIn()
  print("road: logged in")
end

-- The main screen is up in the entered game: the player goes home.
function Road.MainScreen(form)
  Road.mainPanel = form
  print("road: main screen " .. (form ~= nil and form.name or "missing"))
  -- The map module is there: the stage's hooks go in before anything
  -- enters the stage.
  require("Play/Stage").Install()
  require("Play/Home").Enter()
  require("Play/Chat").Login()
end

-- The ways the screens lead: to the home, the stage, a battle, chat and
-- the mails.
local ways = {}
function Road.Way(name, fn)
  ways[name] = fn
end
function Road.Go(name, ...)
  local way = ways[name]
  if way ~= nil then way(...) else print("road: no way to " .. name) end
end

-- The player leaves: the client's own quit.
Road.Way("quit", function()
  print("road: quit")
  Game.App.GameApp.Instance:CloseGame()
end)

-- Something the road's scripts did, for whoever listens.
local listeners = {}
function Road.Listen(what, fn)
  listeners[what] = fn
end
function Road.Tell(what, ...)
  local fn = listeners[what]
  if fn ~= nil then fn(...) end
end

return Road
