# simdjson (libsimdjson-dev), when present, as the baseline of the JSON readers
# (scenes, configuration, saved data); this file sorts after theirs.
find_package(simdjson CONFIG QUIET)
if(WIMO_BENCH AND simdjson_FOUND)
  foreach(b kit_config_bench saved_data_bench engine_scene_bench)
    if(TARGET ${b})
      target_link_libraries(${b} PRIVATE simdjson::simdjson)
      target_compile_definitions(${b} PRIVATE WIMO_HAVE_SIMDJSON=1)
    endif()
  endforeach()
endif()
