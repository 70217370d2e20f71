#include "cipher/md5.h"
#include "cipher/messagewords.h"
#include "qstringprinter.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

// U+554A is the code page 936 character B0 A1.
const QString ah = QStringLiteral("啊");

QString rfcMd5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// Byte `slot` of a message word array, lowest byte of each word first.
int slotByte(const std::vector<std::uint32_t> &words, std::size_t slot)
{
    return int(words[slot / 4] >> (8 * (slot % 4)) & 0xFF);
}

TEST(Md5, RfcTestSuite)
{
    // RFC 1321, appendix A.5.
    const struct {
        const char *message;
        const char *digest;
    } vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto &v : vectors)
        EXPECT_EQ(MD5(QString::fromLatin1(v.message)), QLatin1String(v.digest)) << v.message;
}

TEST(Md5, SingleByteCodesOfEveryLengthMatchPlainMd5)
{
    // Block boundaries fall between 55 and 56 and between 119 and 120 characters.
    QString text;
    QByteArray bytes;
    for (int length = 0; length <= 200; ++length) {
        EXPECT_EQ(MD5(text), rfcMd5(bytes)) << "length " << length;
        const char c = char('!' + length % 90);
        text += QLatin1Char(c);
        bytes += c;
    }
}

TEST(Md5, SingleByteCodesAbove127AreTheirCodePageBytes)
{
    // In code page 936, U+20AC is the byte 80 and U+F8F5 the byte FF.
    EXPECT_EQ(MD5(QStringLiteral(u"\u20AC\uF8F5x")), rfcMd5(QByteArray("\x80\xFFx", 3)));
}

TEST(Md5, WordCountGrowsAtTheBlockBoundaries)
{
    const struct {
        int length;
        std::size_t words;
    } cases[] = {{0, 16}, {55, 16}, {56, 32}, {119, 32}, {120, 48}};
    for (const auto &c : cases) {
        const auto words = MessageToWords(QString(c.length, QLatin1Char('a')));
        ASSERT_EQ(words.size(), c.words) << "L = " << c.length;
        EXPECT_EQ(slotByte(words, std::size_t(c.length)), 0x80) << "L = " << c.length;
        EXPECT_EQ(words[c.words - 2], std::uint32_t(8 * c.length)) << "L = " << c.length;
        EXPECT_EQ(words[c.words - 1], 0u) << "L = " << c.length;
    }
}

TEST(Md5, EmptyMessageHoldsOnlyTheEndMarker)
{
    const auto words = MessageToWords(QString());
    ASSERT_EQ(words.size(), 16u);
    EXPECT_EQ(words[0], 0x80u);
    for (std::size_t i = 1; i < words.size(); ++i)
        EXPECT_EQ(words[i], 0u) << "word " << i;
}

TEST(Md5, DoubleByteCharacterIsPackedIntoItsOwnWordOnly)
{
    const struct {
        const char16_t *message;
        std::vector<int> bytes; // slots 0 to 7
        std::uint32_t bits;
    } cases[] = {
        // Last character at slot 0: the end marker in slot 1 adds nothing to B0.
        {u"啊", {0xA1, 0xB0, 0xFF, 0xFF, 0, 0, 0, 0}, 8},
        // Followed by 61: B0 OR 61 = F1, and the end marker vanishes in FF.
        {u"啊a", {0xA1, 0xF1, 0xFF, 0xFF, 0, 0, 0, 0}, 16},
        // At slot 1 its FF stops at the top of the word.
        {u"a啊", {0x61, 0xA1, 0xB0, 0xFF, 0, 0, 0, 0}, 16},
        // Last of three (slot 2): the end marker in slot 3 leaves B0 unchanged.
        {u"ab啊", {0x61, 0x62, 0xA1, 0xB0, 0, 0, 0, 0}, 24},
        // At slot 3 the lead byte is lost; the next word holds only the end marker.
        {u"abc啊", {0x61, 0x62, 0x63, 0xA1, 0x80, 0, 0, 0}, 32},
        {u"abc啊d", {0x61, 0x62, 0x63, 0xA1, 0x64, 0x80, 0, 0}, 40},
    };
    for (const auto &c : cases) {
        const QString message = QString::fromUtf16(c.message);
        const auto words = MessageToWords(message);
        ASSERT_EQ(words.size(), 16u);
        for (std::size_t slot = 0; slot < c.bytes.size(); ++slot)
            EXPECT_EQ(slotByte(words, slot), c.bytes[slot]) << message.toStdString() << " slot " << slot;
        EXPECT_EQ(words[14], c.bits) << message.toStdString();
    }
}

TEST(Md5, DoubleByteDigestEqualsPlainMd5OfThePackedBytes)
{
    // When the packed bytes and the end marker land where plain MD5 puts them,
    // the digest is plain MD5 of those bytes.
    EXPECT_EQ(MD5(QString::fromUtf16(u"啊bcd")), rfcMd5(QByteArray("\xA1\xF2\xFF\xFF", 4)));
    EXPECT_EQ(MD5(QString::fromUtf16(u"a啊bc")), rfcMd5(QByteArray("\x61\xA1\xF2\xFF", 4)));
    EXPECT_EQ(MD5(QString::fromUtf16(u"ab啊c")), rfcMd5(QByteArray("\x61\x62\xA1\xF3", 4)));
    EXPECT_EQ(MD5(QString::fromUtf16(u"abc啊d")), rfcMd5(QByteArray("\x61\x62\x63\xA1\x64", 5)));
    EXPECT_NE(MD5(ah), rfcMd5(QByteArray("\xB0\xA1", 2)));
}

TEST(Md5, DependsOnlyOnTheAnsiCodes)
{
    // Lone surrogate halves have no code page character and take the code of "?".
    const QString question = MD5(QStringLiteral("x?y"));
    for (const char16_t half : {u'\xD800', u'\xDFFF'}) {
        QString message = QStringLiteral("x?y");
        message[1] = QChar(half);
        EXPECT_EQ(MD5(message), question);
    }
}

} // namespace
