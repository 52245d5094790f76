-- The main screen of the entered game: the way home, to the personal
-- stage, to chat and to the mails.
local Road = require("Play/Road")

local function Wire(bar, name, action)
  bar:Find(name):GetComponent("Button").onClick:AddListener(function()
    print("main screen: " .. name)
    action()
  end)
end

function Start()
  local bar = self.transform:Find("Container"):Find("Bar")
  Wire(bar, "HomeButton", function() Road.Go("home") end)
  Wire(bar, "StageButton", function() Road.Go("stage") end)
  Wire(bar, "ChatButton", function() Road.Go("chat") end)
  Wire(bar, "MailButton", function() Road.Go("mail") end)
  print("main screen: up")
end
