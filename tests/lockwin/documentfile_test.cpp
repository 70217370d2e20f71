#include "common/codepage.h"
#include "lockwin/documentfile.h"
#include "tests/lockwin/documentbytes.h"
#include "tests/support/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/stat.h>

using namespace zelvorin;
using zelvorin::test::documentBytes;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError();
}

TEST(DocumentFile, ReadsByByteOrderMarkThenUtf8ThenCodePage936)
{
    const QString chinese = QStringLiteral("汉A\r\n");
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray("\xEF\xBB\xBF") + chinese.toUtf8(), chinese},
        {QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char *>(chinese.utf16()), chinese.size() * 2),
         chinese},
        {chinese.toUtf8(), chinese},
        // 汉 is BA BA in code page 936.
        {QByteArray("\xBA\xBA"
                    "A\r\n"),
         chinese},
        {QByteArray("\x80"), QStringLiteral("\u20AC")},
        {QByteArray(), QString()},
        // Valid UTF-8 of two-byte characters only is code page 936: 系统 is CF B5 CD B3.
        {QByteArray("\xCF\xB5\xCD\xB3"), QStringLiteral("系统")},
        // A mark decides even then.
        {QByteArray("\xEF\xBB\xBF\xCF\xB5"), QStringLiteral("\u03F5")},
    };
    for (const auto &[bytes, text] : cases) {
        const DecodedDocument read = decodeDocument(bytes);
        EXPECT_EQ(read.text, text) << bytes.toHex().toStdString();
        EXPECT_EQ(read.firstUnreadByte, std::nullopt) << bytes.toHex().toStdString();
    }
}

// What a file's bytes show, and where the first byte lies that the reading
// could not take. Expected characters from the GBK and GB18030 tables (Python's
// codecs): E8 6D 鑝, FB 6C 鹟, E9 65 閑, E6 B1 姹; 𠀀 U+20000 is 95 32 82 36.
TEST(DocumentFile, BytesThatCannotBeReadAreFoundAndGb18030IsReadWhole)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QString text;
        std::optional<qsizetype> firstUnread;
    };
    const Case cases[] = {
        {"GB18030 four-byte sequence", QByteArray("\xBA\xBA\xD7\xD6\x95\x32\x82\x36"), QStringLiteral("汉字\U00020000"),
         std::nullopt},
        {"GB18030 four-byte sequence after ASCII", QByteArray("A\x95\x32\x82\x36"), QStringLiteral("A\U00020000"),
         std::nullopt},
        {"Latin-1",
         QByteArray("Caf\xE9 cr\xE8me br\xFBl\xE9"
                    "e"),
         QStringLiteral("Caf\uFFFD cr鑝e br鹟閑"), 3},
        {"code page 936 then UTF-8", QByteArray("\xBA\xBA\xD7\xD6\xE6\xB1\x89 text"),
         QStringLiteral("汉字姹\uFFFD text"), 6},
        {"last character cut off", QByteArray("\xBA\xBA\xD7"), QStringLiteral("汉\uFFFD"), 2},
        {"invalid UTF-8 after a mark", QByteArray("\xEF\xBB\xBF\xE6\xB1\x89\xFF\xE5\xAD\x97"),
         QStringLiteral("汉\uFFFD字"), 6},
        // Each byte of the cut-off character shows, rather than none of them.
        {"UTF-8 after a mark cut off",
         QByteArray("\xEF\xBB\xBF"
                    "A\xE6\xB1"),
         QStringLiteral("A\uFFFD\uFFFD"), 4},
        // A lone half of a surrogate pair is no character: it shows, and is saved, as U+FFFD.
        {"UTF-16 lone surrogate after a mark", QByteArray("\xFF\xFE\x3D\xD8\x41\x00", 6), QStringLiteral("\uFFFDA"), 2},
        // U+D800 and U+110000 are no characters; Qt's own reading would make U+10000 of them.
        {"UTF-32 surrogate and too large after a mark",
         QByteArray("\xFF\xFE\x00\x00\x00\xD8\x00\x00\x00\x00\x11\x00\x41\x00\x00\x00", 16),
         QStringLiteral("\uFFFD\uFFFDA"), 4},
        {"UTF-16 after a mark cut off", QByteArray("\xFF\xFE\x49\x6C\x41"), QStringLiteral("汉\uFFFD"), 4},
        {"code page 936 whole", QByteArray("\xBA\xBA\xD7\xD6\x80\xFF"), QStringLiteral("汉字\u20AC\uF8F5"),
         std::nullopt},
        // 😀 is 94 39 FC 36 and 中 D6 D0; 81 at the end is a lead byte without its trail. Code page 936
        // reads the file from byte 0 on as U+FFFD and digits.
        {"GB18030 with a lone lead byte at the end", QByteArray("\x94\x39\xFC\x36\xD6\xD0\x95\x32\x82\x36\x41\x81"),
         QStringLiteral("\U0001F600中\U00020000A\uFFFD"), 11},
        // Both readings fail at byte 0 (81 20 is no character in either); GB18030 fails nowhere else.
        {"GB18030 with a bad byte first", QByteArray("\x81 \x95\x32\x82\x36\x95\x32\x82\x36"),
         QStringLiteral("\uFFFD \U00020000\U00020000"), 0},
        // GB18030 has no single byte 80 (€ in code page 936), so here it leaves more unread.
        {"code page 936 with a lone lead byte at the end", QByteArray("\x80\xBA\xBA\xD7"),
         QStringLiteral("\u20AC汉\uFFFD"), 3},
    };
    for (const Case &c : cases) {
        const DecodedDocument read = decodeDocument(c.bytes);
        EXPECT_EQ(read.text, c.text) << c.name;
        EXPECT_EQ(read.firstUnreadByte, c.firstUnread) << c.name;
    }
    // Saving keeps every character GB18030 gave: the one outside code page 936 takes the whole file to UTF-8.
    const QString gb18030 = decodeDocument("\xBA\xBA\x95\x32\x82\x36").text;
    EXPECT_EQ(documentBytes(gb18030), QByteArray("\xEF\xBB\xBF") + QStringLiteral("汉\U00020000").toUtf8());
}

// What saving writes, and that opening it gives the text back. Code page 936
// bytes from Python's "gbk" codec and the platform's table (FF is U+F8F5):
// 锟斤拷 is EF BF BD EF BF BD and 浣犲ソ E4 BD A0 E5 A5 BD, valid UTF-8 of
// "��" and "你好"; 锘靠 is EF BB BF BF, a UTF-8 mark; 馃榾 is F0 9F 98 80,
// the UTF-8 of 😀; U+FA0C 兀 is FE 40, so U+F8F5 兀 begins like a UTF-16 mark.
TEST(DocumentFile, WhatIsSavedOpensAsTheSameText)
{
    enum class Saved { CodePage936, Utf8, Utf16 };
    struct Case {
        QString text;
        Saved saved;
        QByteArray codePage936; // the bytes when saved so
    };
    const Case cases[] = {
        {QStringLiteral("汉A\r\n\u20AC"), Saved::CodePage936,
         QByteArray("\xBA\xBA"
                    "A\r\n\x80")},
        {QStringLiteral("系统"), Saved::CodePage936, QByteArray("\xCF\xB5\xCD\xB3")},
        {QStringLiteral("\uF8F5"), Saved::CodePage936, QByteArray("\xFF")},
        // Cut off before its end, the UTF-8 is not valid.
        {QStringLiteral("锟斤"), Saved::CodePage936, QByteArray("\xEF\xBF\xBD\xEF")},
        {QStringLiteral("a{\\rtf1 b}"), Saved::CodePage936, QByteArray("a{\\rtf1 b}")},
        {QStringLiteral("Hello 锟斤拷 浣犲ソ"), Saved::Utf8, {}},
        {QStringLiteral("锘靠"), Saved::Utf8, {}},
        {QStringLiteral("馃榾"), Saved::Utf8, {}},
        {QStringLiteral("\uF8F5\uFA0C"), Saved::Utf8, {}},
        {QStringLiteral("汉\U0001F600"), Saved::Utf8, {}},
        {QStringLiteral("\u00A0\u3000"), Saved::Utf8, {}},
        {QStringLiteral("\uFEFF{\\rtf1 b}"), Saved::Utf8, {}},
        // Either way a rich-text file, which would open as the words it shows.
        {QStringLiteral("{\\rtf1 b}"), Saved::Utf16, {}},
        {QStringLiteral(" \r\n\t{\\rtf1\\ansi 汉}"), Saved::Utf16, {}},
        {QStringLiteral("{\\rtf1 \U0001F600}"), Saved::Utf16, {}},
    };
    for (const Case &c : cases) {
        const QByteArray bytes = documentBytes(c.text);
        switch (c.saved) {
        case Saved::CodePage936:
            EXPECT_EQ(bytes, c.codePage936) << c.text.toStdString();
            break;
        case Saved::Utf8:
            EXPECT_EQ(bytes, "\xEF\xBB\xBF" + c.text.toUtf8()) << c.text.toStdString();
            break;
        case Saved::Utf16:
            EXPECT_EQ(bytes, QByteArray("\xFF\xFE") +
                                 QByteArray(reinterpret_cast<const char *>(c.text.utf16()), c.text.size() * 2))
                << c.text.toStdString();
            break;
        }
        const DecodedDocument read = decodeDocument(bytes);
        EXPECT_EQ(read.text, c.text) << c.text.toStdString();
        EXPECT_EQ(read.firstUnreadByte, std::nullopt) << c.text.toStdString();
    }
}

// A lone half of a surrogate pair is no character: it is saved as U+FFFD,
// in UTF-8 and in UTF-16 alike, and opens as that.
TEST(DocumentFile, ALoneSurrogateIsSavedAsTheReplacementCharacter)
{
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00);
    EXPECT_EQ(documentBytes(lone), QByteArray("\xEF\xBB\xBF"
                                              "a\xEF\xBF\xBD"
                                              "b\xEF\xBF\xBD"));
    EXPECT_EQ(decodeDocument(documentBytes(lone)).text, QStringLiteral("a\uFFFDb\uFFFD"));
    const QString rtf = QStringLiteral("{\\rtf ") + QChar(0xDBFF);
    EXPECT_EQ(documentBytes(rtf), QByteArray("\xFF\xFE{\0\\\0r\0t\0f\0 \0\xFD\xFF", 16));
    EXPECT_EQ(decodeDocument(documentBytes(rtf)).text, QStringLiteral("{\\rtf \uFFFD"));
}

// Random short texts of the characters whose code page 936 bytes can look
// like UTF-8, a byte-order mark or rich text: each opens as itself after
// saving, and is saved in code page 936 exactly when those bytes would open
// as itself.
TEST(DocumentFile, RandomTextsOpenAsSavedAndKeepCodePage936WheneverItReadsBack)
{
    // Characters of two bytes, by what their bytes would be in UTF-8.
    std::vector<char16_t> continuations; // two continuation bytes (80..BF)
    std::vector<char16_t> lastOnes;      // a continuation byte, then an ASCII byte or a lead
    std::vector<char16_t> leads;         // a lead byte C0..F7, valid or not, and a continuation byte
    std::vector<char16_t> edgeLeads;     // as leads, the lead one whose continuation is narrowed, or a near miss
    std::vector<char16_t> markStarts;    // first FE: after FF (U+F8F5), a UTF-16 mark
    const std::array<qint16, 65536> &codes = ansiCodes();
    for (int unit = 0x80; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit < 0xE000)
            continue;
        const auto code = quint16(codes[unit]);
        const int first = code >> 8;
        const bool continued = (code & 0xFF) >= 0x80 && (code & 0xFF) <= 0xBF;
        if (first == 0xFE)
            markStarts.push_back(char16_t(unit));
        if (first >= 0x81 && first <= 0xBF)
            (continued ? continuations : lastOnes).push_back(char16_t(unit));
        if (!continued)
            continue;
        if (first >= 0xC0 && first <= 0xF7)
            leads.push_back(char16_t(unit));
        if (first == 0xC1 || first == 0xC2 || first == 0xE0 || first == 0xED || first == 0xF0 || first == 0xF4 ||
            first == 0xF5)
            edgeLeads.push_back(char16_t(unit));
    }
    ASSERT_GT(continuations.size(), 1000U);
    ASSERT_GT(lastOnes.size(), 1000U);
    ASSERT_GT(leads.size(), 1000U);
    ASSERT_GT(edgeLeads.size(), 200U);
    ASSERT_GT(markStarts.size(), 50U);
    const QString fixed[] = {QStringLiteral("a"),      QStringLiteral(" "),      QStringLiteral("\r\n"),
                             QStringLiteral("{\\rtf"), QStringLiteral("\u20AC"), QStringLiteral("\uF8F5"),
                             QStringLiteral("锘"),     QStringLiteral("靠"),     QStringLiteral("\U0001F600"),
                             QStringLiteral("\uFEFF")};
    const std::vector<char16_t> *const pools[] = {&continuations, &lastOnes, &leads, &edgeLeads, &markStarts};
    std::mt19937 random(19);
    const auto pick = [&random](auto size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); };
    std::map<QByteArray, int> marks; // how often each way of saving came up
    for (int round = 0; round < 40'000; ++round) {
        QString text;
        const std::size_t length = 1 + pick(6);
        for (std::size_t i = 0; i < length; ++i) {
            const std::size_t pool = pick(std::size(pools) + 1);
            if (pool == std::size(pools))
                text += fixed[pick(std::size(fixed))];
            else
                text += QChar(pools[pool]->at(pick(pools[pool]->size())));
        }
        const QByteArray bytes = documentBytes(text);
        ASSERT_EQ(decodeDocument(bytes).text, text) << text.toStdString();
        const QByteArray ansi = textToAnsi(text);
        ASSERT_EQ(bytes == ansi, decodeDocument(ansi).text == text) << text.toStdString();
        ++marks[bytes == ansi ? QByteArray() : bytes.first(2)];
    }
    EXPECT_GT(marks[QByteArray()], 1000); // code page 936
    EXPECT_GT(marks["\xEF\xBB"], 1000);   // UTF-8, much of it valid UTF-8 in code page 936
    EXPECT_GT(marks["\xFF\xFE"], 100);    // UTF-16
}

// The text is written in pieces: one character outside code page 936
// anywhere, even in the last piece or across the end of one, makes the whole
// file UTF-8, and a surrogate pair is never parted.
TEST(DocumentFile, ALongTextIsSavedInOneEncodingWhereverItsCharactersStand)
{
    const QString ansi = QStringLiteral("汉a").repeated(100'000);
    EXPECT_EQ(documentBytes(ansi), textToAnsi(ansi));
    for (const qsizetype at : {0, 65'535, 65'536, 131'071, 199'999, 200'000}) {
        QString text = ansi;
        text.insert(at, QStringLiteral("\U0001F600"));
        EXPECT_EQ(documentBytes(text), QByteArray("\xEF\xBB\xBF") + text.toUtf8()) << at;
    }
}

// GB2312 holds 6763 Chinese characters in rows B0..F7 and symbols in rows
// A1..A9; code page 936 gives its own additions and unassigned places
// characters of the private use area, which are left out here.
TEST(DocumentFile, EveryGb2312CharacterAloneOpensAsItselfAndSavesBackUnchanged)
{
    int chinese = 0;
    int readAsUtf8Before = 0;
    for (int lead = 0xA1; lead <= 0xF7; ++lead) {
        if (lead > 0xA9 && lead < 0xB0)
            continue;
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const QByteArray bytes = QByteArray(1, char(lead)) + char(trail);
            const QString character = ansiChar(quint16(lead << 8 | trail));
            if (character.size() != 1 || character[0].category() == QChar::Other_PrivateUse)
                continue;
            if (lead >= 0xB0)
                ++chinese;
            if (isValidUtf8(bytes))
                ++readAsUtf8Before;
            ASSERT_EQ(decodeDocument(bytes).text, character) << bytes.toHex().toStdString();
            ASSERT_EQ(documentBytes(character), bytes) << bytes.toHex().toStdString();
        }
    }
    EXPECT_EQ(chinese, 6763);
    // The characters whose two bytes are valid UTF-8 as well, which the reading must not take for it.
    EXPECT_GT(readAsUtf8Before, 900);
}

TEST(DocumentFile, CommonWordsInCodePage936OpenAsThemselvesAndSaveBackByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const char16_t *const words[] = {u"系统", u"学习", u"目前", u"学校", u"医院", u"谢谢", u"中国", u"文件",
                                     u"密码", u"加密", u"解密", u"软件", u"数据", u"时间", u"问题", u"世界",
                                     u"北京", u"编码", u"字符", u"保存", u"进度", u"成功", u"失败", u"欢迎"};
    int validUtf8 = 0;
    for (const char16_t *word : words) {
        const QString text = QString::fromUtf16(word);
        const QByteArray bytes = textToAnsi(text);
        validUtf8 += isValidUtf8(bytes);
        const QString path = dir.filePath(QStringLiteral("word.txt"));
        ASSERT_TRUE(writeBytes(path, bytes));
        const DocumentRead read = readDocument(path);
        ASSERT_TRUE(read.document) << read.error.toStdString();
        EXPECT_EQ(read.document->text, text);
        const QString copy = dir.filePath(QStringLiteral("copy.txt"));
        EXPECT_EQ(writeDocument(copy, read.document->text), std::nullopt);
        EXPECT_EQ(fileBytes(copy), bytes) << text.toStdString();
    }
    EXPECT_EQ(validUtf8, 6); // the first six
}

TEST(DocumentFile, ChineseUtf8OpensAsUtf8WithAndWithoutMark)
{
    const QString text = QStringLiteral("系统 abc 汉字\r\n学习");
    EXPECT_EQ(decodeDocument(text.toUtf8()).text, text);
    EXPECT_EQ(decodeDocument("\xEF\xBB\xBF" + text.toUtf8()).text, text);
    // A four-byte character alone is UTF-8 too.
    EXPECT_EQ(decodeDocument(QStringLiteral("\U0001F600").toUtf8()).text, QStringLiteral("\U0001F600"));
}

TEST(DocumentFile, OpensOnlyRegularFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString &path : {fifo, zero, dir.path(), dir.filePath(QStringLiteral("missing.txt"))}) {
        const DocumentRead read = readDocument(path);
        EXPECT_FALSE(read.document) << path.toStdString();
        EXPECT_FALSE(read.error.isEmpty()) << path.toStdString();
    }
}

TEST(DocumentFile, AFailedWriteKeepsTheOldFileAndLeavesNoPartOfTheNew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("old.txt"));
    ASSERT_TRUE(writeBytes(existing, "old text"));
    const QString fresh = dir.filePath(QStringLiteral("new.txt"));
    const QString document = QStringLiteral("汉字 text\r\n").repeated(200'000); // 2.2 MB

    std::optional<QString> overExisting;
    std::optional<QString> asNew;
    {
        const test::FileSizeLimit limit(638'976);
        overExisting = writeDocument(existing, document);
        asNew = writeDocument(fresh, document);
    }
    EXPECT_TRUE(overExisting && !overExisting->isEmpty());
    EXPECT_TRUE(asNew && !asNew->isEmpty());
    EXPECT_EQ(fileBytes(existing), QByteArray("old text"));
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.txt")});

    EXPECT_EQ(writeDocument(existing, document), std::nullopt);
    EXPECT_EQ(fileBytes(existing), documentBytes(document));
    EXPECT_TRUE(writeDocument(dir.filePath(QStringLiteral("no/such/folder.txt")), QStringLiteral("x")));
}

} // namespace
