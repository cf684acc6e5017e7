# The album scene over a data folder of its own: a first run takes three
# photos with the camera button (each saved under the album's folder); a
# second run shows them as cards and a tap on the middle card's delete button
# removes that card and its file, leaving the two others.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), PROBE, TAKE_INPUT,
# DELETE_INPUT, SHOTS, DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}" "${DATA}")
set(folder "${DATA}/all_photos/album")

function(run_game input frames)
  execute_process(
    COMMAND "${GAME}" ${game_args} --scene Album --frames ${frames} --data "${DATA}" --input "${input}"
            ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" MATCHES ", 0 errors")
    message(FATAL_ERROR "wimo_game failed (${rc}):\n${out}${err}")
  endif()
endfunction()

run_game("${TAKE_INPUT}" 620)
file(GLOB taken RELATIVE "${folder}" "${folder}/*.png")
list(LENGTH taken count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "three photos expected in ${folder}, found: ${taken}")
endif()
list(SORT taken)

run_game("${DELETE_INPUT}" 160 --screenshot "65:${SHOTS}/before.png" --screenshot "150:${SHOTS}/after.png")
# The middle card holds the second photo: that file alone goes.
list(REMOVE_AT taken 1)
file(GLOB left RELATIVE "${folder}" "${folder}/*.png")
list(SORT left)
if(NOT left STREQUAL taken)
  message(FATAL_ERROR "the first and last photos (${taken}) expected after the delete, found: ${left}")
endif()

# The hill (40A64C) of each card's picture: three cards before; after the
# delete the left card has slid into the gap and the silver mask shows
# where it was.
set(checks "${SHOTS}/before.png 160 290 40A64C 24"
           "${SHOTS}/before.png 450 290 40A64C 24"
           "${SHOTS}/before.png 880 290 40A64C 24"
           "--differs ${SHOTS}/after.png 160 290 40A64C 24"
           "${SHOTS}/after.png 450 290 40A64C 24"
           "${SHOTS}/after.png 880 290 40A64C 24")
foreach(c IN LISTS checks)
  string(REPLACE " " ";" c "${c}")
  execute_process(COMMAND "${PROBE}" ${c} RESULT_VARIABLE probe OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT probe EQUAL 0)
    message(FATAL_ERROR "${c}: ${said}")
  endif()
endforeach()
