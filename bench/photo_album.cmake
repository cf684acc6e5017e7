# Taking a photo of a busy scene and starting an album of 20 photos.
if(WIMO_BENCH)
  wimo_bench(photo_album_bench SOURCES photo_album_bench.cpp
             DEPS game_activities game_objects engine_ui engine_render engine_scene engine_core)
endif()
