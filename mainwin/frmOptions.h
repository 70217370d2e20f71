#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QTimer;

namespace zelvorin {

class frmVantrel;
struct SettingsLineValues;

// The options dialog of the main window. Constructing it is its Load: every
// control is filled from the main window's settings record and controls as
// they are at that moment. The controls hold the user's choices until Apply
// copies them back into the window and the record; OK also writes them to
// the settings file, once the line reads back, as the next start reads it, to
// what the dialog shows. The background choice pending here lives in the record
// (PicStyleTemp, PicPathTemp), and picking a built-in picture changes the
// window's default picture number at once. Closing the dialog deletes it and
// hands the main window back enabled and with its stay-on-top state.
class frmOptions : public QWidget {
    Q_OBJECT

public:
    explicit frmOptions(frmVantrel &main);

    // Selects a background option from code, running its click handling the
    // same way a click does.
    void selectOption(QRadioButton *option);

    // Fills every control from the main window and the settings record as
    // they are now, as Load does.
    void takeMainWindow();

    // Takes the record's separators and check states into their controls.
    void takeSettings();

    // Takes the main window's four box colours into the swatches and the
    // preview boxes.
    void takeBoxColors();

    QTabWidget *SSTab1;

    // "启动"
    QGroupBox *fraSpeed;
    QLabel *labFast;
    QLabel *LabSlow;
    QScrollBar *hsbSpeed;
    QLabel *ImgSpeed;
    QLabel *LabSpeed;
    QGroupBox *fraSign;
    QGroupBox *fraNumH;
    QGroupBox *fraNumD;
    QGroupBox *frmUni;
    QLineEdit *txtSignNumH;
    QLineEdit *txtSignNumD;
    QLineEdit *txtSignUni;
    QCheckBox *chkTop;
    QCheckBox *chkNumH;

    // "背景"
    QGroupBox *fraSetBack;
    QRadioButton *Option1;
    QComboBox *cmbPic;
    QRadioButton *Option2;
    QPushButton *cmdOpen;
    QLineEdit *txtFileName;
    QRadioButton *Option3;
    QGroupBox *fraPreview;
    QLabel *ImgPic;

    // "颜色"
    QGroupBox *fraASCIIColor;
    QGroupBox *frmNumHColor;
    QGroupBox *fraNumDColor;
    QGroupBox *fraUnicodeColor;
    QPushButton *cmdASCIItxtBoxColor;
    QPushButton *cmdASCIIFontColor;
    QPushButton *cmdNumHtxtBoxColor;
    QPushButton *cmdNumHFontColor;
    QPushButton *cmdNumDtxtBoxColor;
    QPushButton *cmdNumDFontColor;
    QPushButton *cmdUnitxtBoxColor;
    QPushButton *cmdUniFontColor;
    QLineEdit *txtASCIIColor;
    QLineEdit *txtNumHColor;
    QLineEdit *txtNumDColor;
    QLineEdit *txtUniColor;

    QPushButton *cmdReset;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *cmdApply;

    QTimer *timSpeed;

    // The common dialog's state between two uses: the colour dialog opens on
    // the colour last chosen in it.
    struct CommonDialog {
        QColor Color = Qt::black;
    } CDOpen;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createStartTab(QWidget *page);
    void createBackgroundTab(QWidget *page);
    void createColorTab(QWidget *page);
    void connectControls();
    void Load();

    void Apply();
    void applyChecked();
    bool separatorsGiven();
    // Says what is wrong with a value, shows the tab of its control and puts the focus there.
    void refuse(QWidget *control, const QString &text);
    // The control that holds settings field 1..16.
    QWidget *controlOf(int field) const;
    SettingsLineValues settingsLine() const;
    // The picture file's path as the next start, from any folder, will find it.
    void takeAbsolutePicturePath();
    void OK();
    void Reset();

    void hsbSpeed_Change(int position);
    void timSpeed_Timer();

    void optionClicked(QRadioButton *option);
    void showBuiltInPicture();
    void cmbPic_Click();
    void cmdOpen_Click();
    // One row of the colour tab: a box of the main window, its two swatches
    // and its preview box.
    struct ColorRow {
        QWidget *box;
        QPushButton *boxSwatch;
        QPushButton *fontSwatch;
        QLineEdit *preview;
    };
    std::array<ColorRow, 4> colorRows() const;
    using ColorSetter = void (*)(QWidget *, const QColor &);
    void pickColor(QPushButton *swatch, QLineEdit *preview, ColorSetter setPreviewColor);
    void showPreview(const QPixmap &picture);

    frmVantrel &m_main;
    QString m_imgSpeedTag;
    QButtonGroup *m_options;
};

} // namespace zelvorin
