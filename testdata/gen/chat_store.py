#!/usr/bin/env python3
"""Writes testdata/chat/legacy/IMDataBase: a chat store as an earlier
build of the client left it, made with raw SQL through Python's sqlite3
(the five tables in their create order, no index, rollback journal), with
a few rows in every table. The store's tests open it as a chat login does
and check that every row is still there, unchanged.

Rows (chat user 42, the player):
  DBMessage      three messages of session "country_1" (times 100, 200,
                 300; the second names user 7 in its mention list) and one
                 of "group_7" (time 150)
  IMChatSession  "country_1" (country, members 42, 7), "group_7" (group,
                 members 7, 9), "friend_42_7" (friend, members 42, 7)
  DBUser         42 (the player), 7 (a friend), 9 (blacklisted)
  DBMail         two mails, the first unread
  IMApplication  one friend application from user 9

    python3 testdata/gen/chat_store.py           # rewrite
    python3 testdata/gen/chat_store.py --check   # exit 1 if the rows differ
"""
import argparse
import os
import sqlite3
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "chat", "legacy", "IMDataBase")

CREATE = [
    "CREATE TABLE IF NOT EXISTS DBMessage(_MessageID Text primary key,_SessionID Text,_From Integer,_Time Integer,"
    "_Type Integer,_Content Text,_Status Integer,_AitList Text,_Flag Integer,_FlagMsgId Text,_ThumbsUpUsers Text,"
    "_OperatorUID Integer,_TargetUID Integer,_SystemWordType Integer)",
    "CREATE TABLE IF NOT EXISTS IMChatSession(_sessionId Text primary key,_sessionName Text,_sessionAvatar Text,"
    "_sessionType Integer,_sortTime Integer,_flag Integer,_config Integer,_members Text,_master Integer,"
    "_unreadCount Integer,_lastMessage Text,_unreadMessage Text,_aitMessage Text,_topInfo Integer,"
    "_shieldInfo Integer,_disturbInfo Integer,_showStatus Integer)",
    "CREATE TABLE IF NOT EXISTS DBUser (_UserID Integer primary key,_GameUserID Integer,_GameUserInfo Text,"
    "_Flag Integer,_Relation Integer)",
    "CREATE TABLE IF NOT EXISTS DBMail(MailId Integer primary key,Time Integer ,Status Integer ,Flag Integer ,"
    "Content Text)",
    "CREATE TABLE IF NOT EXISTS IMApplication(_Application_ID Integer primary key,_Type Integer,_Time Integer,"
    "_Info Text,_Operate Integer)",
]


def summary(message_id, time, desc):
    return '{"messageId":"%s","messageTime":%d,"messageDesc":"%s"}' % (message_id, time, desc)


def profile(game_id, name):
    return ('{"GameUserID":%d,"UserName":"%s","UserHeadIcon":"1","UserHeadFrame":"","UserBubbleIcon":"",'
            '"UnionID":0,"UnionNick":"","UnionName":"","UserPower":1200,"ServerID":3,"OfflineTime":0,'
            '"PrivateChannelID":""}' % (game_id, name))


MESSAGES = [
    ("m-1", "country_1", 7, 100, 0, '{"content":"hello"}', 1, "", 0, "", "", 0, 0, 0),
    ("m-2", "country_1", 42, 200, 0, '{"content":"@Kai hi"}', 1, "[7]", 0, "", "", 0, 0, 0),
    ("m-3", "country_1", 7, 300, 0, '{"content":"bye"}', 1, "", 0, "", "[42]", 0, 0, 0),
    ("m-4", "group_7", 9, 150, 0, '{"content":"group"}', 1, "", 0, "", "", 0, 0, 0),
]
SESSIONS = [
    ("country_1", "Country", "", 1, 300, 0, 0, "[42,7]", 0, 0, summary("m-3", 300, "bye"), "", "", 0, 0, 0, 0),
    ("group_7", "Group", "", 4, 150, 0, 0, "[7,9]", 7, 1, summary("m-4", 150, "group"), summary("m-4", 150, "group"),
     "", 0, 0, 0, 0),
    ("friend_42_7", "Kai", "", 3, 90, 0, 0, "[42,7]", 0, 0, "", "", "", 1, 0, 0, 0),
]
USERS = [
    (42, 900, profile(900, "Ada"), 0, 0),
    (7, 700, profile(700, "Kai"), 0, 1),
    (9, 909, profile(909, "Zed"), 0, 2),
]
MAILS = [
    (1001, 500, 0, 1, '{"mailId":1001}'),
    (1002, 400, 1, 0, '{"mailId":1002}'),
]
APPLICATIONS = [
    (5, 1, 120, '{"applyUserId":9}', 0),
]


def write(path):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    for statement in CREATE:
        db.execute(statement)
    for table, rows in (("DBMessage", MESSAGES), ("IMChatSession", SESSIONS), ("DBUser", USERS),
                        ("DBMail", MAILS), ("IMApplication", APPLICATIONS)):
        for row in rows:
            db.execute("INSERT INTO %s VALUES(%s)" % (table, ",".join("?" * len(row))), row)
    db.commit()
    db.close()


def dump(path):
    db = sqlite3.connect(path)
    try:
        return "\n".join(db.iterdump())
    finally:
        db.close()


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the legacy chat store.")
    parser.add_argument("--check", action="store_true", help="compare only; exit 1 when the rows differ")
    args = parser.parse_args(argv)
    if not args.check:
        os.makedirs(os.path.dirname(OUT), exist_ok=True)
        write(OUT)
        return 0
    if not os.path.exists(OUT):
        print("differs: chat/legacy/IMDataBase (missing)")
        return 1
    with tempfile.TemporaryDirectory() as folder:
        fresh = os.path.join(folder, "IMDataBase")
        write(fresh)
        if dump(fresh) != dump(OUT):
            print("differs: chat/legacy/IMDataBase")
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
