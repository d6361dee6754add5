orvale_add_bench(bench_multi_flood MultiFloodBench.cpp orvale_app)
# The shipped data files and the terminal library, as the program has them.
add_dependencies(bench_multi_flood Tessary orvale_data)
