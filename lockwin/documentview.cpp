/*
 * Maps between the editor's blocks and the CR LF text the cipher sees. setText splits each line
 * into blocks of lineBlockLength units, marks every later block of a line through a block-format
 * property and flags the document. A DocumentView built afterwards reads that flag, and only when
 * it is set does it precompute every block's CR LF start; otherwise starts come from block
 * positions. Every index lookup goes through blockStart and the binary search in blockOf. A view
 * reflects the document as it was when built, so it must be built again after the text changes.
 */
#include "lockwin/documentview.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zelvorin {
namespace {

// Set on the document while some of its blocks continue a line.
const char *const continuedLinesProperty = "zelvorinContinuedLines";

// Stored as a bool in each continuing block's format; UserProperty keeps it apart from Qt's own
// format properties.
constexpr int continuesLineProperty = QTextFormat::UserProperty;

// Whether some line of the text is longer than one block holds.
bool hasLongLine(const QString &text)
{
    // A CR or an LF resets the count, so a CR LF pair is two breaks; the answer is true as soon as
    // a line reaches lineBlockLength + 1 units, the first length setText splits.
    qsizetype lineLength = 0;
    for (const QChar unit : text) {
        if (unit == u'\r' || unit == u'\n')
            lineLength = 0;
        else if (++lineLength > lineBlockLength)
            return true;
    }
    return false;
}

} // namespace

QString toEditorText(const QString &text)
{
    QString editor = text;
    // CR LF goes first, so each pair gives one LF rather than two.
    editor.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    editor.replace(u'\r', u'\n');
    return editor;
}

bool continuesLine(const QTextBlock &block)
{
    return block.blockFormat().boolProperty(continuesLineProperty);
}

QTextBlockFormat continuationFormat()
{
    QTextBlockFormat format;
    format.setProperty(continuesLineProperty, true);
    return format;
}

void noteContinuedLines(QTextDocument *document)
{
    document->setProperty(continuedLinesProperty, true);
}

bool hasContinuedLines(const QTextDocument *document)
{
    return document->property(continuedLinesProperty).toBool();
}

DocumentView::DocumentView(const QTextDocument *document) : m_document(document)
{
    if (!hasContinuedLines(m_document))
        return;
    m_starts.reserve(m_document->blockCount());
    qsizetype start = 0;
    // One start per block, by block number. A continuing block starts right after the previous
    // block's text, and any other block adds the two units of CR LF. Blocks "ab", "cd"
    // (continuing) and "e" give 0, 2, 6 in "abcd\r\ne".
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block != m_document->begin() && !continuesLine(block))
            start += 2;
        m_starts.push_back(start);
        // length() counts the block's separator, which has no unit of its own in the CR LF text.
        start += block.length() - 1;
    }
}

void DocumentView::setText(QPlainTextEdit *editor, QString text)
{
    const QSignalBlocker blocker(editor);
    editor->clear();

    // One pass over a text of possibly millions of units: line breaks become
    // the editor's, and every lineBlockLength units of a line a block ends.
    // Without block ends to add, the text only shrinks and is rewritten in
    // its own place.
    const bool inPlace = !hasLongLine(text);
    // Each added block end follows at least lineBlockLength units, so size / lineBlockLength extra
    // units suffice. In place, out never passes i, so writes only touch units already read.
    QString blocks =
        inPlace ? std::move(text) : QString(text.size() + text.size() / lineBlockLength + 1, Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(blocks.data());
    char16_t *out = begin;
    const char16_t *units = inPlace ? begin : reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype size = inPlace ? blocks.size() : text.size();
    std::vector<int> continuing;
    int blockNumber = 0;
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit == u'\r' || unit == u'\n') {
            // The LF of a CR LF pair is consumed here, so the pair gives one break.
            if (unit == u'\r' && i + 1 < size && units[i + 1] == u'\n')
                ++i;
            *out++ = u'\n';
            ++blockNumber;
            lineLength = 0;
            continue;
        }
        // A block never ends between the two halves of a surrogate pair.
        if (lineLength >= lineBlockLength && !QChar::isLowSurrogate(unit)) {
            *out++ = u'\n';
            // Records the number of the block this break opens. A 10000-unit line breaks after
            // units 4096 and 8192, so blocks 1 and 2 are marked. A surrogate pair across the limit
            // lets a block hold 4097 units.
            continuing.push_back(++blockNumber);
            lineLength = 0;
        }
        *out++ = unit;
        ++lineLength;
    }
    // Drops the unused tail: CR LF pairs shrank the text, and the copy's size was only an upper
    // bound.
    blocks.truncate(out - begin);
    text = QString();

    QTextDocument *document = editor->document();
    // Set before setPlainText, and reset when nothing continues, so a flag left by an earlier text
    // does not outlive it.
    document->setProperty(continuedLinesProperty, !continuing.empty());
    editor->setPlainText(blocks);
    blocks = QString();
    if (continuing.empty())
        return;
    // Marking is no edit the user could undo.
    document->setUndoRedoEnabled(false);
    const QTextBlockFormat format = continuationFormat();
    for (const int number : continuing)
        QTextCursor(document->findBlockByNumber(number)).setBlockFormat(format);
    document->setUndoRedoEnabled(true);
}

QString DocumentView::text() const
{
    // Without continuing blocks, each block separator in the raw text is a single U+2029 that
    // becomes CR LF; the reserve adds one unit per separator.
    if (m_starts.empty()) {
        const QString raw = m_document->toRawText();
        QString text;
        text.reserve(raw.size() + m_document->blockCount() - 1);
        for (qsizetype from = 0;;) {
            const qsizetype separator = raw.indexOf(QChar::ParagraphSeparator, from);
            if (separator < 0) {
                text.append(QStringView(raw).mid(from));
                return text;
            }
            text.append(QStringView(raw).mid(from, separator - from));
            text.append(u"\r\n");
            from = separator + 1;
        }
    }
    QString text;
    text.reserve(length());
    // Continuing blocks join their line directly; only the other blocks get CR LF before them.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block != m_document->begin() && !continuesLine(block))
            text.append(QStringLiteral("\r\n"));
        text.append(block.text());
    }
    return text;
}

// Blocks "ab", "cd" and "e" sit at editor positions 0, 3 and 6 and start at 0, 4 and 8 in the CR
// LF text.
qsizetype DocumentView::blockStart(const QTextBlock &block) const
{
    if (m_starts.empty())
        return qsizetype(block.position()) + block.blockNumber(); // every block before it adds one CR
    return m_starts[std::size_t(block.blockNumber())];
}

qsizetype DocumentView::length() const
{
    const QTextBlock last = m_document->lastBlock();
    // Minus one leaves out the last block's end, which adds no CR LF.
    return blockStart(last) + last.length() - 1;
}

int DocumentView::blockOf(qsizetype index) const
{
    int low = 0;
    int high = m_document->blockCount() - 1;
    // Finds the last block whose start is at most index; middle rounds up, so low = middle always
    // moves. An index on a block's CR or LF stays in that block, and a negative one lands in block
    // 0.
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (blockStart(m_document->findBlockByNumber(middle)) <= index)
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
    const qsizetype offset = index - blockStart(block);
    const qsizetype content = block.length() - 1;
    if (offset < content)
        return m_document->characterAt(block.position() + int(offset)).unicode();
    // Offsets past the text name the CR, then the LF: in "ab\r\ncd", index 2 gives CR and 3 gives
    // LF. A block followed by a continuing one never gets here.
    return offset == content ? u'\r' : u'\n';
}

int DocumentView::editorPosition(qsizetype index) const
{
    const QTextBlock block = m_document->findBlockByNumber(blockOf(index));
    // The clamp sends both CR and LF to the block's end, the editor's line break, and a negative
    // index to the block's start.
    const qsizetype offset = std::clamp(index - blockStart(block), qsizetype(0), qsizetype(block.length() - 1));
    return block.position() + int(offset);
}

qsizetype DocumentView::index(int editorPosition) const
{
    const QTextBlock block = m_document->findBlock(editorPosition);
    // A position at a block's end, its line break, gives the index of that line's CR.
    return blockStart(block) + (editorPosition - block.position());
}

} // namespace zelvorin
