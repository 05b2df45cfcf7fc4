// The list routines on 5,000, 20,000 and 80,000 items, each beside the plainest code
// doing the same work on a vector of numbers (std::sort, std::shuffle, a draw of
// positions, a set of keys to drop). A routine that grows as n log n takes about
// 4.4 times as long for four times the items; a quadratic one 16 times.
#include "common/KeyedList.h"
#include "common/modLists.h"
#include "common/modRandom.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

// Times four modLists routines and, beside each, a plain vector version of the same work. keyedOf
// and vectorOf fill their containers by one formula, so both halves of a pair start from the same
// numbers in the same order of adding. Each benchmark builds its source before the timed loop and
// reports its size through SetComplexityN, which the Complexity call in sizes needs to fit a
// growth curve.
KeyedList keyedOf(int n)
{
    KeyedList l;
    for (int i = 0; i < n; ++i) {
        // For n = 5000 the values begin 0, 2919, 838, since 15838 % 5000 is 838. They stay
        // distinct while n is not a multiple of 7919. The 64-bit product matters past about
        // 271,000 items, where 32 bits would overflow.
        const int v = int((int64_t(i) * 7919) % n);   // distinct (7919 is prime), out of order
        l.Add(v, QString::number(v));
    }
    return l;
}

std::vector<int32_t> vectorOf(int n)
{
    std::vector<int32_t> v;
    v.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        v.push_back(int32_t((int64_t(i) * 7919) % n));
    return v;
}

void SortList(benchmark::State& state)
{
    const KeyedList source = keyedOf(int(state.range(0)));
    for (auto _ : state) {
        // SortList changes its argument, so each pass needs a fresh copy; without it, later passes
        // would time a list already sorted. The copying is kept off the clock.
        state.PauseTiming();
        KeyedList l = source;
        state.ResumeTiming();
        modLists::SortList(l);
        benchmark::DoNotOptimize(l.Count());
    }
    state.SetComplexityN(state.range(0));
}

void PlainSort(benchmark::State& state)
{
    const std::vector<int32_t> source = vectorOf(int(state.range(0)));
    for (auto _ : state) {
        // This copy is timed, adding linear work to the sort.
        std::vector<int32_t> v = source;
        std::sort(v.begin(), v.end());
        benchmark::DoNotOptimize(v.data());
    }
    state.SetComplexityN(state.range(0));
}

void ShuffleList(benchmark::State& state)
{
    KeyedList l = keyedOf(int(state.range(0)));
    for (auto _ : state) {
        // The shuffled list is the input of the next pass, so no copy is needed.
        modLists::ShuffleList(l);
        benchmark::DoNotOptimize(l.Count());
    }
    state.SetComplexityN(state.range(0));
}

void PlainShuffle(benchmark::State& state)
{
    std::vector<int32_t> v = vectorOf(int(state.range(0)));
    // The fixed seed repeats the same sequence of shuffles each time the function is entered.
    std::mt19937 rng(1);
    for (auto _ : state) {
        std::shuffle(v.begin(), v.end(), rng);
        benchmark::DoNotOptimize(v.data());
    }
    state.SetComplexityN(state.range(0));
}

// A quarter of the items kept.
void RandomSubset(benchmark::State& state)
{
    const KeyedList l = keyedOf(int(state.range(0)));
    for (auto _ : state) {
        KeyedList subset = modLists::RandomSubset(l, l.Count() / 4);
        benchmark::DoNotOptimize(subset.Count());
    }
    state.SetComplexityN(state.range(0));
}

void PlainSubset(benchmark::State& state)
{
    const std::vector<int32_t> v = vectorOf(int(state.range(0)));
    std::mt19937 rng(1);
    for (auto _ : state) {
        std::vector<int32_t> subset;
        subset.reserve(v.size() / 4);
        // std::sample walks v without changing it, and with these iterators the drawn numbers keep
        // their order.
        std::sample(v.begin(), v.end(), std::back_inserter(subset), v.size() / 4, rng);
        benchmark::DoNotOptimize(subset.data());
    }
    state.SetComplexityN(state.range(0));
}

// Every other item removed.
void RemoveListItems(benchmark::State& state)
{
    const KeyedList source = keyedOf(int(state.range(0)));
    KeyedList drop;
    // Item and KeyAt count from 1, so positions 1, 3, 5 and so on are dropped: 2,500 of 5,000
    // items.
    for (int i = 1; i <= source.Count(); i += 2)
        drop.Add(source.Item(i), source.KeyAt(i));
    for (auto _ : state) {
        state.PauseTiming();
        KeyedList l = source;
        state.ResumeTiming();
        modLists::RemoveListItems(l, drop);
        benchmark::DoNotOptimize(l.Count());
    }
    state.SetComplexityN(state.range(0));
}

void PlainRemove(benchmark::State& state)
{
    const std::vector<int32_t> source = vectorOf(int(state.range(0)));
    std::unordered_set<int32_t> drop;
    // Indexes 0, 2, 4 here are positions 1, 3, 5 of the keyed list, so both benchmarks drop the
    // same numbers.
    for (size_t i = 0; i < source.size(); i += 2)
        drop.insert(source[i]);
    for (auto _ : state) {
        std::vector<int32_t> v = source;
        // remove_if moves the kept numbers forward in one pass and erase cuts off the tail, so the
        // work stays linear on average.
        v.erase(std::remove_if(v.begin(), v.end(), [&](int32_t x) { return drop.count(x) != 0; }), v.end());
        benchmark::DoNotOptimize(v.data());
    }
    state.SetComplexityN(state.range(0));
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(5000)->Arg(20000)->Arg(80000)->Unit(benchmark::kMillisecond)->Complexity();
}

BENCHMARK(SortList)->Apply(sizes);
BENCHMARK(PlainSort)->Apply(sizes);
BENCHMARK(ShuffleList)->Apply(sizes);
BENCHMARK(PlainShuffle)->Apply(sizes);
BENCHMARK(RandomSubset)->Apply(sizes);
BENCHMARK(PlainSubset)->Apply(sizes);
BENCHMARK(RemoveListItems)->Apply(sizes);
BENCHMARK(PlainRemove)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    modRandom::VTSRandomize();
    // Initialize reads the library's flags from the command line, so it has to come before the
    // run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
