#include "mainwinfixture.h"

#include <QCoreApplication>
#include <QImageReader>

namespace zelvorin::test {
namespace {

// Its own program, so that no other test has loaded the JPEG reader first.
TEST_F(MainWindowTest, WithoutThePictureReaderTheProgramEndsWithoutShowingTheWindow)
{
    // The built-in backgrounds are JPEG pictures; without the image format
    // plugins they cannot be loaded, as when a component is missing.
    QCoreApplication::setLibraryPaths({path(QStringLiteral("no-plugins"))});
    ASSERT_FALSE(QImageReader::supportedImageFormats().contains("jpg"));

    frmVantrel &w = start();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(
        messages.shown[0].text,
        QStringLiteral("您可能缺少某个控件,请将压缩包内的相关控件解压到C:\\Windows\\system32目录下,然后再启动程序."));
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Zelvorin"));
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(ends, 1);
}

} // namespace
} // namespace zelvorin::test
