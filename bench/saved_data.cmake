wimo_bench(saved_data_bench SOURCES saved_data_bench.cpp DEPS kit_saved_data)
