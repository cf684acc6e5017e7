# The drawing and scratch scenes rubbed by input scripts, then pixels of
# their screenshots. Drawing: the house's outline (262633) alone before,
# the sun's paint (FDA624) under the strokes so far and not above them
# midway, and at the end both pictures faded in (the sun's yellow FACC33,
# the house's blue walls 3380E6 and red roof E8423D). Scratch, midway: a
# hole showing the star (FACC33) under the scratched rows of the plain
# cover with its silver (B8B8C4) still above them, the untouched mirrored
# cover's stripe (FACC33) on its right and purple on its left; at the end
# both covers gone (the sky at the plain cover's corner, the red circle
# E8423D under the mirrored one), before the scene, done, fades out.
foreach(scene Drawing Scratch)
  set(reveal_shots_${scene} ${CMAKE_CURRENT_BINARY_DIR}/shots_${scene})
endforeach()
set(ds ${reveal_shots_Drawing})
set(ss ${reveal_shots_Scratch})
# The drawing scene ends by itself once both pictures are in (back to the
# title, the last map when none was shown); the sun's 3 coins bought the blue
# brush (4 left of the 7 earned), which is stored as unlocked.
string(REPLACE ";" "|" drawing_game_args "${WIMO_OFFLINE};${WIMO_FIXED}")
add_test(NAME wimo_game.DrawingPaintedIn
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${drawing_game_args}"
                 -DSCENE=Drawing -DFRAMES=360 -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_drawing
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/drawing_paint.txt
                 "-DSHOTS=35:${ds}/before.png|90:${ds}/during.png|270:${ds}/after.png"
                 "-DEXPECT=shows scene 'Title'"
                 "-DSTORED=Scene_id_drawing_Purchased_Tools=21|coins=4"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_painting_scene.cmake)
set_tests_properties(wimo_game.DrawingPaintedIn PROPERTIES FIXTURES_SETUP drawing_shots)
add_test(NAME wimo_game.ScratchRubbedClean
         COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --scene Scratch --frames 300
                 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_scratch
                 --input ${CMAKE_CURRENT_SOURCE_DIR}/input/scratch_rub.txt
                 --screenshot 100:${ss}/during.png --screenshot 200:${ss}/after.png)
set_tests_properties(wimo_game.ScratchRubbedClean PROPERTIES FIXTURES_SETUP scratch_shots)
set(reveal_probes
    "DrawingOutlineOnlyBefore|drawing|${ds}/before.png,682,354,262633,40"
    "DrawingNoPaintBefore|drawing|--differs,${ds}/before.png,762,354,3380E6,40"
    "DrawingPaintedStroke|drawing|${ds}/during.png,262,344,FDA624,40"
    "DrawingUnpaintedAboveTheStrokes|drawing|--differs,${ds}/during.png,262,494,FE921C,40"
    "DrawingSunInAtTheEnd|drawing|${ds}/after.png,262,404,FACC33,40"
    "DrawingHouseWallsInAtTheEnd|drawing|${ds}/after.png,762,354,3380E6,40"
    "DrawingHouseRoofInAtTheEnd|drawing|${ds}/after.png,762,444,E8423D,40"
    "ScratchMirroredStripeOnTheRight|scratch|${ss}/during.png,862,404,FACC33,40"
    "ScratchMirroredPurpleOnTheLeft|scratch|${ss}/during.png,652,404,9959CC,40"
    "ScratchHoleShowsTheStar|scratch|${ss}/during.png,282,384,FACC33,40"
    "ScratchCoverAboveTheHole|scratch|${ss}/during.png,282,544,B8B8C4,40"
    "ScratchPlainCoverGone|scratch|--differs,${ss}/after.png,142,544,B8B8C4,40"
    "ScratchMirroredCoverGone|scratch|${ss}/after.png,862,404,E8423D,40")
set(reveal_tests wimo_game.DrawingPaintedIn wimo_game.ScratchRubbedClean)
foreach(probe ${reveal_probes})
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 probe_name)
  list(GET parts 1 probe_fixture)
  list(GET parts 2 probe_args)
  string(REPLACE "," ";" probe_args "${probe_args}")
  add_test(NAME wimo_game.${probe_name} COMMAND wimo_png_probe ${probe_args})
  set_tests_properties(wimo_game.${probe_name} PROPERTIES FIXTURES_REQUIRED ${probe_fixture}_shots)
  list(APPEND reveal_tests wimo_game.${probe_name})
endforeach()
set_tests_properties(${reveal_tests} PROPERTIES LABELS integration)
# The map's circle (world (-1.0, -1.2)) and square (world (1.0, -1.2)) lead to the two scenes.
foreach(link Drawing Scratch)
  string(TOLOWER ${link} link_file)
  add_test(NAME wimo_game.TheMapLinksToThe${link}Scene
           COMMAND wimo_game ${WIMO_OFFLINE} ${WIMO_FIXED} --frames 660
                   --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_${link_file}_link
                   --input ${CMAKE_CURRENT_SOURCE_DIR}/input/map_${link_file}_link_tap.txt)
  set_tests_properties(wimo_game.TheMapLinksToThe${link}Scene PROPERTIES
                       PASS_REGULAR_EXPRESSION "shows scene '${link}'" LABELS integration)
endforeach()
