wimo_bench(console_bench SOURCES console_bench.cpp DEPS bench_allocation_counter kit_console kit_foundation kit_file engine_ui engine_scene)
if(TARGET console_bench)
  target_compile_definitions(console_bench PRIVATE WIMO_DEMO_ASSETS="${PROJECT_SOURCE_DIR}/assets/demo")
endif()
