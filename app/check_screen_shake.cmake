# The screen-shake demo scene: reached by its link on the map, and a tap on
# its button shakes the block (a play object) for a fifth of a second, after
# which the block is back where it was.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), PROBE, INPUT_DIR, SHOTS, DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}")

function(run_game)
  execute_process(COMMAND "${GAME}" ${game_args} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "wimo_game ${ARGN} failed (${rc}):\n${out}${err}")
  endif()
  set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# True in `var` when the pixel of `shot` is the block's blue.
function(is_block var shot x y)
  execute_process(COMMAND "${PROBE}" "${shot}" ${x} ${y} 3380E6 40 RESULT_VARIABLE rc
                  OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc GREATER 1)
    message(FATAL_ERROR "probe failed on ${shot}: ${err}")
  endif()
  if(rc EQUAL 0)
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

run_game(--frames 660 --data "${DATA}/map" --input "${INPUT_DIR}/map_shake_link_tap.txt")
if(NOT output MATCHES "shows scene 'ScreenShake'")
  message(FATAL_ERROR "the map's link did not lead to the screen-shake scene:\n${output}")
endif()

# The block is 120 pixels square around the screen's centre (512, 384):
# rows 324 to 443. The probes sit 12 pixels above and below it.
run_game(--scene ScreenShake --frames 60 --data "${DATA}/shake" --input "${INPUT_DIR}/screen_shake_tap.txt"
         --screenshot "20:${SHOTS}/before.png" --screenshot "33:${SHOTS}/during.png"
         --screenshot "60:${SHOTS}/after.png")
foreach(shot before after)
  is_block(centre "${SHOTS}/${shot}.png" 512 384)
  is_block(above "${SHOTS}/${shot}.png" 512 455)
  is_block(below "${SHOTS}/${shot}.png" 512 312)
  if(NOT centre OR above OR below)
    message(FATAL_ERROR "${shot} the shake the block is not in its place (${SHOTS}/${shot}.png)")
  endif()
endforeach()
is_block(above "${SHOTS}/during.png" 512 455)
is_block(below "${SHOTS}/during.png" 512 312)
if(NOT above AND NOT below)
  message(FATAL_ERROR "during the shake the block did not move (${SHOTS}/during.png)")
endif()
