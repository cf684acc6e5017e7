# The composed image of a 1000 x 1000 pixel composition on a 1920 x 1080
# screen, and its alpha recovery against a plain loop.
wimo_bench(composed_image_bench SOURCES composed_image_bench.cpp
           DEPS game_templates game_objects engine_render engine_scene engine_physics kit_saved_data engine_render_hooks)
