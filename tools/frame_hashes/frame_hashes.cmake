# Runs every scene of the demo's build list headless and compares hashes of
# the screen's pixels at fixed frames with the stored ones (frame_hashes.txt),
# so any change to what the game draws shows. After an intended change,
# regenerate the stored hashes with
#   cmake --build --preset ci --target update_frame_hashes
# and commit frame_hashes.txt with the change.
# Inputs: GAME, HASHER, ASSETS, WORK, STORED, UPDATE (ON rewrites STORED) and
# GAME_ARGS (more options for the game, separated by "|").

# What makes the runs repeatable, in one place: the default fixed frame time, no
# publisher server, and the executable's fixed start instant and seed.
set(run_args --local-backend http://127.0.0.1:9 --utc-start 2026-01-01T00:00:00Z --seed 625341585)
string(REPLACE "|" ";" extra "${GAME_ARGS}")
list(APPEND run_args ${extra})
set(frames 30 120 240)
list(GET frames -1 last_frame)

file(READ "${ASSETS}/build.json" build_list)
string(JSON count LENGTH "${build_list}" scenes)
math(EXPR last "${count} - 1")
file(REMOVE_RECURSE "${WORK}")
set(lines "")
foreach(i RANGE ${last})
  string(JSON scene GET "${build_list}" scenes ${i})
  set(scene_args "")
  if(i GREATER 0)
    set(scene_args --scene "${scene}")  # the first scene always loads first
  endif()
  set(shots "")
  set(files "")
  foreach(f IN LISTS frames)
    list(APPEND shots --screenshot "${f}:${WORK}/${scene}/${f}.png")
    list(APPEND files "${WORK}/${scene}/${f}.png")
  endforeach()
  execute_process(
    COMMAND "${GAME}" ${run_args} --assets "${ASSETS}" ${scene_args} --frames ${last_frame}
            --data "${WORK}/${scene}/data" ${shots}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # Errors a scene logs by design make the exit code 1; what counts here is
  # that it ran and drew every frame asked for.
  foreach(f IN LISTS files)
    if(NOT (rc EQUAL 0 OR rc EQUAL 1) OR NOT EXISTS "${f}")
      message(FATAL_ERROR "${scene}: wimo_game failed (${rc}), no ${f}:\n${out}${err}")
    endif()
  endforeach()
  execute_process(COMMAND "${HASHER}" ${files} RESULT_VARIABLE rc OUTPUT_VARIABLE hashes
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${scene}: ${err}")
  endif()
  string(REPLACE "\n" ";" hashes "${hashes}")
  foreach(h IN LISTS hashes)
    if(h MATCHES "^([0-9a-f]+) .*/([0-9]+)\\.png$")
      string(APPEND lines "${scene} ${CMAKE_MATCH_2} ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
endforeach()

set(header "# Hashes of the screen's pixels: scene, frame, hash. Regenerate with\n#   cmake --build --preset ci --target update_frame_hashes\n")
if(UPDATE)
  file(WRITE "${STORED}" "${header}${lines}")
  message(STATUS "wrote ${STORED}")
  return()
endif()
if(EXISTS "${STORED}")
  file(READ "${STORED}" stored)
else()
  set(stored "")
endif()
string(REGEX REPLACE "#[^\n]*\n" "" stored "${stored}")
if(NOT stored STREQUAL lines)
  message(FATAL_ERROR "the demo's frames differ from the stored hashes in ${STORED}.\n"
          "stored:\n${stored}\nnow:\n${lines}\nIf the change is intended, regenerate them with\n"
          "  cmake --build --preset ci --target update_frame_hashes\n"
          "(screenshots of this run are in ${WORK})")
endif()
message(STATUS "frame hashes match: ${count} scenes, frames ${frames}")
