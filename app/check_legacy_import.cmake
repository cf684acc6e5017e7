# The import of the earlier (Flash) version: the tools' fixture tree is
# written under DATA/legacy, a first run from the intro with --legacy-root
# imports it (the log shows the values read), and later runs on the same data
# folder import nothing and show the imported pictures: the composed image in
# "ColouringShown" and the photos in "Album".
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), TREE (the
# legacy_store tool), PROBE, SHOTS, DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}" "${DATA}")
execute_process(COMMAND "${TREE}" "${DATA}/legacy" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "legacy_store failed (${rc}): ${err}")
endif()
set(run ${game_args} --legacy-root "${DATA}/legacy" --data "${DATA}/data" --verbose)

execute_process(COMMAND "${GAME}" ${run} --frames 200
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the first run failed (${rc}):\n${all}")
endif()
# Both files, in order, with the values as they are read.
set(read "Data size: 219.*SO name: global.*SO type: 3.*coins\n[^\n]*\t100.*resource_12_offset_y\n[^\n]*\t40 \\(2\\).*friend_name\n[^\n]*\tReference to string: 9\n[^\n]*\tMia.*Data size: 189.*SO name: com.wimo.demo.*coins\n[^\n]*\t300.*Type not implemented yet: 10")
if(NOT all MATCHES "${read}")
  message(FATAL_ERROR "the first run did not log the values of both files:\n${all}")
endif()
foreach(f smart/smartObj_12.png all_photos/album/photo_1.png all_photos/album/photo_2.png)
  if(NOT EXISTS "${DATA}/data/${f}")
    message(FATAL_ERROR "the first run did not copy ${f}")
  endif()
endforeach()

# (scene, frame, x, y, colour, tolerance, name); x and y from the bottom
# left. One run per scene and frame.
set(checks ${SCENE_CHECKS})
foreach(c IN LISTS checks)
  string(REPLACE " " ";" c "${c}")
  list(GET c 0 scene)
  list(GET c 1 frame)
  list(GET c 2 x)
  list(GET c 3 y)
  list(GET c 4 colour)
  list(GET c 5 tolerance)
  list(GET c 6 name)
  set(shot "${SHOTS}/${scene}_${frame}.png")
  if(NOT EXISTS "${shot}")
    execute_process(COMMAND "${GAME}" ${run} --scene ${scene} --frames ${frame}
                            --screenshot "${frame}:${shot}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(all "${out}${err}")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the run of ${scene} failed (${rc}):\n${all}")
    endif()
    if(all MATCHES "Data size: ")
      message(FATAL_ERROR "a later run imported again:\n${all}")
    endif()
  endif()
  execute_process(COMMAND "${PROBE}" "${shot}" ${x} ${y} ${colour} ${tolerance}
                  RESULT_VARIABLE probe OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT probe EQUAL 0)
    message(FATAL_ERROR "${name}: ${said}")
  endif()
endforeach()
