wimo_bench(kit_aes_bench SOURCES kit_aes_bench.cpp DEPS kit_tools standin_wimo_tools)
