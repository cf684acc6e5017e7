wimo_bench(animation_bench SOURCES animation_bench.cpp DEPS game_animation)
