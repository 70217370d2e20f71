#include "lockwin/documentview.h"

#include <QTextDocument>
#include <gtest/gtest.h>

using namespace zelvorin;

namespace {

TEST(DocumentView, EditorTextHasOneBreakPerLine)
{
    EXPECT_EQ(toEditorText(QStringLiteral("a\r\nb\rc\nd\r\n")), QStringLiteral("a\nb\nc\nd\n"));
    EXPECT_EQ(toEditorText(QStringLiteral("\r\n\r\n")), QStringLiteral("\n\n"));
}

TEST(DocumentView, SeesCrLfBetweenLinesAndKeepsOtherCharacters)
{
    QTextDocument document;
    const QString text = QStringLiteral("汉A\u00A0\t\r\n\r\nB\r\n");
    document.setPlainText(toEditorText(text));
    const DocumentView view(&document);
    EXPECT_EQ(view.text(), text);
    ASSERT_EQ(view.length(), text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        EXPECT_EQ(view.unitAt(i), text[i].unicode()) << i;
    EXPECT_EQ(view.unitAt(text.size()), std::nullopt);
    EXPECT_EQ(view.unitAt(-1), std::nullopt);
}

TEST(DocumentView, MapsPositionsToTheEditor)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab\ncd"));
    const DocumentView view(&document);
    // CR LF text "ab\r\ncd": both units of the break map to the editor's break at 2.
    const int expected[] = {0, 1, 2, 2, 3, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(view.editorPosition(i), expected[i]) << i;
}

TEST(DocumentView, EmptyDocumentHasNothing)
{
    QTextDocument document;
    const DocumentView view(&document);
    EXPECT_EQ(view.length(), 0);
    EXPECT_TRUE(view.text().isEmpty());
    EXPECT_EQ(view.unitAt(0), std::nullopt);
}

} // namespace
