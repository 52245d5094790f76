#!/usr/bin/env python3
"""Writes the seed corpora of the store and file fuzzers: the chat store
(small SQLite files in the store's tables: fresh, with rows, a damaged row,
a summary nested deep, a legacy table, a table of another form), saved
battle records, the file preference store, the bundle file stream and the
chat template composer. Where a target reads JSON one seed nests deeply.

Run by hand after a format changes; the output is committed:
    python3 testdata/gen/store_fuzz_seeds.py
"""

import base64
import json
import os
import shutil
import sqlite3

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "fuzz")

# The store's create statements, as the chat store makes them.
TABLES = {
    "DBMessage": "CREATE TABLE DBMessage(_MessageID Text primary key,_SessionID Text,_From Integer,"
    "_Time Integer,_Type Integer,_Content Text,_Status Integer,_AitList Text,_Flag Integer,"
    "_FlagMsgId Text,_ThumbsUpUsers Text,_OperatorUID Integer,_TargetUID Integer,_SystemWordType Integer)",
    "IMChatSession": "CREATE TABLE IMChatSession(_sessionId Text primary key,_sessionName Text,"
    "_sessionAvatar Text,_sessionType Integer,_sortTime Integer,_flag Integer,_config Integer,"
    "_members Text,_master Integer,_unreadCount Integer,_lastMessage Text,_unreadMessage Text,"
    "_aitMessage Text,_topInfo Integer,_shieldInfo Integer,_disturbInfo Integer,_showStatus Integer)",
    "DBUser": "CREATE TABLE DBUser (_UserID Integer primary key,_GameUserID Integer,_GameUserInfo Text,"
    "_Flag Integer,_Relation Integer)",
    "DBMail": "CREATE TABLE DBMail(MailId Integer primary key,Time Integer ,Status Integer ,Flag Integer ,"
    "Content Text)",
    "IMApplication": "CREATE TABLE IMApplication(_Application_ID Integer primary key,_Type Integer,"
    "_Time Integer,_Info Text,_Operate Integer)",
}
INDEX = "CREATE INDEX DBMessage_SessionID_Time ON DBMessage(_SessionID,_Time)"


def deep(depth):
    return "[" * depth + "]" * depth


def fresh(folder):
    out = os.path.join(OUT, folder)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    return out


def write(folder, name, data):
    if isinstance(data, str):
        data = data.encode()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def store(folder, name, tables=TABLES, rows=()):
    path = os.path.join(folder, name)
    db = sqlite3.connect(path)
    # Small pages keep a store of a few rows within a few kilobytes.
    db.execute("PRAGMA page_size=512")
    db.execute("PRAGMA journal_mode=DELETE")
    for sql in tables.values():
        db.execute(sql)
    if "DBMessage" in tables and "_SessionID" in tables["DBMessage"]:
        db.execute(INDEX)
    for sql, values in rows:
        db.execute(sql, values)
    db.commit()
    db.execute("VACUUM")
    db.close()


def session(sid, members, last):
    return ("INSERT INTO IMChatSession VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            (sid, "Room " + sid, "", 2, 100, 0, 0, members, 700, 1, last, "", "", 0, 0, 0, 1))


def message(mid, sid, time, content):
    return ("INSERT INTO DBMessage VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            (mid, sid, 700, time, 1, content, 1, "[]", 0, "", "[]", 0, 0, 0))


def chat_store():
    out = fresh("chat_store")
    store(out, "fresh.db")
    members = json.dumps([{"userId": 700, "name": "Ash"}, {"userId": 701, "name": "Birch"}])
    rows = [
        session("s-1", members, json.dumps({"messageId": "m-1", "content": "hi"})),
        session("s-2", members, ""),
        message("m-1", "s-1", 5, json.dumps({"text": "hi"})),
        message("m-2", "s-1", 6, "plain"),
        message("m-3", "s-2", 7, ""),
        ("INSERT INTO DBUser VALUES(?,?,?,?,?)", (700, 700, json.dumps({"name": "Ash", "level": 3}), 1, 1)),
        ("INSERT INTO DBUser VALUES(?,?,?,?,?)", (701, 701, "", 0, 2)),
        ("INSERT INTO DBMail VALUES(?,?,?,?,?)", (1, 10, 0, 1, json.dumps({"title": "t", "body": "b"}))),
        ("INSERT INTO IMApplication VALUES(?,?,?,?,?)", (1, 0, 10, json.dumps({"userId": 701}), 0)),
    ]
    store(out, "rows.db", rows=rows)
    # An unreadable member list sorted before a good session, and a summary
    # nested deeper than the reader takes.
    store(out, "damaged_row.db", rows=[
        session("s-0", "[{\"userId\":", ""),
        session("s-1", members, deep(600)),
        message("m-1", "s-1", 5, deep(400)),
    ])
    # A message table from an earlier build: it ends before the last columns.
    legacy = dict(TABLES)
    legacy["DBMessage"] = ("CREATE TABLE DBMessage(_MessageID Text primary key,_SessionID Text,"
                           "_From Integer,_Time Integer,_Type Integer,_Content Text,_Status Integer)")
    store(out, "legacy_table.db", tables=legacy, rows=[
        ("INSERT INTO DBMessage VALUES(?,?,?,?,?,?,?)", ("m-1", "s-1", 700, 5, 1, "old", 1)),
    ])
    # A user table of another form: a column renamed.
    other = dict(TABLES)
    other["DBUser"] = ("CREATE TABLE DBUser (_UserID Integer primary key,_GameUser Integer,"
                       "_GameUserInfo Text,_Flag Integer,_Relation Integer)")
    store(out, "other_form.db", tables=other)


# Two formations as the message codec writes them, from the formation
# fixture: one whole, one with no units.
def formations():
    found = {}
    with open(os.path.join(ROOT, "battle", "formations", "formations.hex")) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, _, hexbytes = line.partition(" ")
                found[name] = bytes.fromhex(hexbytes.strip())
    return found["formation_full"], found["formation_missing"]


def battle_record_prefs():
    out = fresh("battle_record_prefs")
    full, missing = formations()
    left = base64.b64encode(full).decode()
    right = base64.b64encode(missing).decode()
    write(out, "record.json", json.dumps(
        {"funcID": 11, "clientKey": 7, "left": left, "right": right, "scene": "Stage1"}))
    write(out, "record_null_scene.json", json.dumps(
        {"funcID": 1, "clientKey": 7, "left": right, "right": left, "scene": None}))
    write(out, "record_bad_side.json", json.dumps(
        {"funcID": 1, "clientKey": 7, "left": "not base64!", "right": left, "scene": "s"}))
    write(out, "record_deep.json", "{\"left\":" + deep(2000) + "}")


def prefs_file():
    out = fresh("prefs_file")
    write(out, "prefs.json", json.dumps(
        {"LanguageSetting": "en", "123_BattleSpeed_1": 2, "Volume": 80, "name": "\u95ea\u7535"}))
    write(out, "empty_object.json", "{}")
    write(out, "not_object.json", "[1, 2]")
    write(out, "deep.json", "{\"k\":" + deep(2000) + "}")


def ab_stream():
    out = fresh("ab_stream")
    # Three bytes pick the call (offset, count against the file, split);
    # then the file.
    write(out, "empty", b"\x00\x00\x00")
    write(out, "short", b"\x03\x00\x05" + bytes(range(13)))
    write(out, "blocks", b"\x07\xfb\x20" + bytes(range(200)))
    write(out, "past_end", b"\x01\x40\x0d" + bytes(range(45)))
    bundle = os.path.join(ROOT, "res", "bundles", "config_text")
    if os.path.exists(bundle):
        with open(bundle, "rb") as f:
            write(out, "bundle", b"\x00\x00\x80" + f.read()[:4000])


def chat_template():
    out = fresh("chat_template")
    form = {"name": "Form", "children": [{"name": "Message", "splice": "b", "sizeDelta": [10, 20]},
                                         {"name": "Plain", "components": [{"type": "Image"}]}]}
    panel = {"name": "Panel", "ui": True, "children": [{"name": "Cell", "splice": "c"}]}
    cell = {"name": "Cell", "components": [{"type": "Text", "text": "hi"}]}
    alias = {"name": "Alias", "splice": "c"}
    write(out, "splices", "\0".join(json.dumps(x) for x in (form, panel, cell)))
    write(out, "alias", "\0".join(json.dumps(x) for x in (form, alias, cell)))
    write(out, "absent", json.dumps({"name": "Form", "children": [{"name": "X", "splice": "d"}]}))
    write(out, "loop", "\0".join(json.dumps(x) for x in (form, {"name": "B", "splice": "a"})))
    write(out, "link_inside", json.dumps(form) + "\0->c.json\0" + json.dumps(cell))
    write(out, "link_out", json.dumps(form) + "\0->../b.json")
    nested = {"name": "N"}
    for _ in range(40):
        nested = {"name": "N", "children": [nested]}
    write(out, "nested_children", json.dumps(nested, separators=(",", ":")))
    write(out, "deep", "{\"name\":\"a\",\"children\":[{\"splice\":\"b\"}]}\0{\"x\":" + deep(1500) + "}")
    # A top file that reads as JSON but is no object.
    write(out, "not_an_object", "2\0" + json.dumps(cell))


if __name__ == "__main__":
    chat_store()
    battle_record_prefs()
    prefs_file()
    ab_stream()
    chat_template()
