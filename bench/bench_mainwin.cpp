// The main window's boxes on texts of ten thousand to ten million characters,
// offscreen: setting the character box, "↓↓" until the three code boxes hold
// their results (against the three converters alone), a keystroke, a caret
// move, a repaint and a screen reader's questions in the box holding the
// longest result, the memory the whole round takes, and the memory that rounds
// of select-all-and-paste leave in the character box's undo history. Run as
// build/bench/bench_mainwin; each size's BM_PeakMemory and
// BM_RepeatedPasteMemory is clean only in a process of its own
// (--benchmark_filter=BM_PeakMemory/N/).
#include "bench/residentmemory.h"
#include "convert/forward.h"
#include "mainwin/frmVantrel.h"
#include "mainwin/textbox.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <climits>
#include <type_traits>

using namespace zelvorin;

namespace {

class NoProgress : public ProgressBar {
public:
    void setShown(bool) override {}
    void setMaximum(int) override {}
    void setValue(int) override {}
};

// Chinese and Latin characters, digits and punctuation, as a user pastes them.
QString characters(int size)
{
    const QString sample = QStringLiteral("汉字编码转换 Zelvorin 2.3，把字符转为16进制、10进制和Unicode码! ");
    QString text;
    text.reserve(size + sample.size());
    while (text.size() < size)
        text += sample;
    text.truncate(size);
    return text;
}

// Made in main, after the application and before the benchmarks run.
frmVantrel *mainWindow = nullptr;

frmVantrel &window()
{
    return *mainWindow;
}

void clearWindow()
{
    window().CmdClear->click();
    QCoreApplication::processEvents();
}

// The window with N characters converted, and the code box holding the longest result.
TextBox &converted(int size)
{
    frmVantrel &w = window();
    if (w.TxtAsc->text().size() != size) {
        clearWindow();
        w.TxtAsc->setText(characters(size));
        w.CmdTxt2Code->click();
    }
    TextBox *longest = w.TxtNumH;
    for (TextBox *box : {w.TxtNumD, w.TxtUni})
        if (box->text().size() > longest->text().size())
            longest = box;
    return *longest;
}

void key(TextBox &box, Qt::Key key, const QString &text = QString())
{
    QTest::sendKeyEvent(QTest::Press, &box, key, text, Qt::NoModifier);
}

void BM_SetText(benchmark::State &state)
{
    clearWindow();
    const QString texts[] = {characters(int(state.range(0))), characters(int(state.range(0)) + 1).mid(1)};
    int n = 0;
    for (auto _ : state) {
        window().TxtAsc->setText(texts[n++ % 2]);
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ConvertersAlone(benchmark::State &state)
{
    const QString text = characters(int(state.range(0)));
    NoProgress bar;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Txt2CodeH(text, QStringLiteral("%"), 0, bar));
        benchmark::DoNotOptimize(Txt2CodeD(text, QStringLiteral(","), bar));
        benchmark::DoNotOptimize(Asc2Uni(text, QStringLiteral(","), bar));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// "↓↓" clicked until the code boxes hold their results and the window is painted.
void BM_ForwardCommand(benchmark::State &state)
{
    clearWindow();
    window().TxtAsc->setText(characters(int(state.range(0))));
    for (auto _ : state) {
        window().CmdTxt2Code->click();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A digit typed at the end of the longest code string, and the box repainted.
void BM_KeystrokeAtEnd(benchmark::State &state)
{
    TextBox &box = converted(int(state.range(0)));
    key(box, Qt::Key_End);
    for (auto _ : state) {
        key(box, Qt::Key_unknown, QStringLiteral("1"));
        box.repaint();
    }
    state.counters["box_units"] = double(box.text().size());
}

// A digit typed in the middle of the longest code string: one move of the text after it.
void BM_KeystrokeInTheMiddle(benchmark::State &state)
{
    TextBox &box = converted(int(state.range(0)));
    box.setCursorPosition(int(box.text().size() / 2));
    for (auto _ : state) {
        key(box, Qt::Key_unknown, QStringLiteral("1"));
        box.repaint();
    }
}

// The caret from one end of the longest code string to the other, Home and
// End in turn, the view scrolling along, repainted.
void BM_CaretHomeEnd(benchmark::State &state)
{
    TextBox &box = converted(int(state.range(0)));
    int n = 0;
    for (auto _ : state) {
        key(box, n++ % 2 ? Qt::Key_End : Qt::Key_Home);
        box.repaint();
    }
}

// The caret one character left at a time from the end, scrolling whenever it
// passes the view's left edge, repainted.
void BM_CaretLeft(benchmark::State &state)
{
    TextBox &box = converted(int(state.range(0)));
    key(box, Qt::Key_End);
    for (auto _ : state) {
        key(box, Qt::Key_Left);
        box.repaint();
    }
}

void BM_Repaint(benchmark::State &state)
{
    TextBox &box = converted(int(state.range(0)));
    key(box, Qt::Key_End);
    for (auto _ : state)
        box.repaint();
}

// A box holding a Hebrew line with digits of 65,535 or 65,536 units, the
// longest the box lays out whole in its own direction: a keystroke after End
// (typing a letter and Backspace in turn), and a caret move, each repainted.
void BM_RightToLeftKeystroke(benchmark::State &state)
{
    const QString sample = QStringLiteral("שלום עולם 123 ");
    QString text;
    while (text.size() < 65535)
        text += sample;
    text.truncate(65535);
    TextBox box;
    box.resize(400, 25);
    box.show();
    box.setText(text);
    int n = 0;
    for (auto _ : state) {
        const int step = n++;
        if (state.range(0) == 0)
            key(box, step % 2 ? Qt::Key_Backspace : Qt::Key_unknown, step % 2 ? QString() : QStringLiteral("א"));
        else
            key(box, step % 200 < 100 ? Qt::Key_Left : Qt::Key_Right);
        box.repaint();
    }
    state.counters["box_units"] = double(box.text().size());
}

// An unbreakable cluster of about `units` code units: a chain of emoji
// joined by zero-width joiners (kind 0), or a letter with a run of
// combining marks (kind 1).
QString cluster(int kind, int units)
{
    QString text = kind == 0 ? QStringLiteral("\U0001F468") : QStringLiteral("e");
    text.reserve(units + 3);
    while (text.size() < units)
        text += kind == 0 ? QStringLiteral("\u200D\U0001F468") : QString(QChar(text.size() % 2 ? 0x0301 : 0x0323));
    return text;
}

// A box, or the platform's line edit, holding a cluster (range 0: its kind,
// range 1: its units) between two stretches of Chinese and Latin text
// (range 2: their units each): a keystroke just after the cluster, a letter
// and Backspace in turn (range 3: 0), or Left and Right across the cluster
// (range 3: 1), repainted.
template <typename Box> void keyBesideCluster(benchmark::State &state)
{
    const QString around = characters(int(state.range(2)));
    const QString clustered = cluster(int(state.range(0)), int(state.range(1)));
    Box box;
    box.resize(400, 25);
    if constexpr (std::is_same_v<Box, QLineEdit>)
        box.setMaxLength(INT_MAX);
    box.show();
    box.setText(around + clustered + around);
    box.setCursorPosition(int(around.size() + clustered.size()));
    box.repaint();
    int n = 0;
    for (auto _ : state) {
        const bool first = n++ % 2 == 0;
        if (state.range(3) == 1)
            QTest::sendKeyEvent(QTest::Press, &box, first ? Qt::Key_Left : Qt::Key_Right, QString(), Qt::NoModifier);
        else
            QTest::sendKeyEvent(QTest::Press, &box, first ? Qt::Key_unknown : Qt::Key_Backspace,
                                first ? QStringLiteral("x") : QString(), Qt::NoModifier);
        box.repaint();
    }
    state.counters["box_units"] = double(box.text().size());
}

void BM_KeyBesideCluster(benchmark::State &state)
{
    keyBesideCluster<TextBox>(state);
}

void BM_LineEditKeyBesideCluster(benchmark::State &state)
{
    keyBesideCluster<QLineEdit>(state);
}

void clusters(benchmark::internal::Benchmark *b)
{
    for (const int key : {0, 1})
        for (const int kind : {0, 1})
            for (const int units : {2'000, 8'000, 32'000})
                b->Args({kind, units, 1'000, key});
    b->Unit(benchmark::kMillisecond);
}

// One round from an empty window: set the text, "↓↓", a keystroke at the end
// of the longest result. Counts the peak resident memory above the empty
// window's, per code unit the four boxes then hold. A short round before it
// loads what any first round loads once (fonts, glyphs: about 2 MB).
void BM_PeakMemory(benchmark::State &state)
{
    converted(10'000);
    for (auto _ : state) {
        state.PauseTiming();
        clearWindow();
        const qint64 before = bench::residentBytes("VmRSS:");
        bench::resetPeakResident();
        state.ResumeTiming();
        frmVantrel &w = window();
        w.TxtAsc->setText(characters(int(state.range(0))));
        w.CmdTxt2Code->click();
        TextBox &box = converted(int(state.range(0)));
        key(box, Qt::Key_End);
        key(box, Qt::Key_unknown, QStringLiteral("1"));
        QCoreApplication::processEvents();
        state.PauseTiming();
        const qint64 peak = bench::residentBytes("VmHWM:");
        qint64 units = 0;
        for (const TextBox *held : {w.TxtAsc, w.TxtNumH, w.TxtNumD, w.TxtUni})
            units += held->text().size();
        state.counters["peak_MB"] = bench::megabytes(peak);
        state.counters["added_MB"] = bench::megabytes(peak - before);
        state.counters["box_units"] = double(units);
        state.counters["bytes_per_unit"] = double(peak - before) / double(units);
        state.ResumeTiming();
    }
}

// What a screen reader asks at a caret move in the middle of the longest code
// string: the word and the sentence at the caret.
void BM_ScreenReaderAtCaret(benchmark::State &state)
{
    TextBox &box = converted(int(state.range(0)));
    box.setCursorPosition(int(box.text().size() / 2));
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&box)->textInterface();
    int start = 0;
    int end = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(text->textAtOffset(-2, QAccessible::WordBoundary, &start, &end));
        benchmark::DoNotOptimize(text->textAtOffset(-2, QAccessible::SentenceBoundary, &start, &end));
    }
}

// Eight rounds of Ctrl+A, Ctrl+V of N characters over N characters in the
// character box: the resident memory above the box holding the text before
// the first round, after the first round and after the last. The undo history
// keeps what its budget allows, so the rounds after the first add nothing.
void BM_RepeatedPasteMemory(benchmark::State &state)
{
    constexpr int Rounds = 8;
    TextBox &box = *window().TxtAsc;
    for (auto _ : state) {
        state.PauseTiming();
        clearWindow();
        box.setText(characters(int(state.range(0))));
        QGuiApplication::clipboard()->setText(characters(int(state.range(0)) + 1).mid(1));
        box.setFocus();
        const qint64 before = bench::residentBytes("VmRSS:");
        bench::resetPeakResident();
        state.ResumeTiming();
        for (int round = 1; round <= Rounds; ++round) {
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_A, QString(), Qt::ControlModifier);
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_V, QString(), Qt::ControlModifier);
            QCoreApplication::processEvents();
            if (round == 1)
                state.counters["first_MB"] = bench::megabytes(bench::residentBytes("VmRSS:") - before);
        }
        state.PauseTiming();
        state.counters["last_MB"] = bench::megabytes(bench::residentBytes("VmRSS:") - before);
        state.counters["peak_MB"] = bench::megabytes(bench::residentBytes("VmHWM:") - before);
        state.counters["undo_steps"] = 0;
        while (box.isUndoAvailable()) {
            box.undo();
            state.counters["undo_steps"] += 1;
        }
        QGuiApplication::clipboard()->clear();
        state.ResumeTiming();
    }
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SetText)->Apply(sizes);
// The first round at ten million faults in fresh memory; a few rounds show the steady cost.
BENCHMARK(BM_ConvertersAlone)->Apply(sizes)->MinTime(2);
BENCHMARK(BM_ForwardCommand)->Apply(sizes)->MinTime(2);
BENCHMARK(BM_KeystrokeAtEnd)->Apply(sizes);
BENCHMARK(BM_KeystrokeInTheMiddle)->Apply(sizes);
BENCHMARK(BM_CaretHomeEnd)->Apply(sizes);
BENCHMARK(BM_CaretLeft)->Apply(sizes);
BENCHMARK(BM_Repaint)->Apply(sizes);
BENCHMARK(BM_ScreenReaderAtCaret)->Apply(sizes);
BENCHMARK(BM_RepeatedPasteMemory)->Arg(1'000'000)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemory)->Apply(sizes)->Iterations(1);
// 0: a keystroke, 1: a caret move.
BENCHMARK(BM_RightToLeftKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyBesideCluster)
    ->Apply(clusters)
    ->Args({0, 100'000, 1'450'000, 0})
    ->Args({1, 100'000, 1'450'000, 0})
    ->Args({0, 100'000, 1'450'000, 1})
    ->Args({1, 100'000, 1'450'000, 1});
BENCHMARK(BM_LineEditKeyBesideCluster)->Apply(clusters);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window reads its settings from the current folder: start from none.
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    frmVantrel main;
    mainWindow = &main;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
