#include "common/codepage.h"
#include "convert/forward.h"
#include "convert/reverse.h"
#include "recordinghost.h"

#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

// Every character of the code page is a unit that the code page carries: its
// code is not the "?" that stands for the units it lacks.
bool inCodePage(char16_t unit)
{
    return unit == u'?' || ansiCode(unit) != u'?';
}

// Builds one text of the given units, so that a single round trip also shows
// that neighbouring codes never run into each other.
template <class Keep> QString unitsWhere(Keep keep)
{
    QString text;
    for (int u = 0; u <= 0xFFFF; ++u) {
        if (keep(char16_t(u)))
            text.append(QChar(char16_t(u)));
    }
    return text;
}

// Points at the first unit that did not come back, for a readable failure.
::testing::AssertionResult sameText(const QString &expected, const QString &actual)
{
    if (expected == actual)
        return ::testing::AssertionSuccess();
    qsizetype i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    return ::testing::AssertionFailure() << "first difference at unit " << i << " of " << expected.size()
                                         << ": expected U+" << std::hex
                                         << (i < expected.size() ? expected[i].unicode() : 0) << ", got U+"
                                         << (i < actual.size() ? actual[i].unicode() : 0);
}

void expectSilentRoundTrip(const QString &text, const QString &codes,
                           QString (*reverse)(const QString &, const QString &, ConvertHost &), const QString &sign)
{
    RecordingHost host;
    EXPECT_TRUE(sameText(text, reverse(codes, sign, host)));
    EXPECT_TRUE(host.reports().isEmpty()) << host.reports().join(u'\n').toStdString();
}

// A single byte from 0x80 on is written as a two-digit code, which the
// reader takes for a lead byte, so such characters cannot come back.
TEST(RoundTrip, EveryCodePageCharacterFromItsHexadecimalCodes)
{
    const QString text = unitsWhere([](char16_t u) {
        const auto code = quint16(ansiCode(u));
        return inCodePage(u) && !(code >= 0x80 && code <= 0xFF);
    });
    ASSERT_GT(text.size(), 21000);
    const QString sign = QStringLiteral("%");
    for (const qint16 style : {qint16(0), qint16(1)}) {
        SCOPED_TRACE(style);
        RecordingHost bar;
        expectSilentRoundTrip(text, Txt2CodeH(text, sign, style, bar), NumH2Asc, sign);
    }
}

// Codes below -32000 (lead bytes 0x81 and 0x82, and 0x83 up to 0x00) overflow.
TEST(RoundTrip, EveryCodePageCharacterFromItsDecimalCode)
{
    const QString text = unitsWhere([](char16_t u) { return inCodePage(u) && ansiCode(u) >= -32000; });
    ASSERT_GT(text.size(), 21000);
    const QString sign = QStringLiteral(",");
    RecordingHost bar;
    expectSilentRoundTrip(text, Txt2CodeD(text, sign, bar), NumD2Asc, sign);
}

// Units from 0xFF82 on are written with six digits, which overflow.
TEST(RoundTrip, EveryCodeUnitFromItsUnicodeCode)
{
    const QString text = unitsWhere([](char16_t u) { return u < 0xFF82; });
    const QString sign = QStringLiteral(",");
    RecordingHost bar;
    expectSilentRoundTrip(text, Asc2Uni(text, sign, bar), Uni2Asc, sign);
}

// The text form of every code, checked against Qt's own number formatting:
// upper-case hexadecimal of the 16-bit pattern, signed decimal.
TEST(TextForms, EveryUnitsCodesMatchAnIndependentFormatter)
{
    RecordingHost bar;
    for (int u = 0; u <= 0xFFFF; ++u) {
        const QString unit{QChar(char16_t(u))};
        const qint16 code = ansiCode(char16_t(u));
        const QString hex = QString::number(quint16(code), 16).toUpper();
        ASSERT_EQ(Txt2CodeH(unit, QStringLiteral("%"), 0, bar), QLatin1Char('%') + hex) << u;
        ASSERT_EQ(Txt2CodeD(unit, QStringLiteral(","), bar), QLatin1Char(',') + QString::number(code)) << u;
        const QString uni = QString::number(u, 16).toUpper();
        const bool small = u < 127 || u > 0xFFFF - 126;
        ASSERT_EQ(Asc2Uni(unit, QStringLiteral(","), bar),
                  QLatin1Char(',') + (small ? QStringLiteral("00") : QString()) + uni)
            << u;
    }
}

// The excluded groups fail in the way that makes them excluded.
TEST(RoundTrip, ExcludedCharactersAreTheDocumentedOnes)
{
    RecordingHost host;
    // U+20AC is the single byte 0x80 in code page 936.
    EXPECT_EQ(NumH2Asc(Txt2CodeH(QStringLiteral("€"), QStringLiteral("%"), 1, host), QStringLiteral("%"), host),
              QString());
    // U+4E02 is 81 40 in code page 936: -32448.
    EXPECT_EQ(Txt2CodeD(QString(QChar(0x4E02)), QStringLiteral(","), host), QStringLiteral(",-32448"));
    RecordingHost reader;
    EXPECT_EQ(NumD2Asc(QStringLiteral(",-32448"), QStringLiteral(","), reader), QString());
    EXPECT_EQ(reader.reports().size(), 1);
}

} // namespace
