# Installs the built game into a fresh folder, moves that folder, and starts the moved game without
# a window for a few frames: it must find its assets in the moved folder and save the player's game.
#   cmake -DBUILD_DIR=<build> -DDIR=<scratch folder> -P installed_game.cmake
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${DIR}/installed"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed with ${rc}")
endif()
file(RENAME "${DIR}/installed" "${DIR}/moved")
set(game "${DIR}/moved/bin/riftwarden")
if(NOT EXISTS "${game}")
  message(FATAL_ERROR "the install holds no ${game}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E env
                  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy RIFTWARDEN_FRAMES=150
                  "RIFTWARDEN_USER_DIR=${DIR}/user" "${game}"
                RESULT_VARIABLE rc ERROR_VARIABLE log OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the moved game exited with ${rc}:\n${out}${log}")
endif()
string(FIND "${log}" "Assets: ${DIR}/moved/" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the moved game did not take its assets from ${DIR}/moved:\n${log}")
endif()

file(READ "${DIR}/user/preferences.json" prefs)
string(JSON save ERROR_VARIABLE missing GET "${prefs}" local_save)
if(missing OR save STREQUAL "")
  message(FATAL_ERROR "the moved game saved no local_save:\n${log}")
endif()
file(REMOVE_RECURSE "${DIR}")
