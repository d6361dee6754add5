orvale_add_bench(bench_logbook LogBookBench.cpp orvale_app)
target_compile_definitions(bench_logbook PRIVATE ORVALE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
