# The map's branch end played with the test ad network (check_reward_scenes.cmake),
# then pixels of its screenshots (y from the bottom): card 1's yellow mark
# (FACC33) at (149, 471) appears once collected, over the card's blue
# (3380E6); the earnings count's first digit, a "2" over the sky at
# (348, 420) for 210, is a "4" (262633) once doubled to 420; a day later
# card 1 is marked and card 2 (279, 471) is not.
string(REPLACE ";" "|" reward_game_args "${WIMO_OFFLINE};--seed;625341585")
set(reward_shots ${CMAKE_CURRENT_BINARY_DIR}/shots_reward_scenes)
add_test(NAME wimo_game.RewardScenesPlayedWithTestAds
         COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:wimo_game> "-DGAME_ARGS=${reward_game_args}"
                 -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/reward_scenes_play.txt
                 -DSKIP_INPUT=${CMAKE_CURRENT_SOURCE_DIR}/input/reward_scenes_revisit.txt
                 -DSHOTS=${reward_shots} -DDATA=${CMAKE_CURRENT_BINARY_DIR}/test_data_reward_scenes
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/check_reward_scenes.cmake)
set_tests_properties(wimo_game.RewardScenesPlayedWithTestAds PROPERTIES FIXTURES_SETUP reward_shots)
set(reward_probes
    "CardUnmarkedBeforeCollecting|${reward_shots}/bonus_before.png,149,471,3380E6,40"
    "CardMarkedAfterCollecting|${reward_shots}/bonus_collected.png,149,471,FACC33,40"
    "EarnedCountShown|--differs,${reward_shots}/earned.png,348,420,262633,40"
    "DoubledCountShown|${reward_shots}/doubled.png,348,420,262633,40"
    "NextDayCardOneMarked|${reward_shots}/next_day.png,149,471,FACC33,40"
    "NextDayCardTwoOpen|${reward_shots}/next_day.png,279,471,3380E6,40")
set(reward_tests wimo_game.RewardScenesPlayedWithTestAds)
foreach(probe ${reward_probes})
  string(REPLACE "|" ";" parts "${probe}")
  list(GET parts 0 probe_name)
  list(GET parts 1 probe_args)
  string(REPLACE "," ";" probe_args "${probe_args}")
  add_test(NAME wimo_game.RewardScenes${probe_name} COMMAND wimo_png_probe ${probe_args})
  set_tests_properties(wimo_game.RewardScenes${probe_name} PROPERTIES FIXTURES_REQUIRED reward_shots)
  list(APPEND reward_tests wimo_game.RewardScenes${probe_name})
endforeach()
# A daily bonus without its collect button and an earnings screen without its star fail validation.
add_test(NAME wimo_game.ValidateReportsRewardScenesMissingTheirObjects
         COMMAND wimo_game --validate --assets ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/reward_scenes_missing_objects)
set_tests_properties(wimo_game.ValidateReportsRewardScenesMissingTheirObjects PROPERTIES
                     PASS_REGULAR_EXPRESSION "DailyBonus.json: daily bonus needs an object named \"btn_collect\".*Earnings.json: earnings screen needs an object named \"starAward\"")
list(APPEND reward_tests wimo_game.ValidateReportsRewardScenesMissingTheirObjects)
set_tests_properties(${reward_tests} PROPERTIES LABELS integration)
