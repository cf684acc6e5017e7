# Runs the demo headless from the intro and checks that it walks from scene to
# scene behind fades: the scene changes in the log, in order, and screenshots
# of each scene and of the black screen between two of them.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), PROBE, SHOTS, DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}" "${DATA}")
# (frame, x, y, colour) at a dt of 0.1 s: the title's red toy, the map's blue
# square, the meadow's red circle, the beach's green triangle, the map again.
set(checks "40 812 284 E8423D title" "72 512 384 3380E6 map" "100 512 384 E8423D meadow"
           "130 512 384 4CBF59 beach" "154 512 384 3380E6 map_again")
# Frames around the fades from the title to the map and from the beach back.
set(black_frames 58 59 60 61 62 140 141 142 143 144)
set(shots "")
foreach(c IN LISTS checks)
  string(REPLACE " " ";" c "${c}")
  list(GET c 0 frame)
  list(GET c 4 name)
  list(APPEND shots --screenshot "${frame}:${SHOTS}/${name}.png")
endforeach()
foreach(f IN LISTS black_frames)
  list(APPEND shots --screenshot "${f}:${SHOTS}/fade_${f}.png")
endforeach()
execute_process(
  COMMAND "${GAME}" ${game_args} --dt 0.1 --frames 160 --data "${DATA}" ${shots}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
endif()
set(way "shows scene 'Title'.*shows scene 'Map'.*shows scene 'Meadow'.*shows scene 'Beach'.*shows scene 'Map'")
if(NOT all MATCHES "${way}")
  message(FATAL_ERROR "the demo did not walk Title, Map, Meadow, Beach, Map:\n${all}")
endif()
foreach(c IN LISTS checks)
  string(REPLACE " " ";" c "${c}")
  list(GET c 1 x)
  list(GET c 2 y)
  list(GET c 3 colour)
  list(GET c 4 name)
  execute_process(COMMAND "${PROBE}" "${SHOTS}/${name}.png" ${x} ${y} ${colour} 24 RESULT_VARIABLE probe)
  if(NOT probe EQUAL 0)
    message(FATAL_ERROR "${name}.png: pixel (${x}, ${y}) is not ${colour}\n${all}")
  endif()
endforeach()
foreach(group "58;59;60;61;62" "140;141;142;143;144")
  set(dark FALSE)
  foreach(f IN LISTS group)
    execute_process(COMMAND "${PROBE}" "${SHOTS}/fade_${f}.png" 512 384 000000 24 RESULT_VARIABLE probe)
    if(probe EQUAL 0)
      set(dark TRUE)
    endif()
  endforeach()
  if(NOT dark)
    message(FATAL_ERROR "no black screen between scenes at frames ${group}\n${all}")
  endif()
endforeach()
