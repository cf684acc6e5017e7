# Runs the demo's interface scene headless with a scripted tap and drag and
# checks the demo toy's log lines and the screenshot.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), INPUT, SHOT, DATA.
file(REMOVE "${SHOT}")
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
execute_process(
  COMMAND "${GAME}" ${game_args} --scene Interface --frames 30 --verbose --data "${DATA}" --input "${INPUT}"
          --screenshot "30:${SHOT}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
endif()
foreach(line "TapDragDemo: tapped Tapper \\(playing builderClick\\)"
             "TapDragDemo: dragged Tapper to \\(4\\.00, -0\\.70\\)"
             "in scene 'Interface'")
  if(NOT all MATCHES "${line}")
    message(FATAL_ERROR "missing '${line}' in:\n${all}")
  endif()
endforeach()
if(NOT EXISTS "${SHOT}")
  message(FATAL_ERROR "no screenshot at ${SHOT}")
endif()
