# The screen-shake demo scene, from the map's link to pixels of the shake.
string(REPLACE ";" "|" shake_game_args "${WIMO_OFFLINE}")
add_test(NAME wimo_game.ScreenShakeMovesTheSceneAndPutsItBack
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${shake_game_args}"
                 -DPROBE=$<TARGET_FILE:wimo_png_probe> -DINPUT_DIR=${CMAKE_CURRENT_SOURCE_DIR}/input
                 -DSHOTS=${CMAKE_CURRENT_BINARY_DIR}/shots_screen_shake
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_screen_shake
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_screen_shake.cmake)
set_tests_properties(wimo_game.ScreenShakeMovesTheSceneAndPutsItBack PROPERTIES LABELS integration)
