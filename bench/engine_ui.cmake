wimo_bench(engine_ui_bench SOURCES engine_ui_bench.cpp DEPS engine_ui)
