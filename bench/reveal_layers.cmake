# Frames of the paint-to-reveal and scratch-off layers against a memcpy of
# one frame and a plain loop doing the reveal arithmetic.
wimo_bench(reveal_layers_bench SOURCES reveal_layers_bench.cpp
           DEPS game_activities game_objects engine_render engine_scene engine_physics)
