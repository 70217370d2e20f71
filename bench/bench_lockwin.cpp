// Encrypting and decrypting a 10 MB document: the cipher alone against the
// encrypt and decrypt commands of the encryption window, which add the
// progress window, the yields, the round-trip check and the editor.
#include "cipher/silenthost.h"
#include "cipher/textcipher.h"
#include "lockwin/frmLock.h"
#include "ui/messagebox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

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

void BM_WindowDecryptCommand(benchmark::State &state)
{
    runCommand(state, encryptedDocument(), &frmLock::CmdUnlock);
}

BENCHMARK(BM_CipherLockFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowEncryptCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CipherUnLockFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WindowDecryptCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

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
