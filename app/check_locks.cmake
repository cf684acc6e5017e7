# Plays the locks scene with the test ad network and an input script, then
# checks what it stored: the two unlocked tools of the scene, the branch
# lock's two watched ads and the balance (200 from the get-coins popup less
# the coin tool's 30), and that four test ads were shown.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), INPUT, SHOTS, DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}" "${DATA}")
execute_process(
  COMMAND "${GAME}" ${game_args} --test-ads --scene Locks --frames 560 --verbose --data "${DATA}"
          --input "${INPUT}" --screenshot "90:${SHOTS}/popup_open.png"
          --screenshot "240:${SHOTS}/coin_tool_bought.png" --screenshot "258:${SHOTS}/coin_tool_dragged.png"
          --screenshot "540:${SHOTS}/all_open.png"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0 OR NOT all MATCHES "ran 560 frames .*, 0 errors")
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
endif()
string(REGEX MATCHALL "AdServices\\.ShowAd, service: 100" shows "${all}")
list(LENGTH shows show_count)
if(NOT show_count EQUAL 4)
  message(FATAL_ERROR "expected four test ad shows, found ${show_count}:\n${all}")
endif()
file(READ "${DATA}/engine_data/stored_settings.json" stored)
foreach(pair "Scene_id_locks_Purchased_Tools=3,7" "locks_demo_branch=2" "coins=170")
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 key)
  list(GET pair 1 want)
  string(JSON got ERROR_VARIABLE missing GET "${stored}" "${key}" s)
  if(missing OR NOT got STREQUAL want)
    message(FATAL_ERROR "stored '${key}' is '${got}', expected '${want}' ${missing}")
  endif()
endforeach()
