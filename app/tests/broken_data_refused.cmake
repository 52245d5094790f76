# Broken copies of the bundled data roots, one fault each, must make
# tolvane refuse to run: exit non-zero with one line on standard error that
# names the file (and the member), and with --json print one object whose
# "error" names them. TOLVANE is the program, DATA the testdata folder.
# The copies live in a fresh folder of this run, removed at the end.

set(base "$ENV{TMPDIR}")
if(base STREQUAL "")
  set(base "/tmp")
endif()
string(TIMESTAMP now "%s%f")
string(RANDOM LENGTH 8 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 tag)
set(work "${base}/tolvane-broken-${now}-${tag}")
if(EXISTS "${work}")
  message(FATAL_ERROR "${work} exists already")
endif()
file(MAKE_DIRECTORY "${work}/zone")
file(COPY "${DATA}/zone/editor_min" "${DATA}/zone/duel" DESTINATION "${work}/zone")
file(COPY "${DATA}/battle" DESTINATION "${work}")

function(replace file from to)
  file(READ "${file}" text)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${file} holds no '${from}'")
  endif()
  string(REPLACE "${from}" "${to}" text "${text}")
  file(WRITE "${file}" "${text}")
endfunction()

# Runs `tolvane ARGS` in text and JSON form; both must fail naming `expect`
# (a regular expression).
function(expect_refusal what expect)
  set(args ${ARGN})
  execute_process(COMMAND ${TOLVANE} ${args} OUTPUT_QUIET ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${what}: 'tolvane ${args}' was accepted")
  endif()
  if(NOT err MATCHES "^tolvane: [^\n]*${expect}[^\n]*\n$")
    message(FATAL_ERROR "${what}: 'tolvane ${args}' did not fail with one line naming '${expect}':\n${err}")
  endif()
  execute_process(COMMAND ${TOLVANE} --json ${args} OUTPUT_VARIABLE out ERROR_QUIET RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${what}: 'tolvane --json ${args}' was accepted")
  endif()
  if(NOT out MATCHES "^{[^\n]*\"error\":\"[^\"\n]*${expect}[^\n]*}\n$")
    message(FATAL_ERROR "${what}: 'tolvane --json ${args}' printed no one object with an error naming '${expect}':\n${out}")
  endif()
endfunction()

set(zone "${work}/zone")
replace("${zone}/editor_min/units/1001.xml" "<HealthPoint>500<" "<HealthPoint>lots<")
expect_refusal("a member that does not convert" "editor_min/units/1001.xml : UnitInfo/HealthPoint : "
               zone --xml --zone-data "${zone}" editor_min)
expect_refusal("the same, run" "editor_min/units/1001.xml : UnitInfo/HealthPoint : "
               zone run --zone-data "${zone}" editor_min)

file(REMOVE "${zone}/duel/config")
expect_refusal("no config" "duel/config : Could not find file" zone duel --zone-data "${zone}")

file(READ "${zone}/duel/skills/2101.xml" skill LIMIT 200)
file(WRITE "${zone}/duel/skills/2101.xml" "${skill}")
file(COPY "${DATA}/zone/duel/config" DESTINATION "${zone}/duel")
expect_refusal("unparseable XML" "duel/skills/2101.xml : " zone duel --zone-data "${zone}")

replace("${work}/battle/root/config_ext" "<IsUseLua>True<" "<IsUseLua>maybe<")
expect_refusal("a battle config member" "battle/root/config_ext : HalvoConfigProp/IsUseLua : "
               battle --battle-data "${work}/battle")

file(REMOVE_RECURSE "${work}")
