wimo_bench(world_text_bench SOURCES world_text_bench.cpp DEPS engine_ui engine_render)
