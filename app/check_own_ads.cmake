# Runs the demo headless long enough for the ad timers, with the own ad
# network's library stand-in serving, and checks that its interstitial shows
# between two scenes and that the game goes on after it closes.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${DATA}")
execute_process(
  COMMAND "${GAME}" ${game_args} --frames 8000 --verbose --data "${DATA}"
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
