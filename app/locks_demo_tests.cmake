# The locks scene played by a script with the test ad network
# (check_locks.cmake), then pixels of its screenshots: the get-coins popup
# open (336D68) over the sky; the coin tool's red badge (E8423D) before and
# the tool's blue (3380E6) once bought; the tool held at (412, 434) away
# from its place; at the end the popup gone, the ad tool's yellow badge
# (FACC33) gone from its green (4DBF59), the branch lock's red button gone,
# and the coin tool back at its place.
string(REPLACE ";" "|" locks_game_args "${WIMO_OFFLINE};${WIMO_FIXED}")
set(locks_shots ${CMAKE_CURRENT_BINARY_DIR}/shots_locks)
add_test(NAME wimo_game.LocksPlayedWithTestAds
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${locks_game_args}"
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/locks_play.txt -DSHOTS=${locks_shots}
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_locks
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_locks.cmake)
set_tests_properties(wimo_game.LocksPlayedWithTestAds PROPERTIES FIXTURES_SETUP locks_shots)
set(locks_probes
    "PopupOpen|${locks_shots}/popup_open.png,400,400,336D68,40"
    "PopupClosedAtTheEnd|--differs,${locks_shots}/all_open.png,400,400,336D68,40"
    "CoinBadgeBeforeTheBuy|${locks_shots}/popup_open.png,212,222,E8423D,40"
    "CoinBadgeGoneAfterTheBuy|${locks_shots}/coin_tool_bought.png,212,222,3380E6,40"
    "CoinToolDragged|${locks_shots}/coin_tool_dragged.png,412,434,3380E6,40"
    "CoinToolLeftItsPlace|--differs,${locks_shots}/coin_tool_dragged.png,212,234,3380E6,40"
    "CoinToolBackAtItsPlace|${locks_shots}/all_open.png,212,234,3380E6,40"
    "AdBadgeBeforeTheAd|${locks_shots}/popup_open.png,512,220,FACC33,40"
    "AdBadgeGoneAfterTheAd|${locks_shots}/all_open.png,512,220,4DBF59,40"
    "BranchLockedBefore|${locks_shots}/popup_open.png,812,234,E8423D,40"
    "BranchOpenAfterTwoAds|--differs,${locks_shots}/all_open.png,812,234,E8423D,40")
set(locks_tests wimo_game.LocksPlayedWithTestAds)
foreach(probe ${locks_probes})
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 probe_name)
  list(GET parts 1 probe_args)
  string(REPLACE "," ";" probe_args "${probe_args}")
  add_test(NAME wimo_game.Locks${probe_name} COMMAND wimo_png_probe ${probe_args})
  set_tests_properties(wimo_game.Locks${probe_name} PROPERTIES FIXTURES_REQUIRED locks_shots)
  list(APPEND locks_tests wimo_game.Locks${probe_name})
endforeach()
# The map's triangle (world (-4.4, 3.2)) leads to the locks scene.
add_test(NAME wimo_game.TheMapLinksToTheLocksScene
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --frames 660 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_locks_link
                 --input ${CMAKE_CURRENT_SOURCE_DIR}/input/map_locks_link_tap.txt)
set_tests_properties(wimo_game.TheMapLinksToTheLocksScene PROPERTIES PASS_REGULAR_EXPRESSION "shows scene 'Locks'")
list(APPEND locks_tests wimo_game.TheMapLinksToTheLocksScene)
# A button's click message naming a method its target does not offer fails validation.
add_test(NAME wimo_game.ValidateReportsAClickMessageWithAnUnknownMethod
         COMMAND wimo_game --validate --assets ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/unknown_click_method)
set_tests_properties(wimo_game.ValidateReportsAClickMessageWithAnUnknownMethod PROPERTIES
                     PASS_REGULAR_EXPRESSION "Title.json: object 'btn_unlock' component 'GameButton': no component of 'branch_lock' has the method 'TryOpen'")
list(APPEND locks_tests wimo_game.ValidateReportsAClickMessageWithAnUnknownMethod)
set_tests_properties(${locks_tests} PROPERTIES LABELS integration)
