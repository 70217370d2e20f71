#include "lockwin/johab.h"

#include "common/codepage.h"

#include <array>

namespace zelvorin {

namespace {

constexpr char16_t noCharacter = 0xFFFD;

// The three 5-bit fields of a Hangul code: each value as the number of its
// letter in Unicode's order counted from 1, 0 for the fill code (no letter in
// that place), -1 for a value that stands for nothing.
constexpr std::array<qint8, 32> initials = {
    -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
    15, 16, 17, 18, 19, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
};
constexpr std::array<qint8, 32> medials = {
    -1, -1, 0,  1,  2,  3,  4,  5,  -1, -1, 6,  7,  8,  9,  10, 11,
    -1, -1, 12, 13, 14, 15, 16, 17, -1, -1, 18, 19, 20, 21, -1, -1,
};
constexpr std::array<qint8, 32> finals = {
    -1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
    15, 16, -1, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, -1, -1,
};

// The letters standing alone, as Unicode's Hangul compatibility letters. A
// final stands alone only when it can begin no syllable (the double finals):
// every other consonant alone is written as an initial.
constexpr char16_t initialLetters[] = {
    0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
    0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E,
};
constexpr char16_t finalLetters[] = {
    noCharacter, noCharacter, 0x3133,      noCharacter, 0x3135,      0x3136,      noCharacter, noCharacter, 0x313A,
    0x313B,      0x313C,      0x313D,      0x313E,      0x313F,      0x3140,      noCharacter, noCharacter, 0x3144,
    noCharacter, noCharacter, noCharacter, noCharacter, noCharacter, noCharacter, noCharacter, noCharacter, noCharacter,
};
constexpr char16_t firstVowelLetter = 0x314F;
constexpr char16_t hangulFiller = 0x3164;
constexpr char16_t firstSyllable = 0xAC00;

char16_t hangul(quint16 code)
{
    const int initial = initials[(code >> 10) & 31];
    const int medial = medials[(code >> 5) & 31];
    const int final = finals[code & 31];
    if (initial < 0 || medial < 0 || final < 0)
        return noCharacter;
    if (initial > 0 && medial > 0)
        return char16_t(firstSyllable + ((initial - 1) * 21 + medial - 1) * 28 + final);
    if (medial == 0 && final == 0)
        return initial > 0 ? initialLetters[initial - 1] : hangulFiller;
    if (initial == 0 && final == 0)
        return char16_t(firstVowelLetter + medial - 1);
    if (initial == 0 && medial == 0)
        return finalLetters[final - 1];
    return noCharacter;
}

// KS X 1001 as code page 949 reads it (row and column 1..94 each), built once.
// Its user-defined rows 41 and 94 give the private use area there.
class KsX1001 {
public:
    KsX1001()
    {
        m_characters.fill(noCharacter);
        WindowsCodePage cp949(949);
        for (int row = 1; row <= 94; ++row) {
            for (int column = 1; column <= 94; ++column) {
                const char bytes[] = {char(0xA0 + row), char(0xA0 + column)};
                const QString character = cp949.read(QByteArrayView(bytes, 2));
                if (character.size() == 1)
                    m_characters[index(row, column)] = character[0].unicode();
            }
        }
    }

    char16_t at(int row, int column) const { return m_characters[index(row, column)]; }

private:
    static int index(int row, int column) { return (row - 1) * 94 + column - 1; }

    std::array<char16_t, 94 * 94> m_characters;
};

// A lead byte of the symbols and Hanja holds two rows of KS X 1001, its 188
// trail bytes running through the first row and on into the second: 0xD8 the
// user-defined rows 41 and 94, 0xD9..0xDE the symbol rows 1..12, 0xE0..0xF9
// the Hanja rows 42..93.
char16_t symbolOrHanja(quint8 lead, quint8 trail)
{
    static const KsX1001 ksX1001;
    const int position = trail < 0x91 ? trail - 0x31 : trail - 0x91 + 0x4E;
    const int column = position % 94 + 1;
    int row = 0;
    if (lead == 0xD8)
        row = position < 94 ? 41 : 94;
    else if (lead < 0xE0)
        row = (lead - 0xD9) * 2 + 1 + position / 94;
    else
        row = (lead - 0xE0) * 2 + 42 + position / 94;
    // The Hangul letters of row 4 are written in the Hangul area instead.
    if (row == 4 && column <= 51)
        return noCharacter;
    return ksX1001.at(row, column);
}

bool isHangulLead(quint8 byte)
{
    return byte >= 0x84 && byte <= 0xD3;
}

bool isSymbolOrHanjaLead(quint8 byte)
{
    return (byte >= 0xD8 && byte <= 0xDE) || (byte >= 0xE0 && byte <= 0xF9);
}

// Whether `trail` may follow `lead` as the second byte of one character.
bool isTrail(quint8 lead, quint8 trail)
{
    if (isHangulLead(lead))
        return (trail >= 0x41 && trail <= 0x7E) || (trail >= 0x81 && trail <= 0xFE);
    if (isSymbolOrHanjaLead(lead))
        return (trail >= 0x31 && trail <= 0x7E) || (trail >= 0x91 && trail <= 0xFE);
    return false;
}

} // namespace

QString johabToText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 lead = quint8(bytes[i++]);
        if (lead < 0x80) {
            text.append(QChar(lead));
        } else if (i < bytes.size() && isTrail(lead, quint8(bytes[i]))) {
            const quint8 trail = quint8(bytes[i++]);
            text.append(QChar(isHangulLead(lead) ? hangul(quint16(lead << 8 | trail)) : symbolOrHanja(lead, trail)));
        } else {
            text.append(QChar(noCharacter));
        }
    }
    return text;
}

bool isJohabLeadByte(char byte)
{
    return isHangulLead(quint8(byte)) || isSymbolOrHanjaLead(quint8(byte));
}

} // namespace zelvorin
