# Runs the autoplay runner with --user-dir and checks that the run's files stay there:
# the analytics log with the level start and finish records, each carrying the hero's level,
# and the preferences file with the local save.
#   cmake -DAUTOPLAY=<program> -DDIR=<folder> -P autoplay_user_dir.cmake
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND "${AUTOPLAY}" --mode expedition --levels 1 --seed 5 --user-dir "${DIR}"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay exited with ${rc}")
endif()

foreach(f analytics.jsonl preferences.json)
  if(NOT EXISTS "${DIR}/${f}")
    message(FATAL_ERROR "${DIR}/${f} is missing after the run")
  endif()
endforeach()

file(STRINGS "${DIR}/analytics.jsonl" lines)
set(seen_level_start 0)
set(seen_level_finished 0)
foreach(line IN LISTS lines)
  string(JSON event ERROR_VARIABLE bad GET "${line}" event)
  if(bad)
    message(FATAL_ERROR "analytics.jsonl holds a line that is not an event record: ${line}")
  endif()
  if(event STREQUAL "level_start" OR event STREQUAL "level_finished")
    set(seen_${event} 1)
    string(JSON hero ERROR_VARIABLE missing GET "${line}" params level_hero)
    if(missing OR NOT hero MATCHES "^[0-9]+$")
      message(FATAL_ERROR "a ${event} record carries no level_hero: ${line}")
    endif()
  endif()
endforeach()
foreach(event level_start level_finished)
  if(NOT seen_${event})
    message(FATAL_ERROR "${DIR}/analytics.jsonl has no ${event} record")
  endif()
endforeach()

file(READ "${DIR}/preferences.json" prefs)
string(JSON save ERROR_VARIABLE missing GET "${prefs}" local_save)
if(missing OR save STREQUAL "")
  message(FATAL_ERROR "${DIR}/preferences.json holds no local_save")
endif()
