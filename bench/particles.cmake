wimo_bench(particles_bench SOURCES particles_bench.cpp DEPS game_particles)
