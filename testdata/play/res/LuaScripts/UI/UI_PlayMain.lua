-- The main screen of the entered game: the way home, to the personal
-- stage, to chat and to the mails, and out of the game.
local Road = require("Play/Road")

local function Wire(bar, name, action)
  bar:Find(name):GetComponent("Button").onClick:AddListener(function()
    print("main screen: " .. name)
    action()
  end)
end

function Start()
  local container = self.transform:Find("Container")
  Wire(container, "QuitButton", function() Road.Go("quit") end)
  local bar = container:Find("Bar")
  Wire(bar, "HomeButton", function() Road.Go("home") end)
  Wire(bar, "StageButton", function() Road.Go("stage") end)
  Wire(bar, "ChatButton", function() Road.Go("chat") end)
  Wire(bar, "MailButton", function() Road.Go("mail") end)
  print("main screen: up")
end
