// Encrypting and decrypting a 10 MB document: the cipher alone against the
// encrypt and decrypt commands of the encryption window, which add the
// progress window, the yields, the token check and the editor; and the trial
// round trip that a lossy document gets before the question. And the memory
// the window needs at its peak to open, encrypt, decrypt and save a 50 MB
// document, and that the trial needs.
#include "bench/residentmemory.h"
#include "cipher/silenthost.h"
#include "cipher/textcipher.h"
#include "common/codepage.h"
#include "lockwin/frmLock.h"
#include "ui/filedialogs.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>

using namespace zelvorin;

namespace {

// Answers every message box at once, Yes to questions.
class AnsweringMessages : public MessageBoxSeam {
public:
    MessageAnswer ask(QWidget *, const MessageRequest &request) override
    {
        return request.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
};

const QString password = QStringLiteral("密码 password");

// About ten million code units of mixed Chinese and Latin lines.
const QString &plainDocument()
{
    static const QString document = [] {
        const QString line = QStringLiteral("汉字编码转换工具 Zelvorin encrypts plain text documents 1234567890.\r\n");
        QString text;
        text.reserve(10'000'000 + line.size());
        while (text.size() < 10'000'000)
            text += line;
        return text;
    }();
    return document;
}

const QString &encryptedDocument()
{
    static const QString document = [] {
        SilentCipherHost host;
        return LockFile(plainDocument(), password, host);
    }();
    return document;
}

// The plain document with a euro sign as its 98th unit: its token, 80 plus
// the key digit, is read as the first half of a four-digit token, and the
// rest of the document out of step.
const QString &lossyDocument()
{
    static const QString document = [] {
        QString text = plainDocument();
        text[97] = u'\u20AC';
        return text;
    }();
    return document;
}

void BM_CipherLockFile(benchmark::State &state)
{
    SilentCipherHost host;
    for (auto _ : state)
        benchmark::DoNotOptimize(LockFile(plainDocument(), password, host));
    state.counters["units"] = double(plainDocument().size());
}

void BM_CipherUnLockFile(benchmark::State &state)
{
    SilentCipherHost host;
    for (auto _ : state)
        benchmark::DoNotOptimize(UnLockFile(encryptedDocument(), password, host));
    state.counters["units"] = double(encryptedDocument().size());
}

// The trial that the encrypt command runs before asking about a lossy text.
void BM_CipherRoundTripLoss(benchmark::State &state)
{
    SilentCipherHost host;
    RoundTripLoss loss;
    for (auto _ : state)
        benchmark::DoNotOptimize(loss = roundTripLoss(lossyDocument(), password, host));
    state.counters["units"] = double(lossyDocument().size());
    state.counters["lost_units"] = double(loss.units);
}

void runCommand(benchmark::State &state, const QString &document, QPushButton *frmLock::*command)
{
    AnsweringMessages answers;
    setMessageBoxSeam(&answers);
    frmLock lock;
    lock.show();
    lock.txtPassword->setText(password);
    for (auto _ : state) {
        state.PauseTiming();
        lock.setDocumentText(document);
        QApplication::processEvents();
        state.ResumeTiming();
        (lock.*command)->click();
    }
    setMessageBoxSeam(nullptr);
}

void BM_WindowEncryptCommand(benchmark::State &state)
{
    runCommand(state, plainDocument(), &frmLock::CmdLock);
}

// The question is answered Yes: the trial, then the encryption.
void BM_WindowLossyEncryptCommand(benchmark::State &state)
{
    runCommand(state, lossyDocument(), &frmLock::CmdLock);
}

void BM_WindowDecryptCommand(benchmark::State &state)
{
    runCommand(state, encryptedDocument(), &frmLock::CmdUnlock);
}

// ---- peak memory

// Picks the one file it was given in every open and save dialog.
class ChoosingFile : public FileDialogSeam {
public:
    explicit ChoosingFile(QString path) : m_path(std::move(path)) {}
    QString openFileName(QWidget *, const FileDialogRequest &) override { return m_path; }
    QString saveFileName(QWidget *, const FileDialogRequest &) override { return m_path; }
    std::optional<QColor> color(QWidget *, const QColor &) override { return std::nullopt; }

private:
    QString m_path;
};

// A 50 MB file in code page 936: 32.5 million code units, a little over half
// of them Chinese, in lines of 49 units.
QString largeDocument()
{
    const QString line =
        QStringLiteral("汉字编码转换工具可以把文本文件加密成十六进制数字再还 Zelvorin 0123456789.\r\n");
    constexpr qsizetype units = 32'500'000;
    QString text;
    text.reserve(units + line.size());
    while (text.size() < units)
        text += line;
    return text;
}

// Runs the command once and reports the process's peak resident memory while
// it ran, in all and per code unit of the plain document.
void measurePeak(benchmark::State &state, qsizetype documentUnits, const std::function<void()> &command)
{
    qint64 before = 0;
    qint64 peak = 0;
    for (auto _ : state) {
        QApplication::processEvents();
        before = bench::residentBytes("VmRSS:");
        bench::resetPeakResident();
        command();
        peak = bench::residentBytes("VmHWM:");
    }
    state.counters["before_MB"] = bench::megabytes(before);
    state.counters["peak_MB"] = bench::megabytes(peak);
    state.counters["peak_per_unit"] = double(peak) / double(documentUnits);
}

void BM_WindowOpenMemory(benchmark::State &state)
{
    AnsweringMessages answers;
    setMessageBoxSeam(&answers);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.txt"));
    qsizetype units = 0;
    {
        const QString document = largeDocument();
        units = document.size();
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(textToAnsi(document)) < 0)
            state.SkipWithError("cannot write the document file");
    }
    ChoosingFile dialogs(path);
    setFileDialogSeam(&dialogs);
    frmLock lock;
    lock.show();
    measurePeak(state, units, [&] { lock.CmdUnlockOpen->click(); });
    setFileDialogSeam(nullptr);
    setMessageBoxSeam(nullptr);
}

// Fills the window with the large document, encrypted or as it is, and
// measures one click of `command`; a save goes to a new file.
void measureCommand(benchmark::State &state, bool encrypted, QPushButton *frmLock::*command)
{
    AnsweringMessages answers;
    setMessageBoxSeam(&answers);
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("saved.txt"));
    ChoosingFile dialogs(saved);
    setFileDialogSeam(&dialogs);
    frmLock lock;
    lock.show();
    lock.txtPassword->setText(password);
    qsizetype units = 0;
    {
        const QString document = largeDocument();
        units = document.size();
        SilentCipherHost host;
        lock.setDocumentText(encrypted ? LockFile(document, password, host) : document);
    }
    measurePeak(state, units, [&] { (lock.*command)->click(); });
    if (command == &frmLock::CmdSave && !QFile::exists(saved))
        state.SkipWithError("the document was not saved");
    setFileDialogSeam(nullptr);
    setMessageBoxSeam(nullptr);
}

void BM_WindowEncryptMemory(benchmark::State &state)
{
    measureCommand(state, false, &frmLock::CmdLock);
}

void BM_WindowDecryptMemory(benchmark::State &state)
{
    measureCommand(state, true, &frmLock::CmdUnlock);
}

// The trial before a lossy encryption holds no encrypted text: its peak is
// the document's.
void BM_RoundTripLossMemory(benchmark::State &state)
{
    QString document = largeDocument();
    document[97] = u'\u20AC';
    SilentCipherHost host;
    measurePeak(state, document.size(), [&] { benchmark::DoNotOptimize(roundTripLoss(document, password, host)); });
}

// The encrypted text, the longest a document gets.
void BM_WindowSaveMemory(benchmark::State &state)
{
    measureCommand(state, true, &frmLock::CmdSave);
}

BENCHMARK(BM_CipherLockFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowEncryptCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CipherRoundTripLoss)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowLossyEncryptCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CipherUnLockFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowDecryptCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowOpenMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowEncryptMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowDecryptMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RoundTripLossMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WindowSaveMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // The window is driven without a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
