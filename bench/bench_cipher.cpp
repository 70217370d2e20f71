/*
 * Times how fast the text cipher encrypts and decrypts a mixed Chinese and ASCII document of one
 * and ten million code units, using a silent cipher host. Each benchmark builds its input outside
 * the timed loop. The decrypt benchmark encrypts once first and then times only UnLockFile. Rates
 * are reported per plain-document unit and per unit of the input actually passed in.
 */
#include "cipher/silenthost.h"
#include "cipher/textcipher.h"

#include <benchmark/benchmark.h>

namespace {

const QString password = QStringLiteral("密码 password");

// A document of Chinese and ASCII lines with CR LF breaks, `units` code units long.
QString document(qsizetype units)
{
    const QString line =
        QStringLiteral("文件加密与解密的速度测试 The quick brown fox jumps over the lazy dog. 汉字编码\r\n");
    // For a line of L units, units / L + 1 copies always exceed units, so the truncate below cuts
    // the text to exactly units.
    QString text = line.repeated(units / line.size() + 1);
    text.truncate(units);
    return text;
}

void reportRate(benchmark::State &state, qsizetype documentUnits, qsizetype inputUnits)
{
    const double iterations = double(state.iterations());
    // kIsRate divides the total by the elapsed time, so this counter reads as units per second
    // over all iterations.
    state.counters["doc_units/s"] = benchmark::Counter(double(documentUnits) * iterations, benchmark::Counter::kIsRate);
    state.counters["input_units/s"] = benchmark::Counter(double(inputUnits) * iterations, benchmark::Counter::kIsRate);
}

void BM_LockFile(benchmark::State &state)
{
    const QString plain = document(state.range(0));
    zelvorin::SilentCipherHost host;
    for (auto _ : state)
        benchmark::DoNotOptimize(zelvorin::LockFile(plain, password, host));
    reportRate(state, plain.size(), plain.size());
}

void BM_UnLockFile(benchmark::State &state)
{
    const QString plain = document(state.range(0));
    zelvorin::SilentCipherHost host;
    const QString encrypted = zelvorin::LockFile(plain, password, host);
    for (auto _ : state)
        benchmark::DoNotOptimize(zelvorin::UnLockFile(encrypted, password, host));
    reportRate(state, plain.size(), encrypted.size());
}

BENCHMARK(BM_LockFile)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnLockFile)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
