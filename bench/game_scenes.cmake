# Each demo scene's steady frame, loaded through the executable's start-up.
if(WIMO_BENCH)
  wimo_bench(game_scenes_bench SOURCES game_scenes_bench.cpp DEPS wimo_game_lib)
  target_compile_definitions(game_scenes_bench PRIVATE
                             WIMO_BENCH_ASSETS="${CMAKE_BINARY_DIR}/assets/demo")
  add_dependencies(game_scenes_bench demo_art_assets demo_sounds)
endif()
