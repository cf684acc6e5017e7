# Plays one arcade scene (runner, spawner or catch) to its end from an input
# script with fixed start time and seed, then checks that it ran without
# errors, left the scene at the round's end and stored the coins it earned.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), SCENE, INPUT, DATA,
# FRAMES, SHOTS (frame:file pairs, separated by "|"), MIN_COINS.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
string(REPLACE "|" ";" shots "${SHOTS}")
file(REMOVE_RECURSE "${DATA}")
set(shot_args "")
foreach(s ${shots})
  list(APPEND shot_args --screenshot "${s}")
endforeach()
execute_process(
  COMMAND "${GAME}" ${game_args} --scene "${SCENE}" --frames ${FRAMES} --verbose --data "${DATA}"
          --input "${INPUT}" ${shot_args}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0 OR NOT all MATCHES "ran ${FRAMES} frames .*, 0 errors")
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
endif()
# Started in the scene, the round's end leads back to the title (no map was visited).
if(NOT all MATCHES "frame [0-9]+ shows scene 'Title'")
  message(FATAL_ERROR "the ${SCENE} scene was not left at the round's end:\n${all}")
endif()
file(READ "${DATA}/engine_data/stored_settings.json" stored)
string(JSON coins ERROR_VARIABLE missing GET "${stored}" "coins" s)
if(missing OR coins LESS MIN_COINS)
  message(FATAL_ERROR "stored coins '${coins}', expected at least ${MIN_COINS} ${missing}")
endif()
