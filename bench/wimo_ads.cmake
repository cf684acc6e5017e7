wimo_bench(wimo_ads_bench SOURCES wimo_ads_bench.cpp allocation_counter.cpp DEPS kit_wimo_ads)
