#include "lockwin/johab.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

struct JohabCase {
    const char *bytes;
    QString text;
    const char *what;
};

// Expected values from the Johab definition (KS X 1001:1992 annex 3, as the
// Unicode consortium's JOHAB.TXT maps it): a Hangul code is 1, then 5 bits
// each for the initial (fill 1, then 2..20), the medial (fill 2, then 3..7,
// 10..15, 18..23, 26..29) and the final (fill 1, then 2..17, 19..29); the
// symbol and Hanja codes are KS X 1001 rows two to a lead byte, the trail
// bytes 0x31..0x7E and 0x91..0xFE running through both rows.
const JohabCase cases[] = {
    {"\x88\x61", QStringLiteral("가"), "the first syllable U+AC00"},
    {"\xD3\xBD", QStringLiteral("힣"), "the last syllable U+D7A3"},
    {"\xD0\x65\x8B\x69", QStringLiteral("한글"), "U+D55C U+AE00"},
    {"\x89\x41\x8A\x41\x8B\x41", QStringLiteral("게괴규"), "the first medial after each gap, U+AC8C U+AD34 U+ADDC"},
    {"\xA6\xCA", QStringLiteral("뷁"), "a double medial and a double final, U+BDC1"},
    {"\xB4\xF4", QStringLiteral("없"), "a final after the unused final field 18, U+C5C6"},
    {"\x88\x41\xD0\x41", QStringLiteral("ㄱㅎ"), "initials alone, U+3131 U+314E"},
    {"\x84\x61\x87\xA1", QStringLiteral("ㅏㅣ"), "medials alone, U+314F U+3163"},
    {"\x84\x44\x84\x54", QStringLiteral("ㄳㅄ"), "double finals alone, U+3133 U+3144"},
    {"\x84\x41", QStringLiteral("\u3164"), "all three fill codes, the Hangul filler"},
    {"\xD9\x31", QStringLiteral("\u3000"), "KS X 1001 row 1 column 1, the ideographic space"},
    {"\xD9\x91", QStringLiteral("∽"), "row 1 column 79 (0xA1EF), the first trail byte after the gap"},
    {"\xD9\xA1", QStringLiteral("⇒"), "row 2 column 1 (0xA2A1), the second row of a lead byte"},
    {"\xDB\x51\xDB\x71", QStringLiteral("Αα"), "Greek, row 5 columns 33 and 65"},
    {"\xDE\xF1", QStringLiteral("я"), "Cyrillic, row 12 column 81"},
    {"\xE0\x31", QStringLiteral("伽"), "the first Hanja, row 42 column 1 (0xCAA1)"},
    {"\xE0\x91\xE0\xA1", QStringLiteral("感匣"), "row 42 column 79 and row 43 column 1"},
    {"\xF9\xFE", QStringLiteral("詰"), "the last Hanja, row 93 column 94 (0xFDFE)"},
    {"\xDA\xD5", QStringLiteral("\u3165"), "row 4 column 53, an old Hangul letter"},
    // The user-defined area stands for KS X 1001's user-defined rows, which
    // code page 949 reads as private use characters from U+E000 on.
    {"\xD8\x31\xD8\xA1", QStringLiteral("\uE000\uE05E"), "rows 41 and 94 column 1"},
    {"A\\z~", QStringLiteral("A\\z~"), "ASCII, 0x5C the backslash"},
    // Bytes that make no character.
    {"\x88\x42", QStringLiteral("\uFFFD"), "an initial and a final without a medial"},
    {"\x84\x42", QStringLiteral("\uFFFD"), "a final alone that can begin a syllable"},
    {"\x8B\xC1", QStringLiteral("\uFFFD"), "medial field 30"},
    {"\x88\x60\x88\x72\x88\x7E", QStringLiteral("\uFFFD\uFFFD\uFFFD"), "final fields 0, 18 and 30"},
    {"\xDA\xA1\xDA\xD3", QStringLiteral("\uFFFD\uFFFD"), "row 4 columns 1 and 51, letters written as Hangul codes"},
    {"\xDE\xFE", QStringLiteral("\uFFFD"), "row 12 column 94, no character in KS X 1001"},
    {"\x88\x30", QStringLiteral("\uFFFD0"), "a lead byte before a byte that cannot follow it"},
    {"\xE0 \xE0", QStringLiteral("\uFFFD \uFFFD"), "a Hanja lead byte before a space, then one at the end"},
    {"\x80\xD4\x61\xDF\x31\xFA\xFF", QStringLiteral("\uFFFD\uFFFDa\uFFFD1\uFFFD\uFFFD"), "bytes that lead nothing"},
};

} // namespace

TEST(Johab, DecodesEachByteSequenceAsTheDefinitionMapsIt)
{
    for (const JohabCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(johabToText(QByteArray(c.bytes)), c.text);
    }
}
