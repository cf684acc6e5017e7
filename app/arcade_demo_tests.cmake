# The runner, spawner and catch demo scenes, each played to its end by an
# input script (jumps, taps, a drag across the lanes); pixel probes show the
# figure in the air after a jump and copies crossing.
function(wimo_arcade_test name scene input frames min_coins shots)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/shots_${scene})
  string(REPLACE "@" "${dir}/" shots "${shots}")
  add_test(NAME wimo_game.${name}
           COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game>
                   "-DGAME_ARGS=${WIMO_OFFLINE}|--assets|${CMAKE_BINARY_DIR}/assets/demo|${WIMO_FIXED_ARGS}"
                   -DSCENE=${scene} -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/${input}
                   -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_${scene} -DFRAMES=${frames}
                   -DMIN_COINS=${min_coins} "-DSHOTS=${shots}"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/check_arcade.cmake)
  set_tests_properties(wimo_game.${name} PROPERTIES FIXTURES_SETUP ${scene}_shots LABELS integration)
endfunction()

function(wimo_arcade_probe name scene)
  add_test(NAME wimo_game.${name} COMMAND wimo_png_probe ${ARGN})
  set_tests_properties(wimo_game.${name} PROPERTIES FIXTURES_REQUIRED ${scene}_shots
                       LABELS integration)
endfunction()

string(REPLACE ";" "|" WIMO_FIXED_ARGS "${WIMO_FIXED}")
set(r ${CMAKE_CURRENT_BINARY_DIR}/shots_Runner)
wimo_arcade_test(RunnerPlaysToItsEnd Runner runner_jumps.txt 700 5 "75:@jump.png|200:@cross.png")
# The figure (blue) is in the air 15 frames after the jump, its floor place empty.
wimo_arcade_probe(RunnerFigureInTheAir Runner ${r}/jump.png 212 253 3380E6 40)
wimo_arcade_probe(RunnerFloorLeftAfterTheJump Runner --differs ${r}/jump.png 212 144 3380E6 40)
# A star copy crosses the screen.
wimo_arcade_probe(RunnerCopyCrossing Runner ${r}/jump.png 673 148 FACC33 40)

set(s ${CMAKE_CURRENT_BINARY_DIR}/shots_Spawner)
wimo_arcade_test(SpawnerPlaysToItsEnd Spawner spawner_taps.txt 700 1 "120:@cross.png")
set(c ${CMAKE_CURRENT_BINARY_DIR}/shots_Catch)
wimo_arcade_test(CatchPlaysToItsEnd Catch catch_drag.txt 700 1 "300:@drag.png")
# The dragged figure (blue) is up in the top lane.
wimo_arcade_probe(CatchFigureDragged Catch ${c}/drag.png 500 593 3380E6 40)
