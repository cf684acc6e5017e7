# A decorate or dress-up scene over a data folder of its own: a first run
# plays INPUT and ends the scene with next (its saved list, its composed
# image and that image's offset keys are written), a second run on the same
# folder shows the scene as the first left it.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), PROBE, SCENE,
# INPUT, FRAMES, SHOTS, DATA, IMG_ID, FIRST_SHOTS ("FRAME:NAME" separated by
# "|"), FIRST_CHECKS and SECOND_CHECKS ("NAME X Y RRGGBB TOL" or
# "--differs NAME X Y RRGGBB TOL", separated by "|"; the second run's
# screenshot is "again").
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}" "${DATA}")

function(run_game)
  execute_process(
    COMMAND "${GAME}" ${game_args} --scene ${SCENE} --data "${DATA}" ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES ", 0 errors")
    message(FATAL_ERROR "wimo_game failed (${rc}):\n${out}${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

function(probe checks)
  string(REPLACE "|" ";" checks "${checks}")
  foreach(c IN LISTS checks)
    string(REPLACE " " ";" args "${c}")
    list(TRANSFORM args REPLACE "^([a-z_]+)$" "${SHOTS}/\\1.png")
    execute_process(COMMAND "${PROBE}" ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${c}: ${said}")
    endif()
  endforeach()
endfunction()

set(shot_args "")
string(REPLACE "|" ";" first_shots "${FIRST_SHOTS}")
foreach(s IN LISTS first_shots)
  string(REPLACE ":" ";" s "${s}")
  list(GET s 0 frame)
  list(GET s 1 name)
  list(APPEND shot_args --screenshot "${frame}:${SHOTS}/${name}.png")
endforeach()
run_game(--frames ${FRAMES} --input "${INPUT}" ${shot_args})

# What the end of the scene stores.
file(READ "${DATA}/saved_data.json" saved)
foreach(key "_Scene_id_${SCENE}_Used_Items" "resource_${IMG_ID}_offset_x" "resource_${IMG_ID}_offset_y")
  if(NOT saved MATCHES "\"${key}\"")
    message(FATAL_ERROR "no saved key ${key} after the first run:\n${saved}")
  endif()
endforeach()
if(NOT EXISTS "${DATA}/smart/smartObj_${IMG_ID}.png")
  message(FATAL_ERROR "no composed image ${DATA}/smart/smartObj_${IMG_ID}.png")
endif()
probe("${FIRST_CHECKS}")

run_game(--frames 90 --screenshot "80:${SHOTS}/again.png")
probe("${SECOND_CHECKS}")
