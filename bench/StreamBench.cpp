// ProcessText throughput: one call with a whole replayed log, and the same text in the
// 1024-byte pieces that the socket delivers. Both must grow linearly with the input.
#include <benchmark/benchmark.h>

#include <string>

#include "SpotText.h"
#include "cluster/StreamProcessor.h"

namespace {

// Answers every prompt with Go so processing never stops at a prompt, and counts the bytes passed
// to the terminal so that output is consumed.
struct CountingSink : StreamSink, PromptHandler {
    std::size_t bytes = 0;
    Answer HandlePrompts(std::string&) override { return Answer::Go; }
    void AppendToTerminal(std::string_view text) override { bytes += text.size(); }
};

void BM_ProcessTextOneCall(benchmark::State& state) {
    const std::string text = SpotLines(static_cast<std::size_t>(state.range(0)), 7000.0, 20000);
    for (auto _ : state) {
        CountingSink sink;
        StreamProcessor p(sink);
        // The whole log goes through one call, so any cost that grows with the size of a single
        // piece shows up here.
        p.ProcessText(text, true);
        benchmark::DoNotOptimize(p.Spots().size());
    }
    // One item per spot line generated, so items per second reads as spot lines per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_ProcessTextPieces(benchmark::State& state) {
    const std::string text = SpotLines(static_cast<std::size_t>(state.range(0)), 7000.0, 20000);
    for (auto _ : state) {
        CountingSink sink;
        StreamProcessor p(sink);
        // Only this benchmark installs the prompt handler, matching how the socket path feeds the
        // processor.
        p.SetPromptHandler(&sink);
        // The final piece is shorter when the text length is not a multiple of 1024, because
        // substr stops at the end of the text.
        for (std::size_t at = 0; at < text.size(); at += 1024)
            p.ProcessText(std::string_view(text).substr(at, 1024));
        benchmark::DoNotOptimize(p.Spots().size());
    }
    // No byte counter is reported here, so only lines per second can be compared with the one-call
    // benchmark.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_ProcessTextOneCall)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProcessTextPieces)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
