# Plays one scene under an input script, then checks the run and what it
# stored: the game exits cleanly with no error logged, its output matches
# EXPECT, every "key=value" of STORED is in the stored settings and every
# file of FILES (relative to the data folder) exists.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), SCENE, FRAMES,
# INPUT, DATA, SHOTS ("frame:file" items, separated by "|"), EXPECT, STORED
# and FILES (items separated by "|").
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
string(REPLACE "|" ";" shots "${SHOTS}")
string(REPLACE "|" ";" stored_pairs "${STORED}")
string(REPLACE "|" ";" files "${FILES}")
file(REMOVE_RECURSE "${DATA}")
set(shot_args "")
foreach(shot ${shots})
  string(REGEX MATCH "^[0-9]+:" frame "${shot}")
  string(REPLACE "${frame}" "" shot_file "${shot}")
  file(REMOVE "${shot_file}")
  list(APPEND shot_args --screenshot "${shot}")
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
if(NOT all MATCHES "${EXPECT}")
  message(FATAL_ERROR "the output does not show '${EXPECT}':\n${all}")
endif()
file(READ "${DATA}/engine_data/stored_settings.json" stored)
foreach(pair ${stored_pairs})
  string(FIND "${pair}" "=" eq)
  string(SUBSTRING "${pair}" 0 ${eq} key)
  math(EXPR value_at "${eq} + 1")
  string(SUBSTRING "${pair}" ${value_at} -1 want)
  string(JSON got ERROR_VARIABLE missing GET "${stored}" "${key}" s)
  if(missing OR NOT got STREQUAL want)
    message(FATAL_ERROR "stored '${key}' is '${got}', expected '${want}' ${missing}")
  endif()
endforeach()
foreach(f ${files})
  if(NOT EXISTS "${DATA}/${f}")
    message(FATAL_ERROR "no ${f} in ${DATA}")
  endif()
endforeach()
