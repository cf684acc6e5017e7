wimo_bench(analytics_frame_bench SOURCES analytics_frame_bench.cpp
           DEPS bench_allocation_counter kit_wimo_pulse kit_saved_data engine_core)
