wimo_bench(play_object_bench SOURCES play_object_bench.cpp DEPS game_objects)
