# The colouring scene played by a script (input/colouring_play.txt): the
# star's 10 coins buy the purple crayon (5 left), which is stored as
# unlocked; five crayons colour the flower with hard edges; next composes
# the picture into "smartObj_12.png" with its offset (the flower 0.6 above
# the smart object) and "ColouringShown" shows it at that offset from its
# own object (world (1.5, -0.6)): the composed flower centred at (662, 384).
# Pixels: in the colouring scene the right petal purple (9959CC); in the
# shown scene the right petal purple, the top petal red (FF0000), and a
# transparent corner of the composed image showing the sky (A5CFFD) behind.
string(REPLACE ";" "|" colouring_game_args "${WIMO_OFFLINE};${WIMO_FIXED}")
set(cs ${CMAKE_CURRENT_BINARY_DIR}/shots_Colouring)
add_test(NAME wimo_game.ColouringPlayedAndShown
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${colouring_game_args}"
                 -DSCENE=Colouring -DFRAMES=600 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_colouring
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/colouring_play.txt
                 "-DSHOTS=395:${cs}/coloured.png|590:${cs}/shown.png"
                 "-DEXPECT=shows scene 'ColouringShown'"
                 "-DSTORED=Scene_id_colouring_Purchased_Tools=35|coins=5|resource_12_offset_x=0|resource_12_offset_y=0.59999996"
                 -DFILES=smart/smartObj_12.png
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_painting_scene.cmake)
set_tests_properties(wimo_game.ColouringPlayedAndShown PROPERTIES FIXTURES_SETUP colouring_shots)
set(colouring_probes
    "ColouringRightPetalPurple|${cs}/coloured.png,597,444,9959CC,40"
    "ColouringShownRightPetalPurple|${cs}/shown.png,747,384,9959CC,40"
    "ColouringShownTopPetalRed|${cs}/shown.png,662,469,FF0000,40"
    "ColouringShownTransparentCornerShowsTheSky|${cs}/shown.png,552,274,A5CFFD,16")
set(colouring_tests wimo_game.ColouringPlayedAndShown)
foreach(probe ${colouring_probes})
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 probe_name)
  list(GET parts 1 probe_args)
  string(REPLACE "," ";" probe_args "${probe_args}")
  add_test(NAME wimo_game.${probe_name} COMMAND wimo_png_probe ${probe_args})
  set_tests_properties(wimo_game.${probe_name} PROPERTIES FIXTURES_REQUIRED colouring_shots)
  list(APPEND colouring_tests wimo_game.${probe_name})
endforeach()
# The map's square at world (-5.0, 0.3) leads to the colouring scene.
add_test(NAME wimo_game.TheMapLinksToTheColouringScene
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --frames 660
                 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_colouring_link
                 --input ${CMAKE_CURRENT_SOURCE_DIR}/input/map_colouring_link_tap.txt)
set_tests_properties(wimo_game.TheMapLinksToTheColouringScene PROPERTIES
                     PASS_REGULAR_EXPRESSION "shows scene 'Colouring'")
list(APPEND colouring_tests wimo_game.TheMapLinksToTheColouringScene)
set_tests_properties(${colouring_tests} PROPERTIES LABELS integration)
