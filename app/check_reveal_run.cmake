# Plays a scene from a fresh data folder with an input script and its
# screenshots, then checks the coins the run stored: what the scene's layers
# paid when they completed.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), SCENE, FRAMES,
# INPUT, SCREENSHOTS ("frame:file" items separated by "|"), DATA, COINS.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
string(REPLACE "|" ";" shots "${SCREENSHOTS}")
set(shot_args)
foreach(shot ${shots})
  list(APPEND shot_args --screenshot "${shot}")
  string(REGEX REPLACE "^[0-9]+:" "" shot_file "${shot}")
  file(REMOVE "${shot_file}")  # no stale picture passes the probes
endforeach()
file(REMOVE_RECURSE "${DATA}")
execute_process(
  COMMAND "${GAME}" ${game_args} --scene "${SCENE}" --frames "${FRAMES}" --data "${DATA}"
          --input "${INPUT}" ${shot_args}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${out}${err}")
endif()
file(READ "${DATA}/engine_data/stored_settings.json" stored)
string(JSON got ERROR_VARIABLE missing GET "${stored}" "coins" s)
if(missing)
  message(FATAL_ERROR "no stored 'coins' (expected '${COINS}'): ${missing}")
elseif(NOT got STREQUAL "${COINS}")
  message(FATAL_ERROR "stored 'coins' is '${got}', expected '${COINS}'")
endif()
