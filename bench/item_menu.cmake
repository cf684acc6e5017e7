# The start of a decorate scene with a big menu and a dress-up tap.
if(WIMO_BENCH)
  wimo_bench(item_menu_bench SOURCES item_menu_bench.cpp
             DEPS game_template45 game_activities game_templates game_objects kit_saved_data engine_ui
                  engine_render engine_scene engine_core)
endif()
