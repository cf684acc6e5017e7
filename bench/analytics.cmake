wimo_bench(analytics_bench SOURCES analytics_bench.cpp allocation_counter.cpp
           DEPS kit_wimo_pulse engine_testing_net nlohmann_json::nlohmann_json)
