# Runs the demo headless with the test ad network and checks the test ads'
# way through it: the title's "start" ad and the meadow's "between_scenes" ad
# open the test overlay, the input script presses "Completed" on each, and the
# game manager goes on to the next scene in its callback.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), PROBE, INPUT, SHOTS, DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}" "${DATA}")
execute_process(
  COMMAND "${GAME}" ${game_args} --test-ads --frames 1061 --verbose --data "${DATA}" --input "${INPUT}"
          --screenshot "951:${SHOTS}/between_scenes.png"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
endif()
string(REGEX MATCHALL "AdServices\\.ShowAd, service: 100, no_comp: False, data: False" shows "${all}")
list(LENGTH shows show_count)
if(show_count LESS 2)
  message(FATAL_ERROR "expected two test ad shows, found ${show_count}:\n${all}")
endif()
# The meadow's ad was closed, so the game went on to the beach.
if(NOT all MATCHES "shows scene 'Meadow'.*shows scene 'Beach'")
  message(FATAL_ERROR "the demo did not go on after the between-scenes ad:\n${all}")
endif()
# The overlay's card and its "Not completed" button (the other one is lit by the pointer).
foreach(probe "512 384 1F212E card" "545 240 B22626 not_completed_button")
  string(REPLACE " " ";" probe "${probe}")
  list(GET probe 0 x)
  list(GET probe 1 y)
  list(GET probe 2 colour)
  list(GET probe 3 name)
  execute_process(COMMAND "${PROBE}" "${SHOTS}/between_scenes.png" ${x} ${y} ${colour} 24 RESULT_VARIABLE ok)
  if(NOT ok EQUAL 0)
    message(FATAL_ERROR "between_scenes.png: ${name} pixel (${x}, ${y}) is not ${colour}")
  endif()
endforeach()
