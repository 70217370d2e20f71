#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

class QPlainTextEdit;
class QTextBlock;
class QTextBlockFormat;
class QTextDocument;

namespace zelvorin {

// The one place where the editor's text and the text the cipher sees meet.
// The cipher, the encrypted-look test and every position they report use CR
// LF between lines; the editor holds one block per line. A line longer than
// a few thousand units (an encrypted document is one line of millions) is
// held in several blocks, each after the first marked as continuing its
// line, because the editor lays out a block as a whole. Lookups of a single
// position cost the same for any document size.

// A text with CR LF, a lone CR or a lone LF between lines, as the editor holds it.
QString toEditorText(const QString &text);

// The longest part of a line that one block holds.
inline constexpr qsizetype lineBlockLength = 4096;

// Whether the block continues the line of the block before it.
bool continuesLine(const QTextBlock &block);

// The format of a block that continues the line before it. A document that
// gets such blocks must be told so, before its change is announced.
QTextBlockFormat continuationFormat();
void noteContinuedLines(QTextDocument *document);
// Whether some blocks of the document may continue a line.
bool hasContinuedLines(const QTextDocument *document);

class DocumentView {
public:
    explicit DocumentView(const QTextDocument *document);

    // Replaces the editor's text, without signals; the caller runs what a
    // change runs. The old text goes first and the new one is turned into the
    // editor's form in its own place where it can be, so that the editor's
    // store and a single copy of the text are all that is held at once.
    static void setText(QPlainTextEdit *editor, QString text);

    // The whole text with CR LF between lines.
    QString text() const;
    qsizetype length() const;
    // The code unit at a 0-based index of that text, or nothing beyond its end.
    std::optional<char16_t> unitAt(qsizetype index) const;
    // The editor position of a 0-based index; both units of a CR LF give the line break.
    int editorPosition(qsizetype index) const;
    // The 0-based index of an editor position.
    qsizetype index(int editorPosition) const;

private:
    qsizetype blockStart(const QTextBlock &block) const;
    // The number of the block holding a 0-based index (the last one it can be).
    int blockOf(qsizetype index) const;

    const QTextDocument *m_document;
    // Where each block starts in the CR LF text, when some blocks continue a line.
    std::vector<qsizetype> m_starts;
};

} // namespace zelvorin
