# Runs the demo headless long enough for the ad timers, with the own ad
# network's library stand-in serving, and checks that its interstitial shows
# between two scenes and that the game goes on after it closes.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${DATA}")
# The player: the title's start button, then once a second a drag of the map
# to its right end and a tap on its link to the meadow (a triangle at world
# (7, -2.2)), which walks on to the beach and back to the map by itself.
# Elsewhere these touches meet nothing.
set(script "touch\n302 tap 512 234\n")
foreach(f RANGE 400 7940 60)
  math(EXPR f1 "${f} + 1")
  math(EXPR f2 "${f} + 2")
  math(EXPR f6 "${f} + 6")
  string(APPEND script "${f} press 1000 500\n${f1} move 100 500\n${f2} release 100 500\n${f6} tap 358 164\n")
endforeach()
file(MAKE_DIRECTORY "${DATA}")
file(WRITE "${DATA}/../own_ads_input.txt" "${script}")
execute_process(
  COMMAND "${GAME}" ${game_args} --frames 8000 --verbose --data "${DATA}"
          --input "${DATA}/../own_ads_input.txt"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
endif()
if(all MATCHES "Failed to add ad service ID: WimoAds")
  message(FATAL_ERROR "the own ad network did not start:\n${all}")
endif()
if(NOT all MATCHES "AdServices\\.ShowAd, service: 17,[^\n]*\n(.*)")
  message(FATAL_ERROR "no own-network ad was shown:\n${all}")
endif()
# After the show the demo still moves on from scene to scene.
if(NOT CMAKE_MATCH_1 MATCHES "next pressed in '[A-Za-z]+'.*next pressed in '[A-Za-z]+'")
  message(FATAL_ERROR "the demo did not go on after the own-network ad:\n${all}")
endif()
