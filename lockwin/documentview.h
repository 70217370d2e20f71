#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class QTextDocument;

namespace zelvorin {

// The one place where the editor's text and the text the cipher sees meet.
// The editor holds one line break character between lines; the cipher, the
// encrypted-look test and every position they report use CR LF. Lookups of a
// single position work on the editor's blocks and cost the same for any
// document size.

// A text with CR LF, a lone CR or a lone LF between lines, as the editor holds it.
QString toEditorText(const QString &text);

class DocumentView {
public:
    explicit DocumentView(const QTextDocument *document);

    // The whole text with CR LF between lines.
    QString text() const;
    qsizetype length() const;
    // The code unit at a 0-based index of that text, or nothing beyond its end.
    std::optional<char16_t> unitAt(qsizetype index) const;
    // The editor position of a 0-based index; both units of a CR LF give the line break.
    int editorPosition(qsizetype index) const;

private:
    // The number of the block holding a 0-based index (clamped to the last block).
    int blockOf(qsizetype index) const;

    const QTextDocument *m_document;
};

} // namespace zelvorin
