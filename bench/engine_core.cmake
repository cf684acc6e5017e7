wimo_bench(engine_core_bench SOURCES engine_core_bench.cpp DEPS engine_core)
