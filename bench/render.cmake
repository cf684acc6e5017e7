# The rasterizer and the PNG encoder against their baselines: memcpy, pixman's
# OVER composite and libpng (bench-only dependencies).
pkg_check_modules(LIBPNG IMPORTED_TARGET libpng)
if(TARGET PkgConfig::PIXMAN AND TARGET PkgConfig::LIBPNG)
  wimo_bench(render_bench SOURCES render_bench.cpp
             DEPS engine_render PkgConfig::PIXMAN PkgConfig::LIBPNG)
else()
  message(STATUS "render_bench skipped: pixman-1 or libpng not found")
endif()
