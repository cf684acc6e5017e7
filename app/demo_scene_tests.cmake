# Demo scenes checked through the executable: screenshots and pixel probes.
string(REPLACE ";" "|" demo_game_args "${WIMO_OFFLINE};${WIMO_FIXED}")

# The screen-shake scene, from the map's link to pixels of the shake.
add_test(NAME wimo_game.ScreenShakeMovesTheSceneAndPutsItBack
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${demo_game_args}"
                 -DPROBE=$<TARGET_FILE:wimo_png_probe> -DINPUT_DIR=${CMAKE_CURRENT_SOURCE_DIR}/input
                 -DSHOTS=${CMAKE_CURRENT_BINARY_DIR}/shots_screen_shake
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_screen_shake
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_screen_shake.cmake)

# The web view scene: the browser's panel (its colour F2F2EB, a title bar
# 2E4F7D) covers the element's rectangle on the right of the screen, from
# x 512 to 972 and y 77 to 691, and nothing else.
set(web_shot ${CMAKE_CURRENT_BINARY_DIR}/shots_web_view/page.png)
add_test(NAME wimo_game.WebViewShowsThePageOverItsElement
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --scene WebView --frames 10
                 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_web_view --screenshot 10:${web_shot})
add_test(NAME wimo_game.WebViewPanelInsideTheElement COMMAND wimo_png_probe ${web_shot} 740 300 F2F2EB 2)
add_test(NAME wimo_game.WebViewTitleBarAtTheElementsTop COMMAND wimo_png_probe ${web_shot} 740 680 2E4F7D 2)
add_test(NAME wimo_game.WebViewNothingLeftOfTheElement
         COMMAND wimo_png_probe --differs ${web_shot} 500 300 F2F2EB 2)
add_test(NAME wimo_game.WebViewNothingBelowTheElement
         COMMAND wimo_png_probe --differs ${web_shot} 740 60 F2F2EB 2)
add_test(NAME wimo_game.TheMapLinksToTheWebViewScene
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --frames 520 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_web_view_link
                 --input ${CMAKE_CURRENT_SOURCE_DIR}/input/map_web_view_link_tap.txt)
set_tests_properties(wimo_game.TheMapLinksToTheWebViewScene PROPERTIES
                     PASS_REGULAR_EXPRESSION "shows scene 'WebView'" LABELS integration)
set_tests_properties(wimo_game.WebViewShowsThePageOverItsElement PROPERTIES FIXTURES_SETUP web_view_shot)
set_tests_properties(wimo_game.WebViewPanelInsideTheElement wimo_game.WebViewTitleBarAtTheElementsTop
                     wimo_game.WebViewNothingLeftOfTheElement wimo_game.WebViewNothingBelowTheElement
                     PROPERTIES FIXTURES_REQUIRED web_view_shot)
set_tests_properties(wimo_game.ScreenShakeMovesTheSceneAndPutsItBack wimo_game.WebViewShowsThePageOverItsElement
                     wimo_game.WebViewPanelInsideTheElement wimo_game.WebViewTitleBarAtTheElementsTop
                     wimo_game.WebViewNothingLeftOfTheElement wimo_game.WebViewNothingBelowTheElement
                     PROPERTIES LABELS integration)
