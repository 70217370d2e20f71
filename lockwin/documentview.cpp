#include "lockwin/documentview.h"

#include <QTextBlock>
#include <QTextDocument>

namespace zelvorin {
namespace {

// Where a block starts in the CR LF text: every block before it adds one CR.
qsizetype crLfStart(const QTextBlock &block)
{
    return qsizetype(block.position()) + block.blockNumber();
}

} // namespace

QString toEditorText(const QString &text)
{
    QString editor = text;
    editor.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    editor.replace(u'\r', u'\n');
    return editor;
}

DocumentView::DocumentView(const QTextDocument *document) : m_document(document) {}

QString DocumentView::text() const
{
    QString raw = m_document->toRawText();
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return raw;
}

qsizetype DocumentView::length() const
{
    return qsizetype(m_document->characterCount() - 1) + (m_document->blockCount() - 1);
}

int DocumentView::blockOf(qsizetype index) const
{
    int low = 0;
    int high = m_document->blockCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (crLfStart(m_document->findBlockByNumber(middle)) <= index)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

std::optional<char16_t> DocumentView::unitAt(qsizetype index) const
{
    if (index < 0 || index >= length())
        return std::nullopt;
    const QTextBlock block = m_document->findBlockByNumber(blockOf(index));
    const qsizetype offset = index - crLfStart(block);
    const qsizetype content = block.length() - 1;
    if (offset < content)
        return m_document->characterAt(block.position() + int(offset)).unicode();
    return offset == content ? u'\r' : u'\n';
}

int DocumentView::editorPosition(qsizetype index) const
{
    const QTextBlock block = m_document->findBlockByNumber(blockOf(index));
    const qsizetype offset = std::min(index - crLfStart(block), qsizetype(block.length() - 1));
    return block.position() + int(std::max<qsizetype>(offset, 0));
}

} // namespace zelvorin
