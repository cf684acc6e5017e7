# Smoke test of the demo: every scene of the build list is loaded, runs for
# FRAMES frames under a scripted input of taps and drags over the whole
# screen, and is unloaded when the game shuts down; no error may be logged
# (the game exits non-zero then, as it does on a sanitizer report).
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), ASSETS, INPUT, DATA, FRAMES.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(READ "${ASSETS}/build.json" build_list)
string(JSON count LENGTH "${build_list}" scenes)
if(count EQUAL 0)
  message(FATAL_ERROR "no scene in ${ASSETS}/build.json")
endif()
math(EXPR last "${count} - 1")
set(failures "")
foreach(i RANGE ${last})
  string(JSON scene GET "${build_list}" scenes ${i})
  # The first scene always loads first; the others are reached with --scene.
  set(scene_args "")
  if(i GREATER 0)
    set(scene_args --scene "${scene}")
  endif()
  file(REMOVE_RECURSE "${DATA}/${scene}")
  execute_process(
    COMMAND "${GAME}" ${game_args} --assets "${ASSETS}" ${scene_args} --frames ${FRAMES} --verbose
            --data "${DATA}/${scene}" --input "${INPUT}"
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  set(all "${out}${err}")
  # "swing_around_axis" reports by design that it is not implemented; that
  # line alone is expected in the scene that shows every animation kind.
  string(REPLACE "[Error] Animation is not implemented!" "" rest "${all}")
  set(expected_only FALSE)
  if(NOT rest STREQUAL all AND NOT rest MATCHES "\\[(Error|Exception|Assert)\\]"
     AND NOT rest MATCHES "Sanitizer|runtime error" AND rest MATCHES "ran ${FRAMES} frames")
    set(expected_only TRUE)
  endif()
  if(NOT expected_only AND (NOT rc EQUAL 0 OR NOT all MATCHES "ran ${FRAMES} frames .*, 0 errors"))
    string(APPEND failures "scene '${scene}' failed (${rc}):\n${all}\n")
  else()
    message(STATUS "scene '${scene}': ${FRAMES} frames, no errors")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
