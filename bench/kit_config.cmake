wimo_bench(kit_config_bench SOURCES kit_config_bench.cpp DEPS kit_config kit_executor)
if(TARGET kit_config_bench)
  target_compile_definitions(kit_config_bench PRIVATE WIMO_DEMO_ASSETS="${PROJECT_SOURCE_DIR}/assets/demo")
endif()
