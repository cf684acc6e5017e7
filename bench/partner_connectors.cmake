wimo_bench(partner_connectors_bench SOURCES partner_connectors_bench.cpp
           DEPS kit_analytics standin_firebase_analytics standin_singular engine_sdk)
