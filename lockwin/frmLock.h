#pragma once

#include "cipher/textcipher.h"
#include "lockwin/eventpump.h"
#include "lockwin/locklayout.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zelvorin {

class DocumentEdit;
class frmProgress;

// The encryption window: one plain-text document at a time, opened from and
// saved to a file, encrypted or decrypted as a whole with the typed password.
// The document goes to the cipher with CR LF between lines (DocumentView maps
// it to and from the editor) and the result replaces it; meanwhile this window
// hides behind the progress window and serves the cipher as its host. Every
// change of the document re-enables the buttons and guesses from ten samples
// whether it looks encrypted, which alone enables the decrypt button.
// Closing the window shows the main window again and deletes this one.
class frmLock : public QWidget, public CipherHost {
    Q_OBJECT

public:
    explicit frmLock(QWidget *mainWindow = nullptr);
    ~frmLock() override;

    QString MD5(const QString &sMessage);
    QString LockFile(const QString &Smsg, const QString &Password);
    QString UnLockFile(const QString &Smsg, const QString &Password);
    void Progress(float x, float Max, double StartTime) override;

    // CipherHost
    void setProgressTitle(const QString &title) override;
    void setProgressMaximum(float maximum) override;
    void yield() override;
    void showMessage(const QString &text, MessageIcon icon, const QString &title) override;
    void showLockAndSelect(int start, int length) override;
    double now() override;

    // The document with CR LF between lines, as the cipher reads and writes it.
    QString documentText() const;
    // Takes the text's place in memory where it can: pass the text moved.
    void setDocumentText(QString text);

    // The progress window, created hidden on first use; null once unloaded.
    frmProgress *progressWindow();

    QGroupBox *fraLock;
    QLabel *LabFileName;
    DocumentEdit *Rtb;
    QFrame *fraPassword;
    QLabel *labPassword;
    QLineEdit *txtPassword;
    QCheckBox *Check;
    QGroupBox *fraCmds;
    QPushButton *CmdUnlockOpen;
    QPushButton *CmdSave;
    QPushButton *CmdLock;
    QPushButton *CmdUnlock;
    QPushButton *CmdClear;
    QPushButton *CmdExit;

    // The open and save dialogs' state: the path last chosen, offered again next time.
    struct CommonDialog {
        QString FileName;
    } Cd;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void connectControls();
    void layOut();
    void applyPlaces();
    void openDocument();
    void saveDocument();
    void clearDocument();
    void maskPassword();
    void documentChanged();
    QString readDocumentText() const;
    void encryptDocument();
    void decryptDocument();
    bool confirmRecoverable(const QString &document, const QString &Password);
    void selectInDocument(qsizetype start, qsizetype length);
    void unloadProgress();
    void showProgressFigures();
    QWidget *messageParent();

    QPointer<QWidget> m_mainWindow;
    QPointer<frmProgress> m_progress;
    LockPlaces m_places;
    // The outer size the places were last fitted to.
    QSize m_laidOutFor;
    // While a command runs, the figures of the last Progress call wait for
    // the next pump (or message): nothing can show them before, and turning
    // them into text on every call would cost more than the cipher.
    struct ProgressFigures {
        float x;
        float Max;
        double elapsed;
    };
    std::optional<ProgressFigures> m_progressFigures;
    bool m_deferProgress = false;
    // The figures the progress window's labels show.
    struct ShownFigures {
        float Max = 0;
        qint64 seconds = 0;
        int percent = 0;
    } m_shown;
    EventPump m_pump;
    bool m_centred = false;
};

} // namespace zelvorin
