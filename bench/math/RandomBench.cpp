#include "engine/core/Random.h"

#include <benchmark/benchmark.h>

// Random draws are made dozens of times per update tick; this keeps an eye on their cost.
static void BM_RandomGet(benchmark::State& state)
{
    Random random;
    random.Seed(12345);
    int32_t bound = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.Get(bound, false));
    }
}
BENCHMARK(BM_RandomGet)->Arg(2)->Arg(1000)->Arg(1 << 30);

static void BM_RandomGetSigned(benchmark::State& state)
{
    Random random;
    random.Seed(12345);
    for (auto _ : state) {
        benchmark::DoNotOptimize(random.Get(360, true));
    }
}
BENCHMARK(BM_RandomGetSigned);
