#include "cipher/textcipher.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Checks what the progress window and the document box rely on: positions
// within the text, a selection inside it.
class CheckingHost : public zelvorin::CipherHost {
public:
    explicit CheckingHost(qsizetype length) : m_length(length) {}

    void setProgressTitle(const QString &) override {}
    void setProgressMaximum(float maximum) override { require(maximum == float(m_length)); }
    void Progress(float x, float Max, double) override { require(x >= 1 && x <= Max); }
    void yield() override {}
    void showMessage(const QString &, zelvorin::MessageIcon, const QString &) override {}
    void showLockAndSelect(int start, int length) override { require(start >= 0 && start < m_length && length == 1); }
    double now() override { return 0; }

private:
    static void require(bool condition)
    {
        if (!condition)
            std::abort();
    }
    qsizetype m_length;
};

bool isUpperHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

// The input is UTF-16: the first unit gives the password's length, the
// password follows, the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::size_t unitCount = size / 2;
    if (unitCount == 0)
        return 0;
    QString units(qsizetype(unitCount), Qt::Uninitialized);
    std::memcpy(units.data(), data, unitCount * 2);
    const qsizetype passwordLength = std::min<qsizetype>(units[0].unicode() % 64, units.size() - 1);
    const QString password = units.mid(1, passwordLength);
    const QString text = units.mid(1 + passwordLength);

    CheckingHost readHost(text.size());
    const QString decoded = zelvorin::UnLockFile(text, password, readHost);
    if (decoded.size() > text.size() + 1)
        std::abort();

    // Most arbitrary texts fail the check at once; the same bytes spelt in
    // the accepted alphabet reach the decoding pass.
    static constexpr char accepted[] = "0123456789abcdefABCDEF %,";
    QString digits(qsizetype(size), Qt::Uninitialized);
    for (std::size_t i = 0; i < size; ++i)
        digits[qsizetype(i)] = QLatin1Char(accepted[data[i] % (sizeof accepted - 1)]);
    CheckingHost digitsHost(digits.size());
    if (zelvorin::UnLockFile(digits, password, digitsHost).size() > digits.size() + 1)
        std::abort();

    CheckingHost writeHost(text.size());
    const QString encrypted = zelvorin::LockFile(text, password, writeHost);
    if (encrypted.size() > text.size() * 4 || !std::all_of(encrypted.cbegin(), encrypted.cend(), isUpperHex))
        std::abort();
    CheckingHost rereadHost(encrypted.size());
    if (zelvorin::UnLockFile(encrypted, password, rereadHost).isEmpty() != text.isEmpty())
        std::abort();
    return 0;
}
