# A painted frame of the colouring layer on a 1024 x 1024 picture against a
# copy of its pixels in and out.
wimo_bench(colouring_bench SOURCES colouring_bench.cpp
           DEPS game_activities game_objects engine_render engine_scene engine_physics)
