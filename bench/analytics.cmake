wimo_bench(analytics_bench SOURCES analytics_bench.cpp
           DEPS bench_allocation_counter kit_wimo_pulse engine_testing_net nlohmann_json::nlohmann_json)
