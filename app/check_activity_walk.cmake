# Runs the demo headless from the intro under an input script (app/input/
# activity_walk.txt) through the simple activity scenes, each ended by its
# own rule: the coins-and-pieces scene by its pieces placed and its next
# button, the scratch scene by its covers scratched, the tap scene by its
# last gift tapped, the scrub scene by its layers scrubbed and its next
# button, the coin tree by its next button, the plain scene by its link to
# the map. Checks the scene changes in the log, in order, and a screenshot
# at each scene's end.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), PROBE, INPUT, SHOTS, DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}" "${DATA}")
# (frame, x, y, colour, tolerance, name; a name starting "not_" wants any other colour).
set(checks "759 712 234 3380E6 40 coins_square_on_its_target"
           "759 972 84 4DBF59 40 coins_next_button_shown"
           "1262 862 404 E8423D 40 scratch_mirrored_cover_gone"
           "1262 282 384 FACC33 40 scratch_plain_cover_gone"
           "1752 812 334 3380E6 40 tap_last_gift"
           "1766 812 334 3380E6 40 not_tap_last_gift_gone"
           "2379 762 404 E8423D 40 scrub_right_layer_gone"
           "2379 262 404 FACC33 40 scrub_left_layer_gone"
           "2379 972 84 4DBF59 40 scrub_next_button_shown"
           "2854 512 440 0F6050 40 coin_tree_bar_under_a_coin"
           "2854 456 708 262633 24 coin_tree_counter_shown"
           "3332 712 334 0A40CF 40 plain_house"
           "3332 456 708 262633 24 not_plain_counter_hidden")
set(shots "")
foreach(c IN LISTS checks)
  string(REPLACE " " ";" c "${c}")
  list(GET c 0 frame)
  list(GET c 5 name)
  list(APPEND shots --screenshot "${frame}:${SHOTS}/${name}.png")
endforeach()
execute_process(
  COMMAND "${GAME}" ${game_args} --frames 3460 --data "${DATA}" --input "${INPUT}" ${shots}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0 OR NOT all MATCHES ", 0 errors")
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
endif()
set(way "shows scene 'Map'.*shows scene 'CoinsAndPieces'.*shows scene 'Map'.*shows scene 'Scratch'.*shows scene 'Map'.*shows scene 'Tap'.*shows scene 'Map'.*shows scene 'Scrub'.*shows scene 'Map'.*shows scene 'CoinTree'.*shows scene 'Map'.*shows scene 'Plain'.*shows scene 'Map'")
if(NOT all MATCHES "${way}")
  message(FATAL_ERROR "the walk did not go Map, CoinsAndPieces, Map, Scratch, Map, Tap, Map, Scrub, Map, CoinTree, Map, Plain, Map:\n${all}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/probe_checks.cmake")
wimo_run_probe_checks("${PROBE}" "${SHOTS}" "${all}" ${checks})
