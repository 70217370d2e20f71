#include "lockwin/frmLock.h"

#include "assets/assets.h"
#include "cipher/md5.h"
#include "lockwin/busypointer.h"
#include "lockwin/documentedit.h"
#include "lockwin/documentfile.h"
#include "lockwin/documentview.h"
#include "lockwin/encryptedlook.h"
#include "lockwin/frmProgress.h"
#include "lockwin/progressfigures.h"
#include "lockwin/roundtrip.h"
#include "ui/colors.h"
#include "ui/filedialogs.h"
#include "ui/fittingfont.h"
#include "ui/messagebox.h"
#include "ui/topmost.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <cmath>
#include <qdrawutil.h>

namespace zelvorin {
namespace {

const QString lockTitle = QStringLiteral("文件加密");

QRect pixelRect(const TwipsRect &place)
{
    return QRect(twipsToPixels(int(place.left)), twipsToPixels(int(place.top)), twipsToPixels(int(place.width)),
                 twipsToPixels(int(place.height)));
}

template <typename W> W *makeControl(QWidget *parent, const char *name, const TwipsRect &place)
{
    auto *widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(pixelRect(place));
    return widget;
}

void fillBack(QWidget *widget, qint32 colorNumber)
{
    widget->setAutoFillBackground(true);
    setBackColor(widget, colorFromNumber(colorNumber));
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QString &toolTip,
                        qint32 colorNumber, const TwipsRect &place)
{
    auto *button = makeControl<QPushButton>(parent, name, place);
    button->setText(caption);
    button->setToolTip(toolTip);
    setBackColor(button, colorFromNumber(colorNumber));
    return button;
}

FileDialogRequest textDocumentRequest(const QString &fileName)
{
    FileDialogRequest request;
    request.filter = QStringLiteral("文本文档(*.txt);;所有文件(*.*)");
    request.fileName = fileName;
    return request;
}

// A check box whose caption wraps onto a second line when its box is narrow.
class WrappingCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        option.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
        // The box reaches down to its frame's border line, which the caption leaves free.
        const QRect inFrame = parentWidget()->contentsRect().translated(-pos());
        const QRect caption = rect().adjusted(option.rect.right() + 4, 0, 0, 0) & inFrame;
        // Both lines must show, whatever font the system gives.
        painter.setFont(fittingFont(font(), [&](const QFontMetrics &metrics) {
            return metrics.boundingRect(caption, Qt::TextWordWrap, text()).height() <= caption.height();
        }));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, text());
    }
};

// A frame whose etched border runs through the middle of its caption. The
// style's own border runs below the caption, where it would cross the path
// label's text.
class CaptionFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionGroupBox box;
        initStyleOption(&box);
        const QRect caption =
            style()->subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, this).translated(6, 0);
        painter.save();
        painter.setClipRegion(QRegion(rect()).subtracted(caption.adjusted(-2, 0, 2, 0)));
        qDrawShadeRect(&painter, rect().adjusted(0, caption.center().y(), 0, 0), palette(), true);
        painter.restore();
        painter.drawItemText(caption, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), title(),
                             QPalette::WindowText);
    }
};

// The path label is placed reaching under the document's top edge, which
// covers it: its text keeps to the part above the document, in a font whose
// letters fit there whole.
class PathLabel : public QLabel {
public:
    using QLabel::QLabel;

    void keepAbove(const QWidget *document) { m_document = document; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const int free = m_document ? std::clamp(m_document->y() - y(), 0, height()) : height();
        // Chinese letters and the Latin letters reaching lowest.
        const QString tallest = QStringLiteral("路径gjpqy");
        const QFont font = fittingFont(this->font(), [&](const QFontMetrics &metrics) {
            return metrics.tightBoundingRect(tallest).height() <= free;
        });
        const QRect ink = QFontMetrics(font).tightBoundingRect(tallest);
        QPainter painter(this);
        painter.setFont(font);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QPoint(0, (free - ink.height()) / 2 - ink.top()), text());
    }

private:
    const QWidget *m_document = nullptr;
};

// The character at `index` for a message, a surrogate pair whole.
QString characterAt(const QString &text, qsizetype index)
{
    const bool pair = text[index].isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate();
    return text.mid(index, pair ? 2 : 1);
}

// A count with its thousands set apart by commas, whatever the system's
// locale: the messages are Chinese and write their figures so.
QString groupedNumber(qsizetype number)
{
    QLocale c = QLocale::c();
    c.setNumberOptions({});
    return c.toString(number);
}

} // namespace

frmLock::frmLock(QWidget *mainWindow) : QWidget(nullptr), m_mainWindow(mainWindow), m_places(lockDesignPlaces())
{
    setObjectName(QStringLiteral("frmLock"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(lockTitle);
    resize(twipsToPixels(8535), twipsToPixels(6450));
    fillBack(this, 0x80C0FF);
    setWindowIcon(QIcon(lockIconPath()));
    setCursor(QCursor(QPixmap(mousePointerPath()), 0, 0));
    setMouseTracking(true);
    createControls();
    connectControls();

    setTopmost(this, false);
    CmdSave->setEnabled(false);
    CmdLock->setEnabled(false);
    CmdUnlock->setEnabled(false);
}

frmLock::~frmLock() = default;

void frmLock::createControls()
{
    fraLock = makeControl<CaptionFrame>(this, "fraLock", m_places.fraLock);
    fraLock->setTitle(QStringLiteral("功能模块"));
    fraLock->setToolTip(QStringLiteral("文件加密模块"));
    fillBack(fraLock, 0x8080FF);
    setForeColor(fraLock, palette().color(QPalette::Highlight));
    // The window's own pointer is for its margins; the frame and its controls keep the usual ones.
    fraLock->setCursor(Qt::ArrowCursor);

    auto *pathLabel = makeControl<PathLabel>(fraLock, "LabFileName", m_places.LabFileName);
    LabFileName = pathLabel;

    Rtb = makeControl<DocumentEdit>(fraLock, "Rtb", m_places.Rtb);
    pathLabel->keepAbove(Rtb);

    fraPassword = makeControl<QFrame>(fraLock, "fraPassword", m_places.fraPassword);
    fraPassword->setFrameShape(QFrame::Box);
    fillBack(fraPassword, 0xFFFFC0);

    labPassword = makeControl<QLabel>(fraPassword, "labPassword", {120, 195, 375, 255});
    labPassword->setText(QStringLiteral("密码"));

    txtPassword = makeControl<QLineEdit>(fraPassword, "txtPassword", m_places.txtPassword);
    txtPassword->setToolTip(QStringLiteral("在此栏处输入密码"));
    txtPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    setBackColor(txtPassword, colorFromNumber(0x80FFFF));

    Check = makeControl<WrappingCheckBox>(fraPassword, "Check", m_places.Check);
    Check->setText(QStringLiteral("是否以*号显示密码"));
    Check->setToolTip(QStringLiteral("打上勾则密码以“*”字符显示"));
    // Its back colour is the frame's; left unpainted, the frame's border
    // line along the box's lower edge stays in sight.
    setBackColor(Check, colorFromNumber(0xFFFFC0));

    fraCmds = makeControl<CaptionFrame>(fraLock, "fraCmds", m_places.fraCmds);
    fraCmds->setTitle(QStringLiteral("按钮"));
    fillBack(fraCmds, 0xC0FFC0);
    setForeColor(fraCmds, colorFromNumber(0xFF8080));

    CmdUnlockOpen = makeButton(fraCmds, "CmdUnlockOpen", QStringLiteral("打开文件"), QStringLiteral("打开文件"),
                               0xFFC0C0, {120, 600, 855, 495});
    CmdSave = makeButton(fraCmds, "CmdSave", QStringLiteral("保存文件"), QStringLiteral("保存文件"), 0x80C0FF,
                         {120, 1320, 855, 495});
    CmdLock = makeButton(fraCmds, "CmdLock", QStringLiteral("加密文件"), QStringLiteral("点此按钮进行文件加密"),
                         0xFF80FF, {120, 2040, 855, 495});
    CmdUnlock = makeButton(fraCmds, "CmdUnlock", QStringLiteral("解密文件"), QStringLiteral("点此按钮进行文件解密"),
                           0xFF8080, {120, 2760, 855, 495});
    CmdClear = makeButton(fraCmds, "CmdClear", QStringLiteral("清空"), QStringLiteral("清空"), 0x80FF80,
                          {120, 3480, 855, 495});
    CmdExit =
        makeButton(fraCmds, "CmdExit", QString(), QStringLiteral("退出文件加密"), 0x8080FF, {360, 4320, 400, 400});
    CmdExit->setIcon(QIcon(exitButtonPath()));
    CmdExit->setIconSize(QSize(18, 18));
}

void frmLock::connectControls()
{
    connect(CmdUnlockOpen, &QPushButton::clicked, this, &frmLock::openDocument);
    connect(CmdSave, &QPushButton::clicked, this, &frmLock::saveDocument);
    connect(CmdClear, &QPushButton::clicked, this, &frmLock::clearDocument);
    connect(CmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(Check, &QCheckBox::clicked, this, &frmLock::maskPassword);
    connect(Rtb, &QPlainTextEdit::textChanged, this, &frmLock::documentChanged);
    connect(CmdLock, &QPushButton::clicked, this, &frmLock::encryptDocument);
    connect(CmdUnlock, &QPushButton::clicked, this, &frmLock::decryptDocument);
}

QString frmLock::MD5(const QString &sMessage)
{
    return zelvorin::MD5(sMessage);
}

QString frmLock::LockFile(const QString &Smsg, const QString &Password)
{
    return zelvorin::LockFile(Smsg, Password, *this);
}

QString frmLock::UnLockFile(const QString &Smsg, const QString &Password)
{
    return zelvorin::UnLockFile(Smsg, Password, *this);
}

void frmLock::Progress(float x, float Max, double StartTime)
{
    m_progressFigures = ProgressFigures{x, Max, now() - StartTime};
    if (!m_deferProgress)
        showProgressFigures();
}

// Only the figures that changed are turned into text.
void frmLock::showProgressFigures()
{
    if (!m_progressFigures)
        return;
    const auto [x, Max, elapsed] = *m_progressFigures;
    m_progressFigures.reset();
    frmProgress *window = progressWindow();
    window->ProgressBar->setValue(int(x));
    if (Max != m_shown.Max || window->LabTotal->text().isEmpty()) {
        m_shown.Max = Max;
        window->LabTotal->setText(singleText(Max));
    }
    window->LabNow->setText(singleText(x));
    const qint64 seconds = std::llround(remainingDays(elapsed, x, Max) * 86400.0);
    if (seconds != m_shown.seconds || window->LabTime->text().isEmpty()) {
        m_shown.seconds = seconds;
        window->LabTime->setText(timeOfDayText(double(seconds) / 86400.0));
    }
    const int percent = progressPercent(x, Max);
    if (percent != m_shown.percent || window->LabPercent->text().isEmpty()) {
        m_shown.percent = percent;
        window->LabPercent->setText(QString::number(percent) + u'%');
    }
}

void frmLock::setProgressTitle(const QString &title)
{
    progressWindow()->setWindowTitle(title);
}

void frmLock::setProgressMaximum(float maximum)
{
    progressWindow()->ProgressBar->setMaximum(int(maximum));
}

void frmLock::yield()
{
    if (m_pump.due()) {
        showProgressFigures();
        m_pump.pump();
    }
}

void frmLock::showMessage(const QString &text, MessageIcon icon, const QString &title)
{
    showProgressFigures();
    messageBox(messageParent(), text, icon, title);
}

void frmLock::showLockAndSelect(int start, int length)
{
    show();
    selectInDocument(start, length);
}

double frmLock::now()
{
    return currentDays();
}

QString frmLock::documentText() const
{
    return DocumentView(Rtb->document()).text();
}

void frmLock::setDocumentText(QString text)
{
    {
        const BusyPointer busy;
        DocumentView::setText(Rtb, std::move(text));
    }
    documentChanged();
}

// Before the progress window shows: it would stay blank while a large document is read.
QString frmLock::readDocumentText() const
{
    const BusyPointer busy;
    return documentText();
}

frmProgress *frmLock::progressWindow()
{
    if (!m_progress)
        m_progress = new frmProgress(this);
    return m_progress;
}

void frmLock::unloadProgress()
{
    if (!m_progress)
        return;
    m_progress->unload();
    delete m_progress.data();
}

QWidget *frmLock::messageParent()
{
    if (m_progress && m_progress->isVisible())
        return m_progress;
    return this;
}

void frmLock::showEvent(QShowEvent *event)
{
    if (!m_centred) {
        m_centred = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

void frmLock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// The window manager's frame is known only once the window is on the
// screen, after its first resize; the layout counts the frame.
void frmLock::paintEvent(QPaintEvent *event)
{
    if (frameGeometry().size() != m_laidOutFor)
        layOut();
    QWidget::paintEvent(event);
}

void frmLock::layOut()
{
    m_laidOutFor = frameGeometry().size();
    layoutLock(pixelsToTwips(m_laidOutFor.width()), pixelsToTwips(m_laidOutFor.height()), m_places);
    applyPlaces();
}

void frmLock::applyPlaces()
{
    fraLock->setGeometry(pixelRect(m_places.fraLock));
    LabFileName->setGeometry(pixelRect(m_places.LabFileName));
    Rtb->setGeometry(pixelRect(m_places.Rtb));
    fraPassword->setGeometry(pixelRect(m_places.fraPassword));
    txtPassword->setGeometry(pixelRect(m_places.txtPassword));
    Check->setGeometry(pixelRect(m_places.Check));
    fraCmds->setGeometry(pixelRect(m_places.fraCmds));
}

void frmLock::mouseMoveEvent(QMouseEvent *event)
{
    if (!childAt(event->position().toPoint()))
        setTopmost(this, false);
    QWidget::mouseMoveEvent(event);
}

void frmLock::closeEvent(QCloseEvent *event)
{
    if (m_mainWindow)
        m_mainWindow->show();
    event->accept();
}

void frmLock::openDocument()
{
    const QString path = openFileDialog(this, textDocumentRequest(Cd.FileName));
    if (path.isEmpty())
        return;
    Cd.FileName = path;
    DocumentRead read;
    {
        const BusyPointer busy;
        read = readDocument(path);
    }
    if (!read.document) {
        messageBox(this, QStringLiteral("无法打开文件“%1”:%2").arg(path, read.error), MessageIcon::Error, lockTitle);
        return;
    }
    LabFileName->setText(QStringLiteral("路径:") + path);
    const std::optional<qsizetype> unread = read.document->firstUnreadByte;
    setDocumentText(std::move(read.document->text));
    // Shown over the opened document: saving it would put U+FFFD in place of those bytes for good.
    if (unread)
        messageBox(this,
                   QStringLiteral("文件“%1”中有无法识别的字节,第一个在第%2个字节处。这些字节显示为“\uFFFD”,"
                                  "保存时将被这个替换字符取代,原来的字节不会保留。")
                       .arg(path)
                       .arg(*unread + 1),
                   MessageIcon::Warning, lockTitle);
}

void frmLock::saveDocument()
{
    const QString path = saveFileDialog(this, textDocumentRequest(Cd.FileName));
    if (path.isEmpty())
        return;
    Cd.FileName = path;
    // Only the last three letters count, so "mytxt" passes and "notes" does not.
    if (QFileInfo(path).fileName().right(3).toLower() != u"txt") {
        messageBox(this, QStringLiteral("文件没有保存!只能保存为文件名以txt结尾的文本文档。"), MessageIcon::Information,
                   lockTitle);
        return;
    }
    std::optional<QString> error;
    {
        const BusyPointer busy;
        error = writeDocument(path, documentText());
    }
    if (error)
        messageBox(this, QStringLiteral("无法保存文件“%1”:%2").arg(path, *error), MessageIcon::Error, lockTitle);
}

void frmLock::clearDocument()
{
    LabFileName->clear();
    Rtb->clear();
    txtPassword->clear();
    Cd.FileName.clear();
}

void frmLock::maskPassword()
{
    txtPassword->setEchoMode(Check->isChecked() ? QLineEdit::Password : QLineEdit::Normal);
}

void frmLock::documentChanged()
{
    if (Rtb->document()->isEmpty()) {
        CmdLock->setEnabled(false);
        CmdUnlock->setEnabled(false);
        CmdSave->setEnabled(false);
        return;
    }
    CmdLock->setEnabled(true);
    CmdUnlock->setEnabled(true);
    CmdSave->setEnabled(true);

    // Each sample reads the document as it is then: an edit made while this
    // yields runs its own test first, and the one it interrupted goes on.
    const QPointer<frmLock> self(this);
    qint16 count = 0;
    for (const qsizetype position : encryptedLookPositions(DocumentView(Rtb->document()).length())) {
        yield();
        if (!self)
            return;
        const std::optional<char16_t> unit = DocumentView(Rtb->document()).unitAt(position - 1);
        if (unit && countsAsEncryptedLook(*unit))
            ++count;
    }
    CmdUnlock->setEnabled(looksEncrypted(count));
}

void frmLock::encryptDocument()
{
    const QString Password = txtPassword->text();
    if (Rtb->document()->isEmpty()) {
        messageBox(this, QStringLiteral("你没有打开需要加密的文件,请打开后再按加密按钮!"), MessageIcon::Error,
                   lockTitle);
        return;
    }
    if (Password.isEmpty())
        messageBox(this, QStringLiteral("您没有输入密码!文件将只是转为对应的ASCII编码!"), MessageIcon::Information,
                   lockTitle);
    QString document = readDocumentText();
    if (!confirmRecoverable(document, Password))
        return;

    const QScopedValueRollback deferProgress(m_deferProgress, true);
    progressWindow()->show();
    m_pump.pump();
    QString result = LockFile(document, Password);
    // The editor still holds the text; this copy would only add to the peak.
    document.clear();
    setDocumentText(std::move(result));
    unloadProgress();
    messageBox(this, QStringLiteral("文件加密成功完成!"), MessageIcon::Information, lockTitle);
}

void frmLock::decryptDocument()
{
    const QString Password = txtPassword->text();
    if (Rtb->document()->isEmpty()) {
        messageBox(this, QStringLiteral("你没有打开加密文件,请打开后再按解密按钮!"), MessageIcon::Error, lockTitle);
        return;
    }
    if (Password.isEmpty())
        messageBox(this, QStringLiteral("您没有输入密码!文件将以ASCII编码的方式进行转换!"), MessageIcon::Information,
                   lockTitle);

    QString document = readDocumentText();
    const QScopedValueRollback deferProgress(m_deferProgress, true);
    progressWindow()->show();
    m_pump.pump();
    QString result = UnLockFile(document, Password);
    document.clear();
    if (result.isEmpty()) {
        unloadProgress();
        messageBox(this, QStringLiteral("文件解密失败!"), MessageIcon::Error, lockTitle);
        return;
    }
    setDocumentText(std::move(result));
    unloadProgress();
    messageBox(this, QStringLiteral("文件解密成功完成!"), MessageIcon::Information, lockTitle);
}

// Encrypting a text the format cannot carry back would lose it once the
// encrypted text replaces the document, so the user decides first, told how
// much a decryption would give back different. Only a text with a token that
// does not read back on its own is tried whole; it may still come back (a
// euro sign read together with the letter after it gives both), and then
// there is nothing to ask.
bool frmLock::confirmRecoverable(const QString &document, const QString &Password)
{
    if (!firstUnrecoverable(document, Password))
        return true;
    RoundTripLoss loss;
    {
        // The progress window hides this one while the trial yields, so that no command starts meanwhile.
        const QScopedValueRollback deferProgress(m_deferProgress, true);
        progressWindow()->show();
        m_pump.pump();
        loss = roundTripLoss(document, Password, *this);
        unloadProgress();
    }
    if (!loss.first)
        return true;
    const QString character = characterAt(document, *loss.first);
    selectInDocument(*loss.first, character.size());
    const QString code = QString::number(character.toUcs4().value(0), 16).toUpper().rightJustified(4, u'0');
    const QString text =
        QStringLiteral("第 %1 个字符“%2”(U+%3)不能加密还原:解密后将有 %4 个字符与原文不同。仍然加密吗?")
            .arg(*loss.first + 1)
            .arg(character, code, groupedNumber(loss.units));
    const MessageRequest request{.text = text,
                                 .icon = MessageIcon::Question,
                                 .title = lockTitle,
                                 .buttons = MessageButtons::YesNo,
                                 .defaultAnswer = MessageAnswer::No};
    return messageBox(this, request) == MessageAnswer::Yes;
}

void frmLock::selectInDocument(qsizetype start, qsizetype length)
{
    const DocumentView view(Rtb->document());
    QTextCursor cursor = Rtb->textCursor();
    // Both units of a CR LF map to the one line break, which is then selected whole.
    const int end = std::min(view.editorPosition(start + length - 1) + 1, Rtb->document()->characterCount() - 1);
    cursor.setPosition(view.editorPosition(start));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    Rtb->setTextCursor(cursor);
    Rtb->setFocus();
}

} // namespace zelvorin
