# The pixel probes of a scripted walk: each check is "<frame> <x> <y> <colour>
# <tolerance> <name>" against the screenshot <shots>/<name>.png; a name that
# starts with "not_" must differ from the colour. `log` is added to a failure.
function(wimo_run_probe_checks probe shots log)
  foreach(c IN LISTS ARGN)
    string(REPLACE " " ";" c "${c}")
    list(GET c 1 x)
    list(GET c 2 y)
    list(GET c 3 colour)
    list(GET c 4 tolerance)
    list(GET c 5 name)
    set(differs "")
    if(name MATCHES "^not_")
      set(differs --differs)
    endif()
    execute_process(COMMAND "${probe}" ${differs} "${shots}/${name}.png" ${x} ${y} ${colour} ${tolerance}
                    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${name}.png: ${said}\n${log}")
    endif()
  endforeach()
endfunction()
