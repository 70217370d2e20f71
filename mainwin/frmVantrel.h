#pragma once

#include "convert/reverse.h"
#include "mainwin/imagelist.h"
#include "mainwin/settingsfile.h"
#include "mainwin/settingsrecord.h"
#include "ui/picturebox.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zelvorin {

class FittedLabel;
class TextBox;
class TopmostCheck;
class frmOptions;

// The main window and the program's start-up object. Constructing it runs the
// start-up: it reads TXT2CODE.ini from the current directory (or takes the
// defaults), applies it and shows itself. The character box and the three code
// boxes meet the conversion logic through the arrow buttons: each handler reads
// the settings record afresh, calls a converter with this window as its host
// (progress bar, error messages, selection in a code box) and shows the result.
// The options dialog, the About box and the encryption window work on this
// window through its public settings record and controls.
class frmVantrel : public QWidget, public SettingsRecord, public ConvertHost {
    Q_OBJECT

public:
    explicit frmVantrel(QWidget *parent = nullptr);
    ~frmVantrel() override;

    // Clears the default flag of the four arrow buttons.
    void UnDefault();

    // The options dialog; the first use after start or after it was closed
    // loads it, hidden.
    frmOptions &options();

    // The options dialog and the About box hold this window while they are
    // open: held, it saves CheckTop's state in frmtop, stops being topmost, is
    // disabled and ignores a close request; released, it is enabled and
    // CheckTop gets back the state saved in frmtop.
    void holdForDialog(bool held);

    QString Txt2CodeH(const QString &Smsg, const QString &Sign, qint16 Style);
    QString Txt2CodeD(const QString &Smsg, const QString &Sign);
    QString Asc2Uni(const QString &Smsg, const QString &Sign);
    QString Convert(const QString &Smsg, const QString &RePlace, const QString &BeRePlace);
    QString NumH2Asc(const QString &Smsg, const QString &Sign);
    QString NumD2Asc(const QString &Smsg, const QString &Sign);
    QString Uni2Asc(const QString &Smsg, const QString &Sign);

    // ConvertHost
    void setShown(bool shown) override;
    void setMaximum(int maximum) override;
    void setValue(int value) override;
    void showError(const QString &text, const QString &title) override;
    void focusAndSelect(CodeBox box, int start, int length) override;

    TextBox *TxtAsc;
    TextBox *TxtNumH;
    TextBox *TxtNumD;
    TextBox *TxtUni;
    QPushButton *CmdTxt2Code;
    QPushButton *CmdNumH2ASC;
    QPushButton *CmdNumD2ASC;
    QPushButton *CmdUni2Asc;
    QPushButton *CmdClear;
    QPushButton *CmdConvert; // its "Tag" property holds the toggle state, "0" or "1"
    QPushButton *CmdAbout;
    QPushButton *CmdExit;
    QPushButton *CmdLock;
    QPushButton *cmdOptions;
    TopmostCheck *CheckTop; // every change of its state switches topmost
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label6;
    FittedLabel *Label4; // the usage text, kept above CheckTop, Label5 and Label7
    QLabel *Label5;
    QLabel *Label7;
    QLabel *LabVer;
    PictureBox *ImgBack;
    QProgressBar *ProgressBar;
    QTimer *timIcon;
    ImageList istBack; // Tag: the number of the default built-in background
    ImageList istIcon; // Tag: the frame the next tick shows

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void connectControls();
    void startUp();
    bool applySettingsFile(const QString &path);
    bool applyDefaults();
    void invalidFileFallback(const QString &path);
    void missingComponent();
    void setDefaultSeparators();
    bool setBuiltInBackground(const QString &number);
    void centre();
    void arrangeControls();
    void switchTopmost();
    void nextIconFrame();
    void openLock();
    void openAbout();
    void openOptions();
    void convertForward();
    void toggleSeparators();
    void clearBoxes();
    void setToggleState(bool spacesShown);
    void makeDefault(QPushButton *button);
    TextBox *codeBox(CodeBox box) const;

    IniFieldArray IniFields;
    QPointer<frmOptions> m_options;
    QSize m_laidOutFrame; // the outer size the last layout worked from
};

} // namespace zelvorin
