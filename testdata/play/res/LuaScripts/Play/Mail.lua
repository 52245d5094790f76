-- The mails: the mail window asks the server for the player's mails (the
-- list comes as its own message before the answer), hands them to the
-- mail model the player data made on the way in, reads a mail (the
-- server marks it read) and collects its attachment (the server hands it
-- over; the mail keeps no items after).
local Road = require("Play/Road")
local UIManager = Game.UI.UIManager

local Mail = {}

local kHasItems = 2  -- ClientMail.FLAG_HAS_ITEMS

local listed = {}   -- the mails (ClientMail) of the last list, in its order
local rewards = {}  -- a mail's attachment as the list named it, by id
local catching = false

local function Model()
  return PlayerMails.Current
end

local function Catch()
  if catching then return end
  catching = true
  ServerMain.CatchByLua("gamepb.MailListS2C", function(list)
    -- The mails the model had not stored yet; those it had keep their place.
    local fresh = {}
    for _, mail in ipairs(Model():GetNewClientMails(list)) do fresh[mail.id] = mail end
    local known = {}
    for _, mail in ipairs(listed) do known[mail.id] = mail end
    listed = {}
    for _, mail in ipairs(list.mailList) do
      local client = fresh[mail.ID] or known[mail.ID]
      if client ~= nil then listed[#listed + 1] = client end
      local parts = {}
      for _, award in ipairs(mail.awards) do
        parts[#parts + 1] = string.format("%d x item %d", award.value, award.key)
      end
      rewards[mail.ID] = table.concat(parts, ", ")
    end
    print(string.format("mail: %d mail(s) listed", #listed))
    return true
  end)
end

-- Asks for the mails; `done` gets the listed mails (ClientMail), in the
-- list's order.
function Mail.List(done)
  Catch()
  ServerMain.SendByLua(gamepb.MailListReq({ startTime = 0 }), "gamepb.MailListRep", function(rep)
    done(listed)
    return true
  end)
end

function Mail.Read(mail, done)
  Model():ReqReadMail(mail, function()
    print(string.format("mail: %d read", mail.id))
    done()
  end)
end

function Mail.Reward(mail)
  return rewards[mail.id] or ""
end

function Mail.HasItems(mail)
  return mail.flag & kHasItems ~= 0
end

function Mail.Collect(mail, done)
  Model():ReqGetReward(mail, function()
    mail.flag = mail.flag & ~kHasItems
    Model():UpdateMail(mail)
    print(string.format("mail: %d attachment collected", mail.id))
    done()
  end)
end

function Mail.Open()
  UIManager.Instance:ShowForm("UI_Mail", false, function(form) print("mail: window open") end)
end

function Mail.Close()
  UIManager.Instance:CloseForm("UI_Mail")
  print("mail: window closed")
end

Road.Way("mail", Mail.Open)

return Mail
