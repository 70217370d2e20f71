// Speed of the seven conversions at one and ten million code units; the
// per-unit figures of the two sizes should match if the work is linear.
#include "convert/forward.h"
#include "convert/reverse.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <map>

namespace {

using namespace zelvorin;

// Every ConvertHost hook does nothing, so the converters' progress and error reporting cost only
// the virtual calls and nothing is shown.
class SilentHost : public ConvertHost {
public:
    void setShown(bool) override {}
    void setMaximum(int) override {}
    void setValue(int) override {}
    void showError(const QString &, const QString &) override {}
    void focusAndSelect(CodeBox, int, int) override {}
};

// About half printable ASCII and half common Chinese characters, in a fixed
// pseudo-random order, and the code strings the forward converters make of it.
struct Inputs {
    QString text;
    // Txt2CodeH's output for text with its third argument 0 (hexWhole) and 1 (hexSplit). These
    // strings are the inputs of the two NumH2Asc benchmarks.
    QString hexWhole;
    QString hexSplit;
    QString decimal;
    QString unicode;
};

// Builds the inputs for a size once and caches them by size in a function-local map, so every
// benchmark at that size shares one set and none of the preparation is timed. The returned
// reference stays valid because inserting into a std::map never moves its existing elements.
const Inputs &inputs(qsizetype size)
{
    static std::map<qsizetype, Inputs> cache;
    auto it = cache.find(size);
    if (it != cache.end())
        return it->second;
    Inputs in;
    in.text.resize(size);
    // A linear congruential generator with a fixed seed, so every run gets the same text. The
    // shift drops the 8 low bits.
    std::uint32_t state = 12345;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        const std::uint32_t r = state >> 8;
        // The low bit of r chooses Chinese or ASCII, and the remaining bits choose the character:
        // one of the 20,902 code points from 0x4E00 to 0x9FA5, or one of the 95 from 0x20 to 0x7E.
        in.text[i] = (r & 1) ? QChar(char16_t(0x4E00 + (r >> 1) % (0x9FA5 - 0x4E00 + 1)))
                             : QChar(char16_t(0x20 + (r >> 1) % 95));
    }
    SilentHost host;
    // These use the separators that the reverse benchmarks below pass: "%" for hex and "," for
    // decimal and Unicode.
    in.hexWhole = Txt2CodeH(in.text, QStringLiteral("%"), 0, host);
    in.hexSplit = Txt2CodeH(in.text, QStringLiteral("%"), 1, host);
    in.decimal = Txt2CodeD(in.text, QStringLiteral(","), host);
    in.unicode = Asc2Uni(in.text, QStringLiteral(","), host);
    return cache.emplace(size, std::move(in)).first->second;
}

// Each iteration converts the same input. Items processed are counted in input code units, so the
// reported rate is input units per second for every conversion, whatever its input kind.
template <class Run> void measure(benchmark::State &state, const QString &input, Run run)
{
    SilentHost host;
    for (auto _ : state) {
        QString result = run(input, host);
        // Passing the result's data to DoNotOptimize keeps the conversion from being dropped. The
        // result is freed at the end of each iteration, so its allocation and release are timed
        // too.
        benchmark::DoNotOptimize(result.constData());
    }
    state.SetItemsProcessed(state.iterations() * input.size());
    state.counters["input_units"] = double(input.size());
}

void BM_Txt2CodeH_Whole(benchmark::State &state)
{
    measure(state, inputs(state.range(0)).text,
            [](const QString &s, SilentHost &h) { return Txt2CodeH(s, QStringLiteral("%"), 0, h); });
}

void BM_Txt2CodeH_Split(benchmark::State &state)
{
    measure(state, inputs(state.range(0)).text,
            [](const QString &s, SilentHost &h) { return Txt2CodeH(s, QStringLiteral("%"), 1, h); });
}

void BM_Txt2CodeD(benchmark::State &state)
{
    measure(state, inputs(state.range(0)).text,
            [](const QString &s, SilentHost &h) { return Txt2CodeD(s, QStringLiteral(","), h); });
}

void BM_Asc2Uni(benchmark::State &state)
{
    measure(state, inputs(state.range(0)).text,
            [](const QString &s, SilentHost &h) { return Asc2Uni(s, QStringLiteral(","), h); });
}

// The separator/space toggle works on a code string.
void BM_Convert(benchmark::State &state)
{
    // The split hex string is cut to the benchmark's size, so this input has as many units as the
    // text the other forward benchmarks convert.
    const QString codes = inputs(state.range(0)).hexSplit.left(state.range(0));
    measure(state, codes,
            [](const QString &s, SilentHost &h) { return Convert(s, QStringLiteral(" "), QStringLiteral("%"), h); });
}

void BM_NumH2Asc_Whole(benchmark::State &state)
{
    measure(state, inputs(state.range(0)).hexWhole,
            [](const QString &s, SilentHost &h) { return NumH2Asc(s, QStringLiteral("%"), h); });
}

void BM_NumH2Asc_Split(benchmark::State &state)
{
    measure(state, inputs(state.range(0)).hexSplit,
            [](const QString &s, SilentHost &h) { return NumH2Asc(s, QStringLiteral("%"), h); });
}

void BM_NumD2Asc(benchmark::State &state)
{
    measure(state, inputs(state.range(0)).decimal,
            [](const QString &s, SilentHost &h) { return NumD2Asc(s, QStringLiteral(","), h); });
}

void BM_Uni2Asc(benchmark::State &state)
{
    measure(state, inputs(state.range(0)).unicode,
            [](const QString &s, SilentHost &h) { return Uni2Asc(s, QStringLiteral(","), h); });
}

} // namespace

// Appended to each registration below, this runs each benchmark at one and ten million and reports
// times in milliseconds.
#define ZELVORIN_SIZES ->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Txt2CodeH_Whole) ZELVORIN_SIZES;
BENCHMARK(BM_Txt2CodeH_Split) ZELVORIN_SIZES;
BENCHMARK(BM_Txt2CodeD) ZELVORIN_SIZES;
BENCHMARK(BM_Asc2Uni) ZELVORIN_SIZES;
BENCHMARK(BM_Convert) ZELVORIN_SIZES;
BENCHMARK(BM_NumH2Asc_Whole) ZELVORIN_SIZES;
BENCHMARK(BM_NumH2Asc_Split) ZELVORIN_SIZES;
BENCHMARK(BM_NumD2Asc) ZELVORIN_SIZES;
BENCHMARK(BM_Uni2Asc) ZELVORIN_SIZES;

BENCHMARK_MAIN();
