# Runs the demo headless from the intro under an input script (app/input/
# demo_walk.txt): the title's start button, the map held by an arrow, dragged
# and eased back inside its bounds, the second map, the story and its next
# button, the map again and its link to the meadow, which walks on to the
# beach and back, then the left arrow held to the map's end and the link to
# the interface scene, which walks back by itself. Checks the scene changes in the log, in order, screenshots
# of each step and the black screens between two scenes; then the title's
# privacy button, which opens the policy in the in-app browser.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), PROBE, INPUT, PRIVACY_INPUT, SHOTS, DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}" "${DATA}")
# (frame, x, y, colour, tolerance, name) at a dt of 0.1 s. The map's
# background has a band across the middle whose red grows from 00 at its
# left edge to FF at its right edge (27.32 units), so the screen's centre
# tells the camera's x: 7F at 0, 47 at -5.6 (the arrow), 91 at 1.8, CF at
# the right end (8.54), C9 at 7.9 (eased back by 0.75 from the end), 30 at
# the left end (-8.54).
set(checks "34 512 234 FACC33 24 title_start_button"
           "79 512 384 7F3399 3 map_at_its_start"
           "84 512 384 473399 3 map_held_arrow"
           "94 512 384 913399 3 map_dragged"
           "102 512 384 CF3399 3 map_at_its_right_end"
           "125 512 384 C93399 3 map_eased_inwards"
           "155 512 384 9959CC 24 map2_centre"
           "155 5 384 FACC33 24 map2_left_edge"
           "155 1018 384 FACC33 24 map2_right_edge"
           "183 512 384 E8423D 24 story"
           "290 512 384 E8423D 24 meadow"
           "320 512 384 4CBF59 24 beach"
           "378 512 384 303399 3 map_at_its_left_end"
           "410 924 45 3B7FE8 24 interface_start_button"
           "470 512 384 7F3399 3 map_again")
set(shots "")
foreach(c IN LISTS checks)
  string(REPLACE " " ";" c "${c}")
  list(GET c 0 frame)
  list(GET c 5 name)
  list(APPEND shots --screenshot "${frame}:${SHOTS}/${name}.png")
endforeach()
# Frames around the fades from the title to the map, from the beach back and
# from the interface scene (whose canvas holds a start button at 924, 45) back.
foreach(f 40 41 42 43 44 45 46 330 331 332 333 334 335 336 337 428 429 430 431 432 433)
  list(APPEND shots --screenshot "${f}:${SHOTS}/fade_${f}.png")
endforeach()
execute_process(
  COMMAND "${GAME}" ${game_args} --dt 0.1 --frames 480 --data "${DATA}/walk" --input "${INPUT}"
          ${shots}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
endif()
set(way "shows scene 'Title'.*shows scene 'Map'.*shows scene 'Map2'.*shows scene 'Story'.*shows scene 'Map2'.*shows scene 'Map'.*shows scene 'Meadow'.*shows scene 'Beach'.*shows scene 'Map'.*shows scene 'Interface'.*shows scene 'Map'")
if(NOT all MATCHES "${way}")
  message(FATAL_ERROR "the demo did not walk Title, Map, Map2, Story, Map2, Map, Meadow, Beach, Map, Interface, Map:\n${all}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/probe_checks.cmake")
wimo_run_probe_checks("${PROBE}" "${SHOTS}" "${all}" ${checks})
# In each group some frame is black at the centre and where the interface
# would be (the screen's lower right), so no canvas shows over the fade.
foreach(group "40;41;42;43;44;45;46" "330;331;332;333;334;335;336;337" "428;429;430;431;432;433")
  set(dark FALSE)
  foreach(f IN LISTS group)
    execute_process(COMMAND "${PROBE}" "${SHOTS}/fade_${f}.png" 512 384 000000 24 RESULT_VARIABLE centre)
    execute_process(COMMAND "${PROBE}" "${SHOTS}/fade_${f}.png" 924 45 000000 24 RESULT_VARIABLE corner)
    if(centre EQUAL 0 AND corner EQUAL 0)
      set(dark TRUE)
    endif()
  endforeach()
  if(NOT dark)
    message(FATAL_ERROR "no black screen between scenes at frames ${group}\n${all}")
  endif()
endforeach()

# The title's privacy button opens the policy through the in-app browser,
# whose page (title bar 2E4F7D) then covers the screen.
execute_process(
  COMMAND "${GAME}" ${game_args} --dt 0.1 --scene Title --frames 30 --verbose --data "${DATA}/privacy"
          --input "${PRIVACY_INPUT}" --screenshot "30:${SHOTS}/privacy.png"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0 OR NOT all MATCHES "OnBrowserFinishedLoading")
  message(FATAL_ERROR "the privacy button did not open the policy (${rc}):\n${all}")
endif()
execute_process(COMMAND "${PROBE}" "${SHOTS}/privacy.png" 512 755 2E4F7D 8 RESULT_VARIABLE probe
                OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT probe EQUAL 0)
  message(FATAL_ERROR "privacy.png: ${said}\n${all}")
endif()
