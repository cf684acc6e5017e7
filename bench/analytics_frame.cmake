wimo_bench(analytics_frame_bench SOURCES analytics_frame_bench.cpp allocation_counter.cpp
           DEPS kit_wimo_pulse kit_saved_data engine_core)
