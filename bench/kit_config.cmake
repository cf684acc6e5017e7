wimo_bench(kit_config_bench SOURCES kit_config_bench.cpp DEPS kit_config kit_executor)
