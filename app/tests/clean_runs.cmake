# Clean runs: each subcommand's demo run, as its help shows it, succeeds
# and logs no error-level line. Every run has --verbose, which copies the
# engine log to standard error with "error: " before each error-level
# entry; a line the command prints itself with "Error:" or "ERR:" counts
# too. TOLVANE is the program, TESTDATA the bundled data, WORK a scratch
# folder.
# One run per entry: the arguments separated by commas (a comma inside an
# argument is written %2C), then, for a run that is not clean yet, "|" and
# each error-level text it still logs. Such a run fails on any other
# error-level line and on a listed one it no longer logs, so the list only
# shrinks.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(runs
  "selfcheck"
  "xml,knight.xml"
  "zone" "zone,--xml" "zone,run" "zone,duel"
  "path,${TESTDATA}/zone/maps/wall_gap16.map,--from,2%2C2,--to,13%2C2"
  "battle" "battle,--scene,9101" "battle,flow"
  "battle,verify,--task,${TESTDATA}/battle/verify/win.json"
  "battle,test"
  "battle,show"
  "chat,store,--data,${WORK}/store,--user,1"
  "chat,login,--data,${WORK}/login"
  "chat,ui"
  "mail" "mail,write,--to,Ada"
  "frame" "clock"
  "lua,run,UI/Demo" "lua,reach"
  "start" "start,--bundles" "start,--console" "start,--scenario,quit"
  "login" "report" "ui" "ui,--scenario,rewards" "play"
  "proto,ids"
  "serve,game,--seconds,0.2" "serve,all,--seconds,0.2"
  "net" "net,--http" "res" "config" "lang"
  "map,info" "map,route,--from,1%2C1,--to,5%2C5" "map,frame" "map,show"
  "home,model"
  "home,run"
  "home,enter" "home,show"
  "home,play"
  "stage" "anim")
set(faults "")
foreach(run IN LISTS runs)
  string(REPLACE "|" ";" parts "${run}")
  list(POP_FRONT parts argtext)
  string(REPLACE "," ";" args "${argtext}")
  string(REPLACE "%2C" "," args "${args}")
  execute_process(COMMAND ${TOLVANE} ${args} --verbose WORKING_DIRECTORY "${WORK}"
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(REPLACE ";" " " shown "${args}")
  if(NOT rc EQUAL 0)
    string(APPEND faults "tolvane ${shown}: exit ${rc}: ${err}\n")
    continue()
  endif()
  # The texts of the error-level lines, trailing blanks and colour
  # mark-up's closing tag left out.
  set(texts "")
  string(REGEX MATCHALL "(^|\n)error: [^\n]*" logged "${err}")
  foreach(line IN LISTS logged)
    string(REGEX REPLACE "^\n?error: " "" line "${line}")
    string(STRIP "${line}" line)
    list(APPEND texts "${line}")
  endforeach()
  string(REGEX MATCHALL "[^\n]*(Error|ERR): [^\n]*" printed "${out}")
  foreach(line IN LISTS printed)
    string(REGEX REPLACE "^.*(Error|ERR): " "" line "${line}")
    string(REPLACE "</color>" "" line "${line}")
    string(REGEX REPLACE "\\^$" "" line "${line}")
    string(STRIP "${line}" line)
    list(APPEND texts "${line}")
  endforeach()
  list(REMOVE_DUPLICATES texts)
  foreach(text IN LISTS texts)
    list(FIND parts "${text}" at)
    if(at EQUAL -1)
      string(APPEND faults "tolvane ${shown}: logs '${text}'\n")
    endif()
  endforeach()
  foreach(text IN LISTS parts)
    list(FIND texts "${text}" at)
    if(at EQUAL -1)
      string(APPEND faults "tolvane ${shown}: no longer logs '${text}': take it off the list\n")
    endif()
  endforeach()
endforeach()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "runs that are not clean:\n${faults}")
endif()
