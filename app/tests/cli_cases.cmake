# How tolvane reads its command line and reports: a word after a
# subcommand is that subcommand's data root even when it names another
# subcommand; options the chosen subcommand would not read are refused;
# with --json every failure, parse errors included, prints exactly one
# object with an "error" member. TOLVANE is the program.
# One case per entry: the arguments separated by commas, "|", ok or fail,
# "|", out or err (the stream to match), "|", a regular expression. A comma
# inside an argument is written %2C.
set(FILE "${CMAKE_CURRENT_BINARY_DIR}/cli_cases_not_a_folder.png")
file(WRITE "${FILE}" "x")
set(STORE "${CMAKE_CURRENT_BINARY_DIR}/cli_cases_store")
set(TESTDATA "${CMAKE_CURRENT_LIST_DIR}/../../testdata")
set(SCENARIO "${CMAKE_CURRENT_BINARY_DIR}/cli_cases_long_pause.json")
file(WRITE "${SCENARIO}" "{\"command\": \"start\", \"scenario\": \"long-pause\", \"about\": \"a pause of six minutes\"}")
set(DAMAGED "${CMAKE_CURRENT_BINARY_DIR}/cli_cases_damaged_scenario.json")
file(WRITE "${DAMAGED}" "{\"command\": \"start\", \"scenario\": ")
set(cases
  "zone,run,duel,--frames,2,--json|ok|out|^{[^\n]*\"root\":\"duel\"[^\n]*}\n$"
  "zone,duel,run|fail|err|^tolvane: zone duel: no such data folder in testdata/zone, run\n$"
  "--json,zone,run,--xml|fail|out|^{\"error\":\"tolvane: zone run: --xml is not read by `tolvane zone run`[^\n]*}\n$"
  "zone,editor_min,run|fail|err|^tolvane: zone run: 'editor_min' is not read by `tolvane zone run`[^\n]*\n$"
  "zone,run,editor_min,duel|fail|err|^tolvane: zone run: 'duel' is not read by `tolvane zone run`[^\n]*\n$"
  "battle,--data,/tmp|fail|err|^tolvane: battle: --data is read by `tolvane xml` only. `tolvane battle` takes --battle-data\n$"
  "--data,/tmp|fail|err|^tolvane: --data is read by `tolvane xml` only[^\n]*\n$"
  "--json,nosuchcommand|fail|out|^{\"error\":\"tolvane: unexpected argument, nosuchcommand\"}\n$"
  "--json,zone,run,--frames,abc|fail|out|^{\"error\":\"tolvane: zone run: --frames must be a whole number from 1 to 100000, abc\"}\n$"
  "zone,run,--frames,abc,--json|fail|out|^{\"error\":\"tolvane: zone run: --frames[^\n]*\"}\n$"
  "--json,zone,nosuchroot|fail|out|^{\"error\":\"tolvane: zone: no such data folder in testdata/zone, nosuchroot\"}\n$"
  "--json,battle,--threads,0|fail|out|^{\"error\":\"tolvane: battle: --threads must be a whole number from 1 to 64, 0\"}\n$"
  "--json,battle,--script-memory,0|fail|out|^{\"error\":\"tolvane: battle: --script-memory must be a whole number from 1 to 4096, 0\"}\n$"
  "frame,--frames,8,--json|ok|out|^{\"digest\":\"[0-9a-f]+\",\"errors\":0,[^\n]*\"worker_results\":4}\n$"
  "--json,frame,--frames,0|fail|out|^{\"error\":\"tolvane: frame: --frames must be a whole number from 1 to 100000, 0\"}\n$"
  "frame,--data,/tmp|fail|err|^tolvane: frame: --data is read by `tolvane xml` only. `tolvane frame` reads no data\n$"
  "clock,--tz,CST-8,--now,2026-12-29 08:00:00,--server-offset,60000,--json|ok|out|^{[^\n]*\"server_time\":\"2026/12/29 08:01:00\"[^\n]*}\n$"
  "--json,clock,--tz,nonsense!|fail|out|^{\"error\":\"tolvane: clock: --tz is not a POSIX time zone rule, nonsense!\"}\n$"
  "start,--console,--json|ok|out|^{\"console\":.[^\n]*\"modules\":.\"Battle\",\"Map\",\"Func\",\"RedDot\".,\"not_enough_sound_ids\":12,\"popups\":..\"finished\":[0-9]+,\"played\":[0-9]+,\"queued\":[0-9]+,\"task\":\"TaskGameUpgrade type = PlayerUpgrade [^\n]*}\n$"
  "proto,ids,--ns,gamepb|ok|out|^gamepb: 1153 members, 1035 with a class, 117 without, ids 0 to 7000010\n +0  NotUse\n +1  AdminCmdReq\n.* 10205  VentureExploreSettingsReq  \\(no class\\)\n"
  "proto,ids,--ns,dirpb,--json|ok|out|^{\"tables\":.{\"class_less\":0,\"classes\":8,\"ids\":.{\"class\":false,\"id\":0,\"name\":\"NotUse\"},[^\n]*\"max\":33,\"members\":9,\"min\":0,\"namespace\":\"dirpb\"}.}\n$"
  "--json,proto,ids,--ns,nopb|fail|out|^{\"error\":\"tolvane: proto ids: --ns must be gamepb, impb, loginpb, dirpb or battlereportpb, nopb\"}\n$"
  "proto,encode,--type,gamepb.AdminCmdReq,--json-body,{\"cmd\":\"setPF\"},--json|ok|out|^{\"hex\":\"0a057365745046\",\"id\":1,\"size\":7,\"type\":\"gamepb.AdminCmdReq\"}\n$"
  "proto,encode,--type,gamepb.AdminCmdReq,--json-body,{\"userID\":\"7\"}|ok|out|^gamepb.AdminCmdReq \\(id 1\\), 2 bytes\n1007\n$"
  "proto,encode,--type,gamepb.Int32Map,--json-body,{\"key\":-1}|ok|out|^gamepb.Int32Map \\(id 0: a record, never sent alone\\), 11 bytes\n08ffffffffffffffffff01\n$"
  "--json,proto,encode,--type,gamepb.NoSuchReq|fail|out|^{\"error\":\"tolvane: proto encode: --type names no message class, gamepb.NoSuchReq\"}\n$"
  "proto,encode,--type,gamepb.AdminCmdReq,--json-body,{\"nope\":1}|fail|err|^tolvane: proto encode: --json-body does not read as gamepb.AdminCmdReq: [^\n]*nope[^\n]*\n$"
  "proto,decode,--ns,gamepb,--id,2,--hex,0801,--json|ok|out|^{\"id\":2,\"message\":{\"success\":true},\"namespace\":\"gamepb\",\"size\":2,\"type\":\"gamepb.AdminCmdRep\",\"unknown_fields\":0}\n$"
  "proto,decode,--ns,impb,--id,442000,--hex,08 07 f8 01 01|ok|out|^impb.GatewayRegisterReq \\(id 442000\\), 5 bytes, 1 field\\(s\\) it does not know\n{\"gatewayId\":\"7\"}\n$"
  "--json,proto,decode,--id,10205,--hex,00|fail|out|^{\"error\":\"tolvane: proto decode: gamepb id 10205 \\(VentureExploreSettingsReq\\) has no message class\"}\n$"
  "--json,proto,decode,--id,1,--hex,0a05|fail|out|^{\"error\":\"tolvane: proto decode: the 2 bytes do not read as gamepb.AdminCmdReq\"}\n$"
  "proto,decode,--ns,impb,--id,7801,--hex,00|fail|err|^tolvane: proto decode: impb has no id 7801\n$"
  "proto,decode,--id,1,--hex,0g|fail|err|^tolvane: proto decode: --hex holds 'g', not a hex digit\n$"
  "proto,ids,--data,/tmp|fail|err|^tolvane: proto ids: --data is read by `tolvane xml` only. `tolvane proto` reads no data\n$"
  "net,--json|ok|out|^{\"connections\":2,\"gm\":\"Succes\",\"pings\":4,\"reconnected\":true,\"reloaded\":true,\"scale\":8.0,\"server\":\"in process\",\"timeline\":.[^\n]*\"event\":\"push\"[^\n]*\"detail\":\"CONNECT_LOST\"[^\n]*\"event\":\"reconnect\"[^\n]*\"event\":\"reload\"[^\n]*\"detail\":\"ClientEnterGame\",\"event\":\"reload\"[^\n]*\"event\":\"gm\"[^\n]*}\n$"
  "net,--http,--json|ok|out|^{\"answered\":true,\"err\":0,\"pages\":.{\"bytes\":122,\"client\":\"WebClient\",\"error\":\"\",\"title\":\"Tolvane servers\"[^\n]*{\"bytes\":122,\"client\":\"HttpWebSocket\",\"error\":\"\",\"title\":\"Tolvane servers\"[^\n]*.,\"request\":{\"bytes\":4,\"id\":10,\"type\":\"dirpb.ServerListReq\"},\"servers\":.{\"open\":true,\"sid\":1,\"status\":\"Status_Normal\"},{\"open\":false,\"sid\":2,\"status\":\"Status_Full\"}.}\n$"
  "net,--http,--port,5|fail|err|^tolvane: net: --port is not read with --http\n$"
  "net,--scale,0.5|fail|err|^tolvane: net: --scale must be a number from 1 to 64, 0.5\n$"
  "net,--port,1|fail|err|^tolvane: net: login road: the connection failed\n$"
  "net,--data,/tmp|fail|err|^tolvane: net: --data is read by `tolvane xml` only. `tolvane net` reads no data\n$"
  "serve,game,--seconds,0.2,--json|ok|out|^{\"host\":\"127.0.0.1\",\"listening\":true,\"port\":[0-9]+,\"seconds\":0.2}\n{\"commands\":0,\"connections\":0,\"entries\":0,\"host\":\"127.0.0.1\",\"port\":[0-9]+,\"seconds\":0.2}\n$"
  "serve,game,--seconds,0|fail|err|^tolvane: serve game: --seconds must be a number from 0.001 to 3600, 0\n$"
  "serve,game,--port,70000,--seconds,1|fail|err|^tolvane: serve game: --port must be a whole number from 0 to 65535, 70000\n$"
  "serve|fail|err|^tolvane: serve: A subcommand is required\n$"
  # Parse errors are one prefixed line in text mode too.
  "nosuchcommand|fail|err|^tolvane: unexpected argument, nosuchcommand\n$"
  "chat,store,--data,/tmp|fail|err|^tolvane: chat store: --user is required\n$"
  # Numbers out of range are refused, never clamped or wrapped.
  "battle,--seed,99999999999999999999|fail|err|^tolvane: battle: --seed must be a whole number from -9223372036854775808 to 9223372036854775807, 99999999999999999999\n$"
  "chat,store,--data,/tmp,--user,99999999999999999999|fail|err|^tolvane: chat store: --user must be a whole number from 1 to 9223372036854775807, 99999999999999999999\n$"
  "chat,store,--data,/tmp,--user,1,--page,-1|fail|err|^tolvane: chat store: --page must be a whole number from 0 to 1000, -1\n$"
  "map,show,--frames,-1|fail|err|^tolvane: map show: --frames must be a whole number from 0 to 2000, -1\n$"
  "zone,run,--frames,2000000000|fail|err|^tolvane: zone run: --frames must be a whole number from 1 to 100000, 2000000000\n$"
  "--json,zone,run,--frames,2000000000|fail|out|^{\"error\":\"tolvane: zone run: --frames must be a whole number from 1 to 100000, 2000000000\"}\n$"
  # A folder where a file goes is named, with what it was given for.
  "chat,store,--data,${STORE},--user,1,--import,/tmp|fail|err|^tolvane: chat store: the --import seed is a folder, not a file, /tmp\n$"
  "map,show,--touches,/tmp|fail|err|^tolvane: map show: the --touches script is a folder, not a file, /tmp\n$"
  "mail,--mails,/tmp|fail|err|^tolvane: mail: the --mails file is a folder, not a file, /tmp\n$"
  "ui,--png,${FILE}|fail|err|^tolvane: ui: --png names a folder, not a file, [^\n]*cli_cases_not_a_folder.png\n$"
  "battle,verify,--task,nope.json|fail|err|^tolvane: battle verify: no such --task file, nope.json\n$"
  "battle,test,--data,nope|fail|err|^tolvane: battle test: no such --data folder, nope\n$"
  "battle,test,--data,/tmp|fail|err|^tolvane: battle test: the --data folder holds no battle data .GameEditor/data., /tmp\n$"
  # Errors say what went wrong with what the user gave.
  "map,route,--from,1%2C1,--to,400%2C400|fail|err|^tolvane: map route: --to is not a cell of PlayerStage .60 x 60., 400,400\n$"
  "mail,write,--to,Nobody|fail|err|^tolvane: mail write: --to names no player the server knows, Nobody\n$"
  "zone,editor_min|fail|err|^tolvane: zone: the root holds the XML forms: read it with --xml, testdata/zone/editor_min\n$"
  "--json,zone,editor_min|fail|out|\"error\":\"tolvane: zone: the root holds the XML forms: read it with --xml, testdata/zone/editor_min\""
  # The bundle road succeeds: the loading panel shown while the packaged
  # set installs asks for nothing from the bundles yet.
  "start,--bundles|ok|out|\nstart .start.: [0-9]+ frames, login panel shown, application running, 0 errors\n"
  # A load that leaves tables unread fails, naming the folder.
  "config,--config-data,${TESTDATA}/config/local|fail|err|^tolvane: config: 144 load.s. not finished, 147 error entries, [^\n]*config/local\n$"
  "config,--config-data,/tmp|fail|err|^tolvane: config: no script entry LuaScripts/Main/Main.lua in the --config-data folder, /tmp\n$"
  # --scenario is a keyword naming a bundled file or the path of a file
  # naming the scenario; anything else is refused with the keywords.
  "start,--scenario,short-pause|ok|out|\nf149 log: Log: focus: the view refreshes\n.*\nstart .short-pause.: [0-9]+ frames, login panel shown"
  "start,--scenario,${SCENARIO}|ok|out|\nf149 net: pause: no connection\n.*\nstart .long-pause.: [0-9]+ frames, login panel shown"
  "start,--scenario,${TESTDATA}/scenarios/start/quit.json,--json|ok|out|^{[^\n]*\"quit\":true,\"refuse\":false,\"scenario\":\"quit\"[^\n]*}\n$"
  "--json,ui,--scenario,nope|fail|out|^{\"error\":\"tolvane: ui: --scenario must be rewards or a scenario file, nope\"}\n$"
  "chat,login,--data,${STORE}-login,--scenario,nope|fail|err|^tolvane: chat login: --scenario must be demo or a scenario file, nope\n$"
  "start,--scenario,${DAMAGED}|fail|err|^tolvane: start: the --scenario file is not JSON .it stops at byte [0-9]+., [^\n]*cli_cases_damaged_scenario.json\n$"
  "chat,login,--data,${STORE}-login,--scenario,${DAMAGED}|fail|err|^tolvane: chat login: the --scenario file is not JSON .it stops at byte [0-9]+., [^\n]*cli_cases_damaged_scenario.json\n$"
  "chat,login,--data,${STORE}-login,--scenario,${SCENARIO}|fail|err|^tolvane: chat login: the --scenario file does not hold a chat scenario .[^\n]*'player'[^\n]*, [^\n]*cli_cases_long_pause.json\n$"
  "ui,--scenario,${TESTDATA}/scenarios/start/quit.json|fail|err|^tolvane: ui: the --scenario file is for `tolvane start`, not `tolvane ui`, [^\n]*testdata/scenarios/start/quit.json\n$"
  # The help of every subcommand lists the global options.
  "chat,store,--help|ok|out|Global options[^\n]*\n  --json [^\n]*\n  --verbose [^\n]*\n  --data DIR "
  "zone,run,--help|ok|out|--frames 1..100000 [^\n]*Frames to step.*Global options")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 argtext)
  list(GET parts 1 want)
  list(GET parts 2 stream)
  list(GET parts 3 pattern)
  string(REPLACE "," ";" args "${argtext}")
  string(REPLACE "%2C" "," args "${args}")
  execute_process(COMMAND ${TOLVANE} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(want STREQUAL "ok" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "'${args}' failed (${rc}):\n${out}${err}")
  endif()
  if(want STREQUAL "fail" AND rc EQUAL 0)
    message(FATAL_ERROR "'${args}' was accepted:\n${out}")
  endif()
  if(NOT ${stream} MATCHES "${pattern}")
    message(FATAL_ERROR "'${args}' printed on standard ${stream} what does not match '${pattern}':\nout: ${out}\nerr: ${err}")
  endif()
endforeach()
