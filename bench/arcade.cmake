wimo_bench(arcade_bench SOURCES arcade_bench.cpp
  DEPS game_arcade game_activities game_templates game_objects game_animation game_particles
       engine_physics engine_render kit_saved_data)
