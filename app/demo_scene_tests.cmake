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
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --frames 660 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_web_view_link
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

# The coins-and-pieces scene played by a script: two squares onto their
# shared target (712, 234), the triangle onto its own (862, 484), the gift
# and a coin-tree coin (412, 504) tapped: 3 x 10 + 5 + 3 coins. The balance
# label's "38" covers (614, 705), which its "0" leaves free. A second run on
# the same data folder shows the stored balance, and the coin grown again a
# minute later (the top arm of its star at (412, 544)) but not 10 s later.
set(coins_shots ${CMAKE_CURRENT_BINARY_DIR}/shots_coins)
set(coins_data ${CMAKE_CURRENT_BINARY_DIR}/test_data_coins)
add_test(NAME wimo_game.CoinsAndPiecesStartsWithNoSavedData
         COMMAND ${CMAKE_COMMAND} -E rm -rf ${coins_data} ${coins_shots})
add_test(NAME wimo_game.CoinsAndPiecesPlayedByAScript
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --scene CoinsAndPieces --frames 240
                 --data ${coins_data} --input ${CMAKE_CURRENT_SOURCE_DIR}/input/coins_and_pieces.txt
                 --screenshot 55:${coins_shots}/before.png --screenshot 235:${coins_shots}/after.png)
add_test(NAME wimo_game.CoinsAndPiecesShowsTheStoredBalanceLater
         COMMAND wimo_game ${WIMO_OFFLINE} --utc-start 2026-01-01T00:01:10Z --seed 625341585
                 --scene CoinsAndPieces --frames 60 --data ${coins_data}
                 --screenshot 58:${coins_shots}/later.png)
add_test(NAME wimo_game.CoinsAndPiecesSoonAfter
         COMMAND wimo_game ${WIMO_OFFLINE} --utc-start 2026-01-01T00:00:10Z --seed 625341585
                 --scene CoinsAndPieces --frames 60 --data ${coins_data}
                 --screenshot 58:${coins_shots}/soon.png)
add_test(NAME wimo_game.CoinsSquareNotOnItsTargetBefore
         COMMAND wimo_png_probe --differs ${coins_shots}/before.png 712 234 3380E6 40)
add_test(NAME wimo_game.CoinsSquarePlacedOnItsTarget
         COMMAND wimo_png_probe ${coins_shots}/after.png 712 234 3380E6 40)
add_test(NAME wimo_game.CoinsTrianglePlacedOnItsTarget
         COMMAND wimo_png_probe ${coins_shots}/after.png 862 470 4DBF59 40)
add_test(NAME wimo_game.CoinsBalanceBeforeTheScript
         COMMAND wimo_png_probe --differs ${coins_shots}/before.png 614 705 000000 40)
add_test(NAME wimo_game.CoinsBalanceAfterTheScript
         COMMAND wimo_png_probe ${coins_shots}/after.png 614 705 000000 40)
add_test(NAME wimo_game.CoinsTreeCoinCollected
         COMMAND wimo_png_probe --differs ${coins_shots}/after.png 412 544 FACC33 40)
add_test(NAME wimo_game.CoinsStoredBalanceShownInTheNextRun
         COMMAND wimo_png_probe ${coins_shots}/later.png 614 705 000000 40)
add_test(NAME wimo_game.CoinsTreeCoinGrownAMinuteLater
         COMMAND wimo_png_probe ${coins_shots}/later.png 412 544 FACC33 40)
add_test(NAME wimo_game.CoinsTreeCoinStillSmallSoonAfter
         COMMAND wimo_png_probe --differs ${coins_shots}/soon.png 412 544 FACC33 40)
set_tests_properties(wimo_game.CoinsAndPiecesStartsWithNoSavedData PROPERTIES FIXTURES_SETUP coins_clean)
set_tests_properties(wimo_game.CoinsAndPiecesPlayedByAScript PROPERTIES
                     FIXTURES_REQUIRED coins_clean FIXTURES_SETUP coins_shots)
set_tests_properties(wimo_game.CoinsAndPiecesShowsTheStoredBalanceLater wimo_game.CoinsAndPiecesSoonAfter
                     PROPERTIES FIXTURES_REQUIRED coins_shots FIXTURES_SETUP coins_later RESOURCE_LOCK coins_data)
set_tests_properties(wimo_game.CoinsSquareNotOnItsTargetBefore wimo_game.CoinsSquarePlacedOnItsTarget
                     wimo_game.CoinsTrianglePlacedOnItsTarget wimo_game.CoinsBalanceBeforeTheScript
                     wimo_game.CoinsBalanceAfterTheScript wimo_game.CoinsTreeCoinCollected
                     PROPERTIES FIXTURES_REQUIRED coins_shots)
set_tests_properties(wimo_game.CoinsStoredBalanceShownInTheNextRun wimo_game.CoinsTreeCoinGrownAMinuteLater
                     wimo_game.CoinsTreeCoinStillSmallSoonAfter PROPERTIES FIXTURES_REQUIRED coins_later)
set_tests_properties(wimo_game.CoinsAndPiecesStartsWithNoSavedData wimo_game.CoinsAndPiecesPlayedByAScript
                     wimo_game.CoinsAndPiecesShowsTheStoredBalanceLater wimo_game.CoinsAndPiecesSoonAfter
                     wimo_game.CoinsSquareNotOnItsTargetBefore wimo_game.CoinsSquarePlacedOnItsTarget
                     wimo_game.CoinsTrianglePlacedOnItsTarget wimo_game.CoinsBalanceBeforeTheScript
                     wimo_game.CoinsBalanceAfterTheScript wimo_game.CoinsTreeCoinCollected
                     wimo_game.CoinsStoredBalanceShownInTheNextRun wimo_game.CoinsTreeCoinGrownAMinuteLater
                     wimo_game.CoinsTreeCoinStillSmallSoonAfter PROPERTIES LABELS integration)
add_test(NAME wimo_game.TheMapLinksToTheCoinsAndPiecesScene
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --frames 660 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_coins_link
                 --input ${CMAKE_CURRENT_SOURCE_DIR}/input/map_coins_link_tap.txt)
set_tests_properties(wimo_game.TheMapLinksToTheCoinsAndPiecesScene PROPERTIES
                     PASS_REGULAR_EXPRESSION "shows scene 'CoinsAndPieces'" LABELS integration)

# The map's small square left of the centre leads to the ad panel scene.
add_test(NAME wimo_game.TheMapLinksToTheAdPanelsScene
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --frames 660 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_ad_panels_link
                 --input ${CMAKE_CURRENT_SOURCE_DIR}/input/map_ad_panels_link_tap.txt)
set_tests_properties(wimo_game.TheMapLinksToTheAdPanelsScene PROPERTIES
                     PASS_REGULAR_EXPRESSION "shows scene 'AdPanels'" LABELS integration)
