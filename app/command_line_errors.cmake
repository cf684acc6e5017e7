# What a new user sees when the executable's input is wrong: a clear reason
# on standard error, without --verbose.
add_test(NAME wimo_game.RefusesAFolderAsInputScript
         COMMAND wimo_game ${WIMO_OFFLINE} --frames 2 --input ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/input
                 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_input_folder)
set_tests_properties(wimo_game.RefusesAFolderAsInputScript PROPERTIES
                     PASS_REGULAR_EXPRESSION "--input: .*/fixtures/input is a folder, not a script file")
add_test(NAME wimo_game.RefusesAnInputFrameWithoutAFrameAfterIt
         COMMAND wimo_game ${WIMO_OFFLINE} --frames 2
                 --input ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/input/frame_overflow.txt
                 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_input_overflow)
set_tests_properties(wimo_game.RefusesAnInputFrameWithoutAFrameAfterIt PROPERTIES
                     PASS_REGULAR_EXPRESSION "--input: line 2: tap needs a frame after it to release")
add_test(NAME wimo_game.SaysWhyTheFirstSceneCannotStart
         COMMAND wimo_game ${WIMO_OFFLINE} --frames 2
                 --assets ${PROJECT_SOURCE_DIR}/engine/tests/scene/fixtures/broken
                 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_broken_start)
set_tests_properties(wimo_game.SaysWhyTheFirstSceneCannotStart PROPERTIES
                     PASS_REGULAR_EXPRESSION "could not start the first scene of [^\n]*\n  scenes/WimoWORKS_Intro.json: object 'Logo': \"layer\" must be a whole number")
add_test(NAME wimo_game.SaysWhyThereIsNoBuildList
         COMMAND wimo_game ${WIMO_OFFLINE} --frames 2 --assets ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/input
                 --data ${CMAKE_CURRENT_BINARY_DIR}/test_data_no_build_list)
set_tests_properties(wimo_game.SaysWhyThereIsNoBuildList PROPERTIES
                     PASS_REGULAR_EXPRESSION "could not start the first scene of [^\n]*\n  .*/build.json: not found")
set_tests_properties(wimo_game.RefusesAFolderAsInputScript wimo_game.RefusesAnInputFrameWithoutAFrameAfterIt
                     wimo_game.SaysWhyTheFirstSceneCannotStart wimo_game.SaysWhyThereIsNoBuildList
                     PROPERTIES LABELS integration)
