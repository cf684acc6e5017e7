# Plays the map's branch end with the test ad network: the daily bonus, the
# movie theater and the earnings screen, back to the map (three runs on one
# data folder). The first run collects card 1 (10 coins), watches a video
# (200) and doubles the branch's 210; the balance of 420 and the streak are
# stored. A second run on the same day skips the daily bonus; a run a day
# later shows card 2 with card 1 marked.
# Inputs: GAME, GAME_ARGS (more options, separated by "|"), INPUT, SKIP_INPUT, SHOTS, DATA.
string(REPLACE "|" ";" game_args "${GAME_ARGS}")
file(REMOVE_RECURSE "${SHOTS}" "${DATA}")

function(play day frames input)
  execute_process(
    COMMAND "${GAME}" ${game_args} --utc-start "${day}" --test-ads --frames ${frames}
            --data "${DATA}" --input "${input}" ${ARGN}
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  set(all "${out}${err}")
  if(NOT rc EQUAL 0 OR NOT all MATCHES "ran ${frames} frames .*, 0 errors")
    message(FATAL_ERROR "wimo_game failed (${rc}):\n${all}")
  endif()
  set(all "${all}" PARENT_SCOPE)
endfunction()

function(expect_stored)
  file(READ "${DATA}/engine_data/stored_settings.json" stored)
  foreach(pair ${ARGN})
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 key)
    list(GET pair 1 want)
    string(JSON got ERROR_VARIABLE missing GET "${stored}" "${key}" s)
    if(missing OR NOT got STREQUAL want)
      message(FATAL_ERROR "stored '${key}' is '${got}', expected '${want}' ${missing}")
    endif()
  endforeach()
endfunction()

play(2026-01-01T00:00:00Z 1720 "${INPUT}" --screenshot "670:${SHOTS}/bonus_before.png"
     --screenshot "705:${SHOTS}/bonus_collected.png" --screenshot "1320:${SHOTS}/earned.png"
     --screenshot "1560:${SHOTS}/doubled.png")
set(way "shows scene 'Map'.*shows scene 'DailyBonus'.*shows scene 'MovieTheater'.*shows scene 'Earnings'.*shows scene 'Map'")
if(NOT all MATCHES "${way}")
  message(FATAL_ERROR "the branch end did not play Map, DailyBonus, MovieTheater, Earnings, Map:\n${all}")
endif()
# 2026-01-01 is day 20454 since 1970.
expect_stored("coins=420" "DaysInARow=1" "NextDay=20455")

play(2026-01-01T08:00:00Z 860 "${SKIP_INPUT}")
if(NOT all MATCHES "shows scene 'DailyBonus'\nwimo_game: frame [0-9]+ shows scene 'MovieTheater'")
  message(FATAL_ERROR "the daily bonus was not skipped on the day of its collection:\n${all}")
endif()
expect_stored("coins=420" "DaysInARow=1" "NextDay=20455")

play(2026-01-02T00:00:00Z 720 "${SKIP_INPUT}" --screenshot "670:${SHOTS}/next_day.png")
if(NOT all MATCHES "shows scene 'DailyBonus'" OR all MATCHES "shows scene 'MovieTheater'")
  message(FATAL_ERROR "the daily bonus did not stay on the next day:\n${all}")
endif()
expect_stored("coins=420" "DaysInARow=1" "NextDay=20455")
