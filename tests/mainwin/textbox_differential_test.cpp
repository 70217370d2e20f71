// Random edit sequences applied to a TextBox and to the platform's QLineEdit
// side by side: after every step both hold the same text, caret, selection
// and undo state.

#include "mainwin/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QTextCharFormat>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <memory>

namespace zelvorin::test {
namespace {

// Pieces that exercise words, punctuation, surrogate pairs and grapheme
// clusters: Latin words, hexadecimal code strings, Chinese, characters beyond
// the BMP, combining accents, flags and joined emoji, controls.
const QStringList Pieces = {
    QStringLiteral("hello"),
    QStringLiteral("world"),
    QStringLiteral(" "),
    QStringLiteral("  "),
    QStringLiteral("%41%BABA"),
    QStringLiteral(",65,-17734"),
    QStringLiteral(",0041,6C49"),
    QStringLiteral("汉字"),
    QStringLiteral("中文输入"),
    QStringLiteral("，。"),
    QStringLiteral("e\u0301"),
    QStringLiteral("a\u0308\u0301"),
    QStringLiteral("\U00020000"),
    QStringLiteral("\U0002A6D6x"),
    QStringLiteral("\U0001F1E8\U0001F1F3"),
    QStringLiteral("\U0001F468\u200D\U0001F469"),
    QStringLiteral("\u2764\uFE0F"),
    QStringLiteral("."),
    QStringLiteral("--"),
    QStringLiteral("(a+b)"),
    QStringLiteral("\t"),
    QStringLiteral("\n"),
    QStringLiteral("x.y"),
    QStringLiteral("\u00A0"),
};

// The same with Hebrew and Arabic (which turn the arrows round when they lead
// the text) and clusters longer than any stretch read around the caret at
// first. Both sides lay out texts with right-to-left runs whole
// at every step, so these sequences paste less.
const QStringList BidiPieces =
    Pieces +
    QStringList{
        QStringLiteral("שלום "),
        QStringLiteral("עולם 123"),
        QStringLiteral("مرحبا بالعالم"),
        QStringLiteral("\u05D0\u05B8"),
        QStringLiteral(
            "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\u200D\U0001F468\u200D\U0001F469"
            "\u200D\U0001F467\u200D\U0001F466\u200D\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466"),
        QStringLiteral("\U0001F1E6\U0001F1E8\U0001F1F3\U0001F1E8\U0001F1F3\U0001F1E8\U0001F1F3\U0001F1E8\U0001F1F3"),
        QStringLiteral("o\u0323\u0302\u0323\u0302\u0323\u0302\u0323\u0302\u0323\u0302\u0323\u0302\u0323\u0302"),
    };

// The same with syllables of Indic scripts (conjuncts, vowel signs, a virama
// before a joiner or a non-joiner), Thai with its tone marks and SARA AM,
// and a Hebrew word that has the whole line laid out. The line edit shapes
// them again at every step, so these sequences paste less.
const QStringList SyllablePieces = Pieces + QStringList{
                                                QStringLiteral("\u0915\u094D\u0937"),
                                                QStringLiteral("\u0928\u092E\u0938\u094D\u0924\u0947"),
                                                QStringLiteral("\u093F"),
                                                QStringLiteral("\u094D"),
                                                QStringLiteral("\u0915\u094D\u200D"),
                                                QStringLiteral("\u0915\u094D\u200C"),
                                                QStringLiteral("\u09B8\u09CD\u09A4\u09CD\u09B0\u09C0"),
                                                QStringLiteral("\u0B95\u0BCD\u0BB7\u0BBF"),
                                                QStringLiteral("\u0BA4\u0BAE\u0BBF\u0BB4\u0BCD"),
                                                QStringLiteral("\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22"),
                                                QStringLiteral("\u0E04\u0E48\u0E33"),
                                                QStringLiteral("שלום "),
                                            };

// The same with clusters longer than the box lays out of a cluster at once,
// which the line edit shapes whole at every step: short sequences, short pastes.
const QStringList LongClusterPieces =
    Pieces + QStringList{
                 QStringLiteral("\U0001F468") + QStringLiteral("\u200D\U0001F469").repeated(100),
                 QStringLiteral("o") + QStringLiteral("\u0323\u0302").repeated(150),
             };

class Random {
public:
    Random(quint32 seed, const QStringList &pieces) : m_generator(seed), m_pieces(pieces) {}
    int below(int bound) { return bound <= 0 ? 0 : int(m_generator.bounded(quint32(bound))); }
    bool chance(int percent) { return below(100) < percent; }
    QString text(int pieces)
    {
        QString result;
        for (int i = 0; i < pieces; ++i)
            result += m_pieces.at(below(int(m_pieces.size())));
        return result;
    }

private:
    QRandomGenerator m_generator;
    const QStringList &m_pieces;
};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *name;
};

const Key Keys[] = {
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Left, Qt::ShiftModifier, "Shift+Left"},
    {Qt::Key_Right, Qt::ShiftModifier, "Shift+Right"},
    {Qt::Key_Left, Qt::ControlModifier, "Ctrl+Left"},
    {Qt::Key_Right, Qt::ControlModifier, "Ctrl+Right"},
    {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Left"},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Right"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_Home, Qt::ShiftModifier, "Shift+Home"},
    {Qt::Key_End, Qt::ShiftModifier, "Shift+End"},
    {Qt::Key_Backspace, Qt::NoModifier, "Backspace"},
    {Qt::Key_Delete, Qt::NoModifier, "Delete"},
    {Qt::Key_Backspace, Qt::ControlModifier, "Ctrl+Backspace"},
    {Qt::Key_Delete, Qt::ControlModifier, "Ctrl+Delete"},
    {Qt::Key_A, Qt::ControlModifier, "Ctrl+A"},
    {Qt::Key_C, Qt::ControlModifier, "Ctrl+C"},
    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
    {Qt::Key_Y, Qt::ControlModifier, "Ctrl+Y"},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "Ctrl+Shift+Z"},
    {Qt::Key_Insert, Qt::ShiftModifier, "Shift+Insert"},
};

class DifferentialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        line.setMaxLength(INT_MAX);
        for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&line)})
            widget->resize(300, 25);
    }

    // Sends the same event to both boxes.
    void send(const QInputMethodEvent &event)
    {
        const std::unique_ptr<QInputMethodEvent> forBox(event.clone());
        const std::unique_ptr<QInputMethodEvent> forLine(event.clone());
        QCoreApplication::sendEvent(&box, forBox.get());
        QCoreApplication::sendEvent(&line, forLine.get());
    }

    void key(const Key &k)
    {
        QTest::sendKeyEvent(QTest::Click, &box, k.key, QString(), k.modifiers);
        QTest::sendKeyEvent(QTest::Click, &line, k.key, QString(), k.modifiers);
    }

    void type(const QString &character)
    {
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Click, &line, Qt::Key_unknown, character, Qt::NoModifier);
    }

    template <typename Call> void both(Call call)
    {
        call(box);
        call(line);
    }

    // Runs one random step and says what it was.
    QString step(Random &random)
    {
        const int length = int(line.text().size());
        const int position = random.below(length + 1);
        switch (random.below(16)) {
        case 0:
        case 1:
        case 2: {
            // Typed characters; a surrogate pair or a cluster as the keyboard gives it.
            const QString typed = random.text(1 + random.below(3));
            int i = 0;
            while (i < typed.size()) {
                const int units = typed.at(i).isHighSurrogate() && i + 1 < typed.size() ? 2 : 1;
                type(typed.mid(i, units));
                i += units;
            }
            return QStringLiteral("type %1").arg(typed);
        }
        case 3:
        case 4:
        case 5:
        case 6: {
            const Key &k = Keys[random.below(int(std::size(Keys)))];
            key(k);
            return QString::fromLatin1(k.name);
        }
        case 7: {
            const int selected = random.below(length + 1) - random.below(length + 1);
            both([&](auto &w) { w.setSelection(position, selected); });
            return QStringLiteral("setSelection(%1, %2)").arg(position).arg(selected);
        }
        case 8:
            both([&](auto &w) { w.setCursorPosition(position); });
            return QStringLiteral("setCursorPosition(%1)").arg(position);
        case 9: {
            // A long paste: thousands of units of every kind.
            const QString pasted = random.text(longPaste / 10 + random.below(longPaste));
            QGuiApplication::clipboard()->setText(pasted);
            both([](auto &w) { w.paste(); });
            return QStringLiteral("paste %1 units").arg(pasted.size());
        }
        case 10:
            if (random.chance(50)) {
                both([](auto &w) { w.undo(); });
                return QStringLiteral("undo()");
            }
            both([](auto &w) { w.redo(); });
            return QStringLiteral("redo()");
        case 11: {
            const QString inserted = random.text(1 + random.below(4));
            both([&](auto &w) { w.insert(inserted); });
            return QStringLiteral("insert %1").arg(inserted);
        }
        case 12:
            switch (random.below(5)) {
            case 0:
                both([](auto &w) { w.selectAll(); });
                return QStringLiteral("selectAll()");
            case 1:
                both([](auto &w) { w.deselect(); });
                return QStringLiteral("deselect()");
            case 2:
                both([](auto &w) { w.cut(); });
                return QStringLiteral("cut()");
            case 3:
                both([](auto &w) { w.del(); });
                return QStringLiteral("del()");
            default:
                both([](auto &w) { w.backspace(); });
                return QStringLiteral("backspace()");
            }
        case 13:
            return inputMethod(random);
        case 14: {
            // The input method replaces units around the caret with its commit,
            // as far as the text reaches.
            QInputMethodEvent event;
            const int caret = line.cursorPosition();
            const int start = -random.below(std::min(caret, 2) + 1);
            const int replaced = random.below(std::min(length - caret - start, 3) + 1);
            event.setCommitString(random.text(1), start, replaced);
            send(event);
            return QStringLiteral("commit %1 replacing %2 from %3").arg(event.commitString()).arg(replaced).arg(start);
        }
        default:
            if (random.chance(10)) {
                const QString text = random.text(random.below(40));
                both([&](auto &w) { w.setText(text); });
                return QStringLiteral("setText %1").arg(text);
            }
            const Key &k = Keys[random.below(16)];
            key(k);
            return QString::fromLatin1(k.name);
        }
    }

    // A composition: pre-edit shown, then committed, cancelled, or answered
    // with a selection from the input method.
    QString inputMethod(Random &random)
    {
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        const QString preedit = QStringLiteral("zhong");
        QInputMethodEvent composing(preedit, {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), underline},
                                              {QInputMethodEvent::Cursor, int(preedit.size()), 1, QVariant()}});
        send(composing);
        EXPECT_EQ(box.text(), line.text());
        switch (random.below(3)) {
        case 0: {
            QInputMethodEvent commit;
            commit.setCommitString(random.text(1));
            send(commit);
            return QStringLiteral("compose and commit %1").arg(commit.commitString());
        }
        case 1: {
            QInputMethodEvent cancel;
            send(cancel);
            return QStringLiteral("compose and cancel");
        }
        default: {
            const int start = random.below(int(line.text().size()) + 1);
            const int length = random.below(3);
            QInputMethodEvent select(QString(), {{QInputMethodEvent::Selection, start, length, QVariant()}});
            send(select);
            return QStringLiteral("compose and select(%1, %2)").arg(start).arg(length);
        }
        }
    }

    // Where the line edit's redo ends plainly wrong, brings it to where the
    // box ends and says so. Its redo of a selection removed with the caret at
    // the selection's start leaves a selection starting at -1; the box leaves
    // none. Its redo may leave the caret past the text's end or inside a
    // surrogate pair; the box leaves it at the end or after the pair.
    int mendOddRedo()
    {
        if (line.hasSelectedText() && line.selectionStart() < 0) {
            line.deselect();
            return 1;
        }
        const QString &text = line.text();
        const int caret = line.cursorPosition();
        const bool pastEnd = caret > text.size();
        const bool insidePair =
            caret > 0 && caret < text.size() && text.at(caret).isLowSurrogate() && text.at(caret - 1).isHighSurrogate();
        const int boxCaret = box.cursorPosition();
        if (!(pastEnd || insidePair) || text != box.text() || text.isEmpty())
            return 0;
        // Moving the caret marks the next edit as a new undo step in both.
        line.setCursorPosition(boxCaret);
        box.setCursorPosition(boxCaret == 0 ? 1 : 0);
        box.setCursorPosition(boxCaret);
        return 1;
    }

    // After a Brahmic or Thai syllable the line edit's layout lets its caret
    // stop inside an emoji's surrogate pair, and Delete there takes the pair's
    // first unit alone; the box steps over the whole pair. Where a step left
    // the line edit so, the same key once more brings it where the box is.
    int mendSplitPair(const QString &done)
    {
        const QString &text = line.text();
        const int caret = line.cursorPosition();
        const bool inside =
            caret > 0 && caret < text.size() && text.at(caret).isLowSurrogate() && text.at(caret - 1).isHighSurrogate();
        const bool torn = caret < text.size() && text.at(caret).isLowSurrogate() && text != box.text();
        if (!(inside && caret != box.cursorPosition()) && !torn)
            return 0;
        const QString name = done == QStringLiteral("del()") ? QStringLiteral("Delete") : done;
        for (const Key &k : Keys) {
            if (name == QLatin1String(k.name)) {
                QTest::sendKeyEvent(QTest::Click, &line, k.key, QString(), k.modifiers);
                return 1;
            }
        }
        return 0;
    }

    // Runs random sequences of steps; after every step both boxes agree.
    void run(const QStringList &pieces, int sequences)
    {
        constexpr int Steps = 80;
        int oddRedos = 0;
        int splitPairs = 0;
        for (quint32 seed = 1; seed <= quint32(sequences); ++seed) {
            Random random(seed, pieces);
            both([](auto &w) { w.setText(QString()); });
            QStringList done;
            for (int i = 0; i < Steps; ++i) {
                done << step(random);
                if (done.last().endsWith(QStringLiteral("redo()")) ||
                    done.last().startsWith(QStringLiteral("Ctrl+Y")) ||
                    done.last().startsWith(QStringLiteral("Ctrl+Shift+Z")))
                    oddRedos += mendOddRedo();
                splitPairs += mendSplitPair(done.last());
                const auto context = [&] {
                    return QStringLiteral("seed %1, step %2:\n  %3\ntext %4")
                        .arg(seed)
                        .arg(i)
                        .arg(done.mid(std::max<qsizetype>(0, done.size() - 12)).join(QStringLiteral("\n  ")),
                             describe(line.text()))
                        .toStdString();
                };
                ASSERT_EQ(box.text(), line.text()) << context();
                ASSERT_EQ(box.cursorPosition(), line.cursorPosition()) << context();
                ASSERT_EQ(box.selectionStart(), line.selectionStart()) << context();
                ASSERT_EQ(box.selectedText(), line.selectedText()) << context();
                ASSERT_EQ(box.isUndoAvailable(), line.isUndoAvailable()) << context();
                ASSERT_EQ(box.isRedoAvailable(), line.isRedoAvailable()) << context();
            }
        }
        RecordProperty("odd_redos", oddRedos);
        RecordProperty("split_pairs", splitPairs);
    }

    static QString describe(const QString &text)
    {
        return text.size() > 80 ? QStringLiteral("%1 units: %2...").arg(text.size()).arg(text.left(80)) : text;
    }

    int longPaste = 3000; // pieces in a long paste, at most
    TextBox box;
    QLineEdit line;
};

// Undo and redo after typing, Backspace, Delete, a replaced or removed
// selection and pastes, each step apart from the one before by a caret move:
// the caret after every undo and redo stands where the line edit's does
// (where that is past the text's end, at the end).
TEST_F(DifferentialTest, UndoAndRedoLeaveTheCaretWhereTheLineEditDoes)
{
    // A letter is typed; H Home, E End, L Left, R Right, B Backspace, D
    // Delete, S Shift+Left, T Shift+Right, A Ctrl+A, P Ctrl+V of "PQ", Z
    // Ctrl+Z, Y Ctrl+Y.
    const char *const scripts[] = {
        "aHbZZY",       "aHbZZYY",       "abHcdZZYY", "abLLcZZY",      "abcLBBZZYY", "abcHDDLZZYY",
        "abcSSxZZYY",   "abcSSBZY",      "abcHTTxZY", "abHPZY",        "abcLSPZZYY", "aHbEcZZZYYY",
        "abcLLdEeZZYY", "abcLLBHRDZZYY", "abcAxZZYY", "abLcLLdZZZYYY",
    };
    const std::pair<char, std::pair<Qt::Key, Qt::KeyboardModifiers>> keys[] = {
        {'H', {Qt::Key_Home, Qt::NoModifier}},      {'E', {Qt::Key_End, Qt::NoModifier}},
        {'L', {Qt::Key_Left, Qt::NoModifier}},      {'R', {Qt::Key_Right, Qt::NoModifier}},
        {'B', {Qt::Key_Backspace, Qt::NoModifier}}, {'D', {Qt::Key_Delete, Qt::NoModifier}},
        {'S', {Qt::Key_Left, Qt::ShiftModifier}},   {'T', {Qt::Key_Right, Qt::ShiftModifier}},
        {'A', {Qt::Key_A, Qt::ControlModifier}},    {'P', {Qt::Key_V, Qt::ControlModifier}},
        {'Z', {Qt::Key_Z, Qt::ControlModifier}},    {'Y', {Qt::Key_Y, Qt::ControlModifier}},
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("PQ"));
    for (const QString &start : {QString(), QStringLiteral("xyz")}) {
        for (const char *script : scripts) {
            both([&](auto &w) { w.setText(start); });
            for (const char *c = script; *c; ++c) {
                const auto *named = std::find_if(std::begin(keys), std::end(keys),
                                                 [&](const auto &entry) { return entry.first == *c; });
                for (QWidget *widget : {static_cast<QWidget *>(&box), static_cast<QWidget *>(&line)}) {
                    if (named == std::end(keys))
                        QTest::keyClick(widget, *c);
                    else
                        QTest::keyClick(widget, named->second.first, named->second.second);
                }
                const std::string context =
                    start.toStdString() + " then " + script + " up to " + std::string(script, c + 1);
                ASSERT_EQ(box.text(), line.text()) << context;
                EXPECT_EQ(box.cursorPosition(), std::min<qsizetype>(line.cursorPosition(), line.text().size()))
                    << context;
                // The line edit's redo of a selection removed from its start
                // leaves a selection from -1, which the box does not have.
                EXPECT_EQ(box.selectionStart(), line.selectionStart()) << context;
                if (line.selectionStart() >= 0) {
                    EXPECT_EQ(box.selectedText(), line.selectedText()) << context;
                }
            }
        }
    }
}

TEST_F(DifferentialTest, RandomEditsMatchTheLineEdit)
{
    run(Pieces, 60);
}

TEST_F(DifferentialTest, RandomEditsInIndicAndThaiTextMatchTheLineEdit)
{
    longPaste = 300;
    run(SyllablePieces, 30);
}

TEST_F(DifferentialTest, RandomEditsBesideLongClustersMatchTheLineEdit)
{
    longPaste = 10;
    run(LongClusterPieces, 12);
}

TEST_F(DifferentialTest, RandomEditsInRightToLeftTextAndLongClustersMatchTheLineEdit)
{
    longPaste = 300;
    run(BidiPieces, 30);
}

} // namespace
} // namespace zelvorin::test
