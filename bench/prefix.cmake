orvale_add_bench(bench_prefix PrefixBench.cpp orvale_prefix)
target_compile_definitions(bench_prefix PRIVATE ORVALE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
