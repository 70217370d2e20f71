// The text box's model without a widget: the chunked advance sums against
// plain sums, and what the platform's line edit has no counterpart for.

#include "mainwin/advanceindex.h"
#include "mainwin/linetext.h"

#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <gtest/gtest.h>
#include <vector>

namespace zelvorin::test {
namespace {

// Advances as a fixed table would give them: wide Chinese (and beyond the BMP), narrow the rest.
double measure(char32_t code)
{
    return code >= 0x4E00 ? 2.0 : 1.0;
}

double plainX(const QString &text, int position)
{
    double x = 0;
    for (int i = 0; i < position; ++i) {
        const QChar unit = text.at(i);
        if (unit.isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate())
            continue;
        x += measure(unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                         ? QChar::surrogateToUcs4(unit, text.at(i + 1))
                         : unit.unicode());
    }
    return x;
}

TEST(AdvanceIndexTest, EditsKeepEveryPlaceAsAPlainSumGivesIt)
{
    QRandomGenerator random(7);
    const QString pieces[] = {QStringLiteral("ab"), QStringLiteral("汉字"), QStringLiteral("\U00020000"),
                              QStringLiteral("%41"), QString(5000, u'x')};
    AdvanceIndex index;
    index.setMeasure(measure);
    QString text;
    index.rebuild(text);
    for (int step = 0; step < 400; ++step) {
        const int position = int(random.bounded(int(text.size()) + 1));
        // Cuts may fall inside a surrogate pair and join or split one.
        const int removed = int(random.bounded(std::min<int>(int(text.size()) - position, 9000) + 1));
        QString added;
        for (int n = int(random.bounded(4)); n > 0; --n)
            added += pieces[random.bounded(int(std::size(pieces)))];
        text.replace(position, removed, added);
        index.edit(text, position, removed, int(added.size()));
        ASSERT_DOUBLE_EQ(index.width(), plainX(text, int(text.size()))) << "step " << step;
        for (int probe = 0; probe < 5; ++probe) {
            const int at = int(random.bounded(int(text.size()) + 1));
            ASSERT_DOUBLE_EQ(index.x(text, at), plainX(text, at)) << "step " << step << " at " << at;
        }
    }
    EXPECT_GT(index.chunkCount(), 1);
    EXPECT_LE(index.chunkCount(), int(text.size()) / AdvanceIndex::ChunkLength * 2 + 2);
}

TEST(AdvanceIndexTest, PositionAtXIsTheNearestCaretPlace)
{
    AdvanceIndex index;
    index.setMeasure(measure);
    const QString text = QStringLiteral("a汉\U00020000b") + QString(10000, u'c');
    index.rebuild(text);
    EXPECT_EQ(index.position(text, -5), 0);
    EXPECT_EQ(index.position(text, 0.4), 0);
    EXPECT_EQ(index.position(text, 0.6), 1);
    EXPECT_EQ(index.position(text, 1.9), 1);
    EXPECT_EQ(index.position(text, 2.1), 2);
    // Never between the two units of a pair.
    EXPECT_EQ(index.position(text, 3.6), 2);
    EXPECT_EQ(index.position(text, 4.6), 4);
    EXPECT_EQ(index.position(text, 8005.6), 8005);
    EXPECT_EQ(index.position(text, 1e9), int(text.size()));
}

TEST(LineTextTest, MovingTheSelectionIsOneUndoStep)
{
    LineText line;
    line.setText(QStringLiteral("%41%42%43"));
    line.setSelection(0, 3);
    line.moveSelectedText(9);
    EXPECT_EQ(line.text(), QStringLiteral("%42%43%41"));
    EXPECT_EQ(line.selectedText(), QStringLiteral("%41"));
    EXPECT_EQ(line.selectionStart(), 6);
    line.undo();
    EXPECT_EQ(line.text(), QStringLiteral("%41%42%43"));
    EXPECT_EQ(line.selectedText(), QStringLiteral("%41"));
    line.redo();
    line.redo();
    EXPECT_EQ(line.text(), QStringLiteral("%42%43%41"));

    // Onto itself nothing moves.
    line.setSelection(3, 3);
    line.moveSelectedText(4);
    EXPECT_EQ(line.text(), QStringLiteral("%42%43%41"));
}

TEST(LineTextTest, CaretStopsFarFromTheCaretAndInLongClusters)
{
    LineText line;
    // A cluster longer than the stretch first looked at around the caret.
    const QString cluster = QStringLiteral("e") + QString(300, QChar(0x0301));
    line.setText(QStringLiteral("a") + cluster + QStringLiteral("b"));
    EXPECT_EQ(line.nextCursorPosition(1), 302);
    EXPECT_EQ(line.previousCursorPosition(302), 1);
    EXPECT_EQ(line.previousCursorPosition(150), 1);

    // A word of a hundred thousand Chinese characters is one word.
    line.setText(QString(100000, QChar(0x6C49)) + QStringLiteral(" x"));
    EXPECT_EQ(line.nextWordPosition(0), 100001);
    EXPECT_EQ(line.previousWordPosition(100001), 0);
}

// Every caret stop, forwards and backwards, against the grapheme boundaries
// of the whole text: clusters of any length, however far their start lies
// before the caret.
TEST(LineTextTest, CaretStopsAreTheWholeTextsGraphemeBoundaries)
{
    const auto repeated = [](const QString &piece, int times) {
        QString text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const QString man = QStringLiteral("\U0001F468");
    const QString texts[] = {
        // Thirty emoji joined by zero-width joiners, between words.
        QStringLiteral("ab ") + man + repeated(QStringLiteral("\u200D") + man, 29) + QStringLiteral(" cd"),
        // A lone regional indicator, then forty flags: pairs count from the run's start.
        QStringLiteral("\U0001F1E6") + repeated(QStringLiteral("\U0001F1E8\U0001F1F3"), 40),
        QStringLiteral("x") + repeated(QStringLiteral("\U0001F1E8"), 81) + QStringLiteral("y"),
        // Combining marks, Hangul jamo, a skin tone, an Arabic number sign.
        QStringLiteral("o") + repeated(QStringLiteral("\u0323\u0302"), 100) + QStringLiteral("z"),
        repeated(QStringLiteral("\u1100"), 150) + QStringLiteral("\u1161\u11A8 a"),
        QStringLiteral("\U0001F44B\U0001F3FD\u200D\u2764\uFE0F x \u0600\u0661\u0662"),
        // Indic syllables: a consonant after a virama (or a virama and a
        // joiner) joins the syllable before it, one after a non-joiner does not.
        QStringLiteral("\u0915\u094D\u0937 a \u0915\u094D\u0937\u093F \u0938\u094D\u0924\u094D\u0930\u0940 "
                       "\u0915\u094D\u200D\u0937 \u0915\u094D\u200C\u0937"),
        repeated(QStringLiteral("\u0915\u094D"), 100) + QStringLiteral("\u0937"),
        QStringLiteral("\u09B8\u09CD\u09A4\u09CD\u09B0\u09C0 \u0B95\u0BCD\u0BB7 \u0D30\u0D4D\u200D "
                       "\u1780\u17D2\u179F \u1000\u103B\u103D\u1014\u103A"),
        // Thai: tone marks and SARA AM join the consonant before them.
        QStringLiteral("\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22 \u0E04\u0E48\u0E33 \u0E01\u0E33"),
    };
    for (const QString &text : texts) {
        LineText line;
        line.setText(text);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        std::vector<int> stops{0};
        while (finder.toNextBoundary() > 0)
            stops.push_back(int(finder.position()));
        for (std::size_t k = 0; k + 1 < stops.size(); ++k) {
            for (int p = stops[k]; p < stops[k + 1]; ++p) {
                EXPECT_EQ(line.nextCursorPosition(p), stops[k + 1]) << "from " << p << " in " << text.size();
                EXPECT_EQ(line.previousCursorPosition(p + 1), stops[k]) << "from " << p + 1 << " in " << text.size();
            }
        }
    }
}

// Delete takes the whole cluster after the caret, however long.
TEST(LineTextTest, DeleteTakesAWholeJoinedChain)
{
    const QString man = QStringLiteral("\U0001F468");
    QString chain = man;
    for (int i = 1; i < 30; ++i)
        chain += QStringLiteral("\u200D") + man;
    LineText line;
    line.setText(QStringLiteral("a") + chain + QStringLiteral("b"));
    line.setCursorPosition(1);
    line.del();
    EXPECT_EQ(line.text(), QStringLiteral("ab"));
    line.undo();
    EXPECT_EQ(line.text(), QStringLiteral("a") + chain + QStringLiteral("b"));
}

// Undoing a long paste takes the whole paste back in one step and keeps no
// entry per character.
TEST(LineTextTest, UndoTakesALongPasteBackAtOnce)
{
    LineText line;
    line.setText(QStringLiteral("ab"));
    line.setCursorPosition(1);
    line.paste(QString(1000000, u'x'));
    EXPECT_EQ(line.length(), 1000002);
    line.undo();
    EXPECT_EQ(line.text(), QStringLiteral("ab"));
    EXPECT_EQ(line.cursor(), 1);
    line.redo();
    EXPECT_EQ(line.length(), 1000002);
    EXPECT_EQ(line.cursor(), 1000001);
}

// A text of `units` units, all of one letter, so that each round's text tells which round made it.
QString round(int units, int n)
{
    return QString(units, QChar(u'a' + n));
}

qsizetype bytes(const QString &text)
{
    return text.size() * qsizetype(sizeof(QChar));
}

// Select all and paste, round after round: the history stays within its
// budget while the text changes length (or holds just the newest round where
// that alone is larger), and what it keeps undoes and redoes to the texts
// those rounds left, newest first.
TEST(LineTextTest, RepeatedPastesOverEverythingKeepTheHistoryWithinItsBudget)
{
    const int sizes[] = {400000, 700000, 300000, 900000, 500000, 600000, 800000, 400000};
    LineText line;
    line.setText(round(500000, 25));
    std::vector<QString> texts{line.text()};
    for (int n = 0; n < int(std::size(sizes)); ++n) {
        line.selectAll();
        line.paste(round(sizes[n], n));
        texts.push_back(line.text());
        // The newest round holds the text it replaced and the one it pasted, and a few entries.
        const qsizetype newest = bytes(texts[n]) + bytes(texts[n + 1]) + 1024;
        EXPECT_LE(line.historyBytes(), std::max(LineText::HistoryFactor * bytes(line.text()), newest)) << "round " << n;
    }

    int kept = 0;
    while (line.isUndoAvailable()) {
        line.undo();
        ++kept;
        ASSERT_EQ(line.text(), texts[texts.size() - 1 - kept]) << "undo " << kept;
    }
    EXPECT_GE(kept, 1);
    EXPECT_LT(kept, int(std::size(sizes)));
    for (int n = kept; n > 0; --n) {
        line.redo();
        ASSERT_EQ(line.text(), texts[texts.size() - n]) << "redo to " << n;
    }
    EXPECT_FALSE(line.isRedoAvailable());
}

// The newest step stays however large it is; a later edit lets it go once
// the text it left is too short to pay for it.
TEST(LineTextTest, TheNewestStepStaysEvenAboveTheBudget)
{
    LineText line;
    line.setText(round(1000000, 0));
    line.selectAll();
    line.paste(QStringLiteral("x"));
    EXPECT_GT(line.historyBytes(), LineText::HistoryFloor);
    line.undo();
    EXPECT_EQ(line.text(), round(1000000, 0));
    line.redo();
    line.insert(QStringLiteral("y"));
    EXPECT_LE(line.historyBytes(), LineText::HistoryFloor);
    line.undo();
    EXPECT_EQ(line.text(), QStringLiteral("x"));
    EXPECT_FALSE(line.isUndoAvailable());
}

// Small edits in a long text never reach the budget: every one of them comes back.
TEST(LineTextTest, SmallEditsInALongTextAllStayUndoable)
{
    const QString original = round(1000000, 0);
    LineText line;
    line.setText(original);
    for (int n = 0; n < 200; ++n) {
        line.setCursorPosition(n * 5000);
        if (n % 2)
            line.insert(QStringLiteral("汉字"));
        else
            line.del();
    }
    int steps = 0;
    while (line.isUndoAvailable()) {
        line.undo();
        ++steps;
    }
    EXPECT_EQ(steps, 200);
    EXPECT_EQ(line.text(), original);
}

} // namespace
} // namespace zelvorin::test
