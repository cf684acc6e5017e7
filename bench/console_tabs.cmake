wimo_bench(console_tabs_bench SOURCES console_tabs_bench.cpp
  DEPS bench_allocation_counter kit_console_tabs kit_console kit_ads kit_foundation kit_file engine_ui engine_scene)
if(TARGET console_tabs_bench)
  target_compile_definitions(console_tabs_bench PRIVATE WIMO_DEMO_ASSETS="${PROJECT_SOURCE_DIR}/assets/demo")
endif()
