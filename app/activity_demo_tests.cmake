# The simple activity scenes: broken ones fail validation, and the album
# keeps photos taken in one run for the next, where a tap deletes one.
add_test(NAME wimo_game.ValidateReportsBrokenActivityScenes
         COMMAND wimo_game --validate --assets ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/activity_scenes_broken)
set_tests_properties(wimo_game.ValidateReportsBrokenActivityScenes PROPERTIES
                     PASS_REGULAR_EXPRESSION "Tap.json: message #0: no component of object 'camera' has a method 'AddAutoEndTimr'.*Scrub.json: object 'layer' component 'Template34Layer': a scrub layer needs a PlayObj and a ScriptedAnimationController.*Scrub.json: scrub scene needs an object named \"btn_next\".*Drag.json: object 'btn_next' of the drag scene with showNextButton needs a PlayObj")
string(REPLACE ";" "|" activity_args "${WIMO_OFFLINE};${WIMO_FIXED}")
add_test(NAME wimo_game.AlbumShowsTheTakenPhotosAndDeletesOne
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${activity_args}"
                 -DPROBE=$<TARGET_FILE:wimo_png_probe> -DSHOTS=${CMAKE_CURRENT_BINARY_DIR}/shots_album
                 -DTAKE_INPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/album_take_photos.txt
                 -DDELETE_INPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/album_delete_photo.txt
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_album
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_album.cmake)
set_tests_properties(wimo_game.ValidateReportsBrokenActivityScenes
                     wimo_game.AlbumShowsTheTakenPhotosAndDeletesOne PROPERTIES LABELS integration)
# One input script walks the simple activity scenes from the map and back.
add_test(NAME wimo_game.WalksTheSimpleActivityScenes
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${activity_args}"
                 -DPROBE=$<TARGET_FILE:wimo_png_probe> -DSHOTS=${CMAKE_CURRENT_BINARY_DIR}/shots_activity_walk
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/activity_walk.txt
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_activity_walk
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_activity_walk.cmake)
set_tests_properties(wimo_game.WalksTheSimpleActivityScenes PROPERTIES LABELS integration TIMEOUT 600)
# The walk takes the map's other new links; this one leads to the album.
add_test(NAME wimo_game.TheMapLinksToTheAlbumScene
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --frames 660 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_album_link
                 --input ${CMAKE_CURRENT_SOURCE_DIR}/input/map_album_link_tap.txt)
set_tests_properties(wimo_game.TheMapLinksToTheAlbumScene PROPERTIES
                     PASS_REGULAR_EXPRESSION "shows scene 'Album'" LABELS integration)
# The decorate scene: copies placed from the menu, one dragged, one dropped
# on the bin; a photo, next; the placements come back on a second run.
# Yellow FACC33 is the dragged star, red E8423D the kept circle, grey 737380
# the bin shown while the second circle is held over it.
add_test(NAME wimo_game.DecorateScenePlacesDragsAndBinsItems
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${activity_args}|--test-ads"
                 -DPROBE=$<TARGET_FILE:wimo_png_probe> -DSCENE=Decorate -DIMG_ID=45 -DFRAMES=600
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/decorate_place_drag_bin.txt
                 -DSHOTS=${CMAKE_CURRENT_BINARY_DIR}/shots_decorate
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_decorate
                 "-DFIRST_SHOTS=200:bin|240:after"
                 "-DFIRST_CHECKS=bin 885 335 737380 16|bin 952 264 E8423D 16|after 550 306 FACC33 16|after 642 544 E8423D 16|--differs after 952 264 E8423D 40"
                 "-DSECOND_CHECKS=again 550 306 FACC33 16|again 642 544 E8423D 16|--differs again 952 264 E8423D 40"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_item_scene.cmake)
set_tests_properties(wimo_game.DecorateScenePlacesDragsAndBinsItems PROPERTIES LABELS integration)
# The dress-up scene: wear and take off, buy with coins earned from the
# get-coins popup's ad, unlock the ad-locked shirt; the worn star hat
# (FACC33) and purple shirt (B34DCC) come back on a second run.
add_test(NAME wimo_game.DressUpSceneWearsBuysAndUnlocksItems
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${activity_args}|--test-ads"
                 -DPROBE=$<TARGET_FILE:wimo_png_probe> -DSCENE=DressUp -DIMG_ID=46 -DFRAMES=1100
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/dress_up_wear_buy_unlock.txt
                 -DSHOTS=${CMAKE_CURRENT_BINARY_DIR}/shots_dress_up
                 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_dress_up
                 "-DFIRST_SHOTS=80:worn|110:off|740:dressed"
                 "-DFIRST_CHECKS=worn 762 584 4DBF59 16|--differs off 762 584 4DBF59 40|dressed 762 584 FACC33 16|dressed 762 414 B34DCC 16"
                 "-DSECOND_CHECKS=again 762 584 FACC33 16|again 762 414 B34DCC 16"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_item_scene.cmake)
set_tests_properties(wimo_game.DressUpSceneWearsBuysAndUnlocksItems PROPERTIES LABELS integration)
# The map's links at its two ends lead to the decorate and dress-up scenes.
foreach(link Decorate DressUp)
  if(link STREQUAL "Decorate")
    set(link_input map_decorate_link_tap.txt)
  else()
    set(link_input map_dress_up_link_tap.txt)
  endif()
  add_test(NAME wimo_game.TheMapLinksToThe${link}Scene
           COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --frames 760
                   --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_${link}_link
                   --input ${CMAKE_CURRENT_SOURCE_DIR}/input/${link_input})
  set_tests_properties(wimo_game.TheMapLinksToThe${link}Scene PROPERTIES
                       PASS_REGULAR_EXPRESSION "shows scene '${link}'" LABELS integration)
endforeach()
