orvale_add_bench(bench_spots SpotsBench.cpp orvale_spots Qt6::Widgets)
