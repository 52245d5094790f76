# How tolvane reads its command line and reports: a word after a
# subcommand is that subcommand's data root even when it names another
# subcommand; options the chosen subcommand would not read are refused;
# with --json every failure, parse errors included, prints exactly one
# object with an "error" member. TOLVANE is the program.
# One case per entry: the arguments separated by commas, "|", ok or fail,
# "|", out or err (the stream to match), "|", a regular expression.
set(cases
  "zone,run,duel,--frames,2,--json|ok|out|^{[^\n]*\"root\":\"duel\"[^\n]*}\n$"
  "zone,duel,run|fail|err|^tolvane: no such data folder: run [^\n]*\n$"
  "--json,zone,run,--xml|fail|out|^{\"error\":\"--xml is not read by `tolvane zone run`[^\n]*}\n$"
  "zone,editor_min,run|fail|err|^tolvane: 'editor_min' is not read by `tolvane zone run`[^\n]*\n$"
  "zone,run,editor_min,duel|fail|err|^tolvane: 'duel' is not read by `tolvane zone run`[^\n]*\n$"
  "battle,--data,/tmp|fail|err|^tolvane: --data is read by `tolvane xml` only. `tolvane battle` takes --battle-data\n$"
  "--data,/tmp|fail|err|^tolvane: --data is read by `tolvane xml` only[^\n]*\n$"
  "--json,nosuchcommand|fail|out|^{\"error\":\"[^\n]*nosuchcommand[^\n]*\"}\n$"
  "--json,zone,run,--frames,abc|fail|out|^{\"error\":\"[^\n]*--frames[^\n]*\"}\n$"
  "zone,run,--frames,abc,--json|fail|out|^{\"error\":\"[^\n]*--frames[^\n]*\"}\n$"
  "--json,zone,nosuchroot|fail|out|^{\"error\":\"no such data folder: nosuchroot[^\n]*\"}\n$"
  "--json,battle,--threads,0|fail|out|^{\"error\":\"--threads must be between 1 and 64\"}\n$"
  "--json,battle,--script-memory,0|fail|out|^{\"error\":\"--script-memory must be between 1 and 4096 [^\n]*\"}\n$"
  "frame,--frames,8,--json|ok|out|^{\"digest\":\"[0-9a-f]+\",\"errors\":0,[^\n]*\"worker_results\":4}\n$"
  "--json,frame,--frames,0|fail|out|^{\"error\":\"--frames must be between 1 and 100000\"}\n$"
  "frame,--data,/tmp|fail|err|^tolvane: --data is read by `tolvane xml` only. `tolvane frame` reads no data\n$"
  "clock,--tz,CST-8,--now,2026-12-29 08:00:00,--server-offset,60000,--json|ok|out|^{[^\n]*\"server_time\":\"2026/12/29 08:01:00\"[^\n]*}\n$"
  "--json,clock,--tz,nonsense!|fail|out|^{\"error\":\"--tz is not a POSIX time zone rule: nonsense!\"}\n$"
  "start,--console,--json|ok|out|^{\"console\":.[^\n]*\"modules\":.\"Battle\",\"Map\",\"Func\",\"RedDot\".,\"popups\":..\"finished\":[0-9]+,\"played\":[0-9]+,\"queued\":[0-9]+,\"task\":\"TaskGameUpgrade type = PlayerUpgrade [^\n]*}\n$")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 argtext)
  list(GET parts 1 want)
  list(GET parts 2 stream)
  list(GET parts 3 pattern)
  string(REPLACE "," ";" args "${argtext}")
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
