# Terminal view: append throughput and memory per line in the real libTessary.so.
orvale_add_bench(bench_termview TerminalBench.cpp orvale_cluster)
add_dependencies(bench_termview Tessary)
target_compile_definitions(bench_termview PRIVATE ORVALE_BENCH_BIN_DIR="${ORVALE_BIN_DIR}")
