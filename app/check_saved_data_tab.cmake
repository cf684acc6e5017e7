# Runs the Saved Data tab script on the title (create, load and delete a
# local snapshot) and checks that the load reset the saved data and that the
# snapshot folder was made and is empty again.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), INPUT, DATA, SHOTS.
file(REMOVE_RECURSE "${DATA}" "${SHOTS}")
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
execute_process(
  COMMAND "${GAME}" ${game_args} --scene Title --frames 95 --verbose --data "${DATA}" --input "${INPUT}"
          --screenshot "66:${SHOTS}/row.png" --screenshot "92:${SHOTS}/deleted.png"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
endif()
if(NOT all MATCHES "Data cleared from saved_data.json")
  message(FATAL_ERROR "the snapshot was not loaded:\n${all}")
endif()
if(all MATCHES "GameSnapshotController")
  message(FATAL_ERROR "the snapshot controller reported a problem:\n${all}")
endif()
if(NOT IS_DIRECTORY "${DATA}/game_snapshots")
  message(FATAL_ERROR "no snapshot was created")
endif()
file(GLOB left "${DATA}/game_snapshots/*")
if(left)
  message(FATAL_ERROR "snapshots left after the deletion: ${left}")
endif()
