#!/usr/bin/env python3
"""Writes the expected bytes of the room and battle-server messages and of
the battle zone's records to its game server, from the field orders of
their wire description, into testdata/zone_client/room_messages.txt; and
the battle client's proxy frames into testdata/zone_client/proxy_frames.txt.

Run by hand after a format change; the output is committed:
    python3 testdata/gen/room_messages.py

Field encodings: s32, u32, s64 little-endian; byte and bool one byte; f32
IEEE single; string a u16 byte count and UTF-8 (FF FF none); record an s32
type id (0 for none) and the record's fields; bytes an s32 count (-1 none)
and the bytes; arrays and lists an s32 count (-1 none) and the elements.
A record in bytes is the record with its type id, sent as bytes.

A message case is the frame body the zone message codec writes: the s32
type id of the class, then its fields. A plain record case is the same
shape, the record written with its type id. The C++ test builds the same
values field by field.
"""

import os

from wire import boolean as b
from wire import f32, s32, s64, u8, u32, utf

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "zone_client")

# ---- Type ids ----

ROOM_INFO = 0x11000
CREATE_ROOM_REQUEST = 0x10000
CREATE_ROOM_RESPONSE = 0x10001
PLAYER_WILL_CONNECT_REQUEST = 0x10002
PLAYER_WILL_CONNECT_RESPONSE = 0x10003
PLAYER_ENTER_ROOM_NOTIFY = 0x10004
PLAYER_LEAVE_BATTLE_NOTIFY = 0x10005
SERVER_INFO_NOTIFY = 0x10007
ROOM_INFO_NOTIFY = 0x10009
DESTROY_ROOM_NOTIFY = 0x1000B
ROOM_EVENT_NOTIFY_B2R = 0x1000D
ROOM_EVENT_NOTIFY_R2B = 0x1000E
KICK_PLAYER = 0x1000F

ENTER_ROOM_REQUEST = 0x20000
ENTER_ROOM_RESPONSE = 0x20001
LEAVE_ROOM_REQUEST = 0x20002
KICKED_BY_SERVER = 0x20003

ROOM_DESC = 0x30000
QUERY_ALL_ROOM_DESC = 0x30001
ALL_ROOM_DESC = 0x30002
ECHO_TEXT_COMMAND = 0x30003

CREATE_ROOM_INFO = 0x40000
CREATE_UNIT_INFO = 0x40001
ROOM_FINISH_INFO = 0x40002
UNIT_KILL_MONSTER = 0x40003
UNIT_GOT_ITEM = 0x40004
UNIT_GOT_MONEY = 0x40005
CLIENT_COST_REQUEST = 0x40006
CLIENT_COST_RESPONSE = 0x40007
UNIT_USE_ITEM = 0x40008
CLOSE_ROOM_NOTIFY = 0x40009
SEND_MESSAGE_R2B = 0x4000A
SEND_MESSAGE_B2R = 0x4000B
SEND_EVENT_B2R = 0x4000C

RESULT_OK = 1

# ---- Field forms ----


def record(value):
    """A record field: s32 0 for none, else (type id, body) as s32 + body."""
    if value is None:
        return s32(0)
    type_id, body = value
    return s32(type_id) + body


def blob(data):
    if data is None:
        return s32(-1)
    return s32(len(data)) + data


def record_in_bytes(value):
    """The record with its type id in a buffer of its own, sent as bytes;
    none is the record id 0, so four zero bytes."""
    return blob(record(value))


def collection(values, put):
    if values is None:
        return s32(-1)
    return s32(len(values)) + b"".join(put(v) for v in values)


def s32_array(values):
    return collection(values, s32)


def utf_array(values):
    return collection(values, utf)


def frame(value):
    """A case's bytes: the type id, then the fields."""
    type_id, body = value
    return s32(type_id) + body


# ---- CommonAI.ZoneServer ----


def create_room_info(scene, level, env):
    return CREATE_ROOM_INFO, s32(scene) + s32(level) + utf(env)


def create_unit_info(template, force, flag, props):
    return CREATE_UNIT_INFO, s32(template) + u8(force) + utf(flag) + record(props)


def player_result(r):
    return (utf(r["PlayerUUID"]) + u32(r["ZoneObjectID"]) + b(r["IsWin"]) + u8(r["Force"]) +
            s32(r["TotalTakeMoney"]) + s32(r["DeadCount"]) + s64(r["SelfDamage"]) +
            s32_array(r["ItemTemplates"]) + s32(r["KillUnitCount"]) + s32(r["KillEnemyCount"]) +
            s32(r["KillNeutralityCount"]) + s32(r["KillBuildingCount"]) + s32(r["KillPlayerCount"]) +
            s32_array(r["KilledEllitMonsters"]) + utf_array(r["KillPlayers"]) + s64(r["MonsterDamage"]) +
            s64(r["PlayerDamage"]))


def room_finish_info(scene, winner, message, total, results, binlog):
    # Results are their fields only: no type id between them.
    return ROOM_FINISH_INFO, (s32(scene) + u8(winner) + utf(message) + s32(total) +
                              collection(results, player_result) + blob(binlog))


def uuid_s32(type_id, uuid, value):
    return type_id, utf(uuid) + s32(value)


def unit_got_item(uuid, item, count):
    return UNIT_GOT_ITEM, utf(uuid) + s32(item) + s32(count)


def client_cost_request(mid, uuid, diamond, gold, item):
    return CLIENT_COST_REQUEST, s32(mid) + utf(uuid) + s32(diamond) + s32(gold) + s32(item)


def client_cost_response(mid, result, reason):
    return CLIENT_COST_RESPONSE, s32(mid) + u8(result) + utf(reason)


def close_room_notify(mid, result, message, delay):
    return CLOSE_ROOM_NOTIFY, s32(mid) + s32(result) + utf(message) + s32(delay)


# ---- RoomService.Net.BsClient ----


def room_info(gs, room, driver, connect, dummy, status, count, most, total, progress):
    return ROOM_INFO, (utf(gs) + utf(room) + utf(driver) + utf(connect) + s32(dummy) + s32(status) +
                       s32(count) + s32(most) + s32(total) + f32(progress))


def create_room_request(mid, gs, room, data):
    return CREATE_ROOM_REQUEST, s32(mid) + utf(gs) + utf(room) + record_in_bytes(data)


def create_room_response(mid, gs, result, room):
    body = s32(mid) + utf(gs) + u8(result)
    if result == RESULT_OK:
        body += record(room)
    return CREATE_ROOM_RESPONSE, body


def player_will_connect_request(mid, gs, uuid, name, token, valid, room, data):
    return PLAYER_WILL_CONNECT_REQUEST, (s32(mid) + utf(gs) + utf(uuid) + utf(name) + utf(token) +
                                         s32(valid) + utf(room) + record_in_bytes(data))


def player_will_connect_response(mid, gs, result, uuid, token, room):
    body = s32(mid) + utf(gs) + u8(result) + utf(uuid) + utf(token)
    if result == RESULT_OK:
        body += record(room)
    return PLAYER_WILL_CONNECT_RESPONSE, body


def player_notify(type_id, mid, gs, uuid, room):
    return type_id, s32(mid) + utf(gs) + utf(uuid) + utf(room)


def server_info_notify(mid, connect, dummy, cur, most, rooms):
    return SERVER_INFO_NOTIFY, (s32(mid) + utf(connect) + s32(dummy) + s32(cur) + s32(most) +
                                collection(rooms, record))


def room_event(type_id, mid, gs, room, ext):
    return type_id, s32(mid) + utf(gs) + utf(room) + record_in_bytes(ext)


# ---- RoomService.Net.BsServer ----


def enter_room_request(mid, uuid, token, room, test_token):
    return ENTER_ROOM_REQUEST, s32(mid) + utf(uuid) + utf(token) + utf(room) + record(test_token)


def enter_room_response(mid, result, room_data, player_data):
    body = s32(mid) + u8(result)
    if result == RESULT_OK:
        body += record(room_data) + record(player_data)
    return ENTER_ROOM_RESPONSE, body


# ---- RoomData.Net.BotRunner ----


def room_desc(mid, info, data):
    return ROOM_DESC, s32(mid) + record(info) + record(data)


# ---- Sample values, shared with the C++ test ----

SCENE = create_room_info(101, 35, "weather=rain")
UNIT = create_unit_info(2001, 2, "start_a", uuid_s32(UNIT_GOT_MONEY, "p-7", 250))
UNIT_BARE = create_unit_info(2002, 1, None, None)
ROOM = room_info("gs-1", "room-9", "CommonNetWork.NetSession", "127.0.0.1:7001", 0, 1, 3, 8, 600, 0.5)
ROOM_2 = room_info("gs-2", "room-10", "", None, -1, 2, 0, 4, 0, 1.25)
WILL_CONNECT = player_will_connect_request(12, "gs-1", "p-7", "骑士", "tok-abc", 300, "room-9", UNIT_BARE)
CREATE_ROOM = create_room_request(11, "gs-1", "room-9", SCENE)

RESULT_A = {
    "PlayerUUID": "p-7", "ZoneObjectID": 0x80000001, "IsWin": True, "Force": 2, "TotalTakeMoney": 1500,
    "DeadCount": 1, "SelfDamage": 5000000000, "ItemTemplates": [31, 32], "KillUnitCount": 9,
    "KillEnemyCount": 7, "KillNeutralityCount": 1, "KillBuildingCount": 1, "KillPlayerCount": 2,
    "KilledEllitMonsters": [501], "KillPlayers": ["p-8", "玩家"], "MonsterDamage": 123456,
    "PlayerDamage": -1,
}
RESULT_B = {
    "PlayerUUID": None, "ZoneObjectID": 3, "IsWin": False, "Force": 1, "TotalTakeMoney": 0,
    "DeadCount": 4, "SelfDamage": 0, "ItemTemplates": None, "KillUnitCount": 0, "KillEnemyCount": 0,
    "KillNeutralityCount": 0, "KillBuildingCount": 0, "KillPlayerCount": 0, "KilledEllitMonsters": [],
    "KillPlayers": None, "MonsterDamage": 0, "PlayerDamage": 77,
}


def message_cases():
    cases = {}

    def add(name, value):
        assert name not in cases
        cases[name] = frame(value)

    # CommonAI.ZoneServer
    add("create_room_info", SCENE)
    add("create_room_info_none_vars", create_room_info(0, 0, None))
    add("create_unit_info", UNIT)
    add("create_unit_info_none", UNIT_BARE)
    add("room_finish_info", room_finish_info(101, 2, "胜利", 600, [RESULT_A, RESULT_B], b"\x01\x02\x03"))
    add("room_finish_info_new", room_finish_info(0, 0, None, 0, [], None))
    add("unit_kill_monster", uuid_s32(UNIT_KILL_MONSTER, "p-7", 9001))
    add("unit_got_item", unit_got_item("p-7", 31, 5))
    add("unit_got_money", uuid_s32(UNIT_GOT_MONEY, "p-7", 250))
    add("unit_use_item", uuid_s32(UNIT_USE_ITEM, "p-7", 32))
    add("client_cost_request", client_cost_request(21, "p-7", 10, 200, 31))
    add("client_cost_response_new", client_cost_response(0, 0, ""))
    add("client_cost_response_failed", client_cost_response(22, 2, "not enough"))
    add("close_room_notify", close_room_notify(23, 1, "closing", 3000))
    add("send_message_r2b", (SEND_MESSAGE_R2B, utf("hello zone")))
    add("send_message_b2r", (SEND_MESSAGE_B2R, utf("你好")))
    add("send_message_b2r_none", (SEND_MESSAGE_B2R, utf(None)))
    add("send_event_b2r", (SEND_EVENT_B2R, record(uuid_s32(UNIT_KILL_MONSTER, "p-7", 9001))))
    add("send_event_b2r_none", (SEND_EVENT_B2R, record(None)))

    # RoomService.Net.BsClient
    add("room_info", ROOM)
    add("room_info_sparse", ROOM_2)
    add("create_room_request", CREATE_ROOM)
    add("create_room_request_no_data", create_room_request(0, None, None, None))
    add("create_room_response_ok", create_room_response(13, "gs-1", 1, ROOM))
    add("create_room_response_exists", create_room_response(14, "gs-1", 3, None))
    add("player_will_connect_request", WILL_CONNECT)
    add("player_will_connect_response_ok", player_will_connect_response(15, "gs-1", 1, "p-7", "tok-abc", ROOM))
    add("player_will_connect_response_not_exist",
        player_will_connect_response(16, "gs-1", 2, "p-7", None, None))
    add("player_enter_room_notify", player_notify(PLAYER_ENTER_ROOM_NOTIFY, 0, "gs-1", "p-7", "room-9"))
    add("player_leave_battle_notify", player_notify(PLAYER_LEAVE_BATTLE_NOTIFY, 17, "gs-1", "p-7", "room-9"))
    add("server_info_notify", server_info_notify(18, "10.0.0.5:7001", 0, 1, 50, [ROOM]))
    add("server_info_notify_none", server_info_notify(0, None, 0, 0, 0, None))
    add("room_info_notify", (ROOM_INFO_NOTIFY, s32(19) + record(ROOM)))
    add("destroy_room_notify", (DESTROY_ROOM_NOTIFY, s32(20) + utf("gs-1") + utf("room-9")))
    add("room_event_notify_b2r",
        room_event(ROOM_EVENT_NOTIFY_B2R, 24, "gs-1", "room-9", unit_got_item("p-7", 31, 5)))
    add("room_event_notify_r2b", room_event(ROOM_EVENT_NOTIFY_R2B, 25, "gs-1", "room-9", None))
    add("kick_player", (KICK_PLAYER, s32(26) + utf("gs-1") + utf("p-7")))

    # RoomService.Net.BsServer
    add("enter_room_request", enter_room_request(1, "p-7", "tok-abc", "room-9", WILL_CONNECT))
    add("enter_room_request_none", enter_room_request(0, None, None, None, None))
    add("enter_room_response_ok", enter_room_response(2, 1, SCENE, UNIT))
    add("enter_room_response_ok_none", enter_room_response(3, 1, None, None))
    add("enter_room_response_faile", enter_room_response(4, 2, None, None))
    add("leave_room_request", (LEAVE_ROOM_REQUEST, b""))
    add("kicked_by_server", (KICKED_BY_SERVER, utf("账号在别处登录")))
    add("kicked_by_server_none", (KICKED_BY_SERVER, utf(None)))

    # RoomData.Net.BotRunner
    add("room_desc", room_desc(27, ROOM, CREATE_ROOM))
    add("query_all_room_desc", (QUERY_ALL_ROOM_DESC, s32(28)))
    add("all_room_desc", (ALL_ROOM_DESC, s32(29) + collection([room_desc(0, ROOM_2, None)], record)))
    add("all_room_desc_new", (ALL_ROOM_DESC, s32(0) + collection([], record)))
    add("echo_text_command", (ECHO_TEXT_COMMAND, s32(30) + utf("spawn 3")))
    add("echo_text_command_none", (ECHO_TEXT_COMMAND, s32(0) + utf(None)))

    # A field holding a record of another class than its own: read only.
    add("mismatch_enter_room_response",
        enter_room_response(5, 1, uuid_s32(UNIT_GOT_MONEY, "p-7", 250), SCENE))
    add("mismatch_create_room_request", create_room_request(6, "gs-1", "room-9", ROOM))
    add("mismatch_player_will_connect_request",
        player_will_connect_request(7, "gs-1", "p-7", None, None, 0, None, SCENE))
    add("mismatch_room_info_notify", (ROOM_INFO_NOTIFY, s32(8) + record(SCENE)))
    add("mismatch_enter_room_request", enter_room_request(9, None, None, None, CREATE_ROOM))

    # Checks of the rules the cases show.
    assert len(cases["enter_room_response_faile"]) == 4 + 5
    assert cases["leave_room_request"] == s32(LEAVE_ROOM_REQUEST)
    assert cases["create_room_request_no_data"].endswith(s32(4) + s32(0))
    return cases


# ---- Proxy frames ----
# A 3-byte little-endian body length (at most 0xFFFFFF), one type byte, then
# the body; a battle-server body is the codec's frame body.

TYPE_GS = 1
TYPE_BS = 2
MAX_PROXY_BODY = 0xFFFFFF


def proxy_header(length, kind):
    assert 0 <= length <= MAX_PROXY_BODY
    return bytes([length & 0xFF, (length >> 8) & 0xFF, (length >> 16) & 0xFF, kind])


def proxy_frame(kind, body):
    return proxy_header(len(body), kind) + body


def proxy_cases(messages):
    leave = messages["leave_room_request"]
    return {
        "leave_room_bs": proxy_frame(TYPE_BS, leave),
        "enter_room_bs": proxy_frame(TYPE_BS, messages["enter_room_request"]),
        "unknown_type_then_bs": proxy_frame(7, b"\xAA\xBB\xCC") + proxy_frame(TYPE_BS, leave),
        "gs_then_bs": proxy_frame(TYPE_GS, b"game") + proxy_frame(TYPE_BS, messages["kicked_by_server"]),
        "empty_gs_then_bs": proxy_frame(TYPE_GS, b"") + proxy_frame(TYPE_BS, leave),
        "max_body_header": proxy_header(MAX_PROXY_BODY, TYPE_BS),
    }


def write_cases(path, header, cases):
    with open(path, "w", encoding="ascii") as f:
        f.write("# Generated by testdata/gen/room_messages.py; do not edit.\n")
        for line in header:
            f.write(f"# {line}\n" if line else "#\n")
        for name, data in cases.items():
            f.write(f"{name} {data.hex().upper()}\n")


def main():
    messages = message_cases()
    write_cases(os.path.join(OUT, "room_messages.txt"), [
        "One case a line: its name, one space, its bytes in upper-case hex.",
        "The bytes are the frame body the zone message codec writes: the s32",
        "little-endian type id of the class, then the fields in wire order (a",
        "plain record: the same, as a record field holds it). Cases named",
        "mismatch_* hold a record of another class than the field's and are",
        "only read.",
    ], messages)
    write_cases(os.path.join(OUT, "proxy_frames.txt"), [
        "One case a line: its name, one space, its bytes in upper-case hex.",
        "A proxy frame is a 3-byte little-endian body length (at most",
        "0xFFFFFF), one type byte (1 game server, 2 battle server), then the",
        "body; a battle-server body is a frame body of room_messages.txt. A",
        "case may hold several frames back to back; max_body_header is only",
        "the header of a frame whose body is 0xFFFFFF bytes.",
    ], proxy_cases(messages))


if __name__ == "__main__":
    main()
