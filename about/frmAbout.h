#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zelvorin {

class LinkLabel;
class frmVantrel;

// The About box: title, version and author line, the home-page link (handed
// to the shell), the system-information launcher and the buttons of the help,
// version-history and acknowledgement windows. It is made afresh at every
// opening and deleted on close. While it is open the main window is disabled
// (the main window's About button has saved its topmost check box in frmtop
// and cleared it); closing the box enables the main window and puts frmtop
// back into the check box. A text window opened from here disables the box
// until that window closes. Esc presses CmdHelp, the cancel button.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(frmVantrel &main);

    void StartSysInfo();

    QLabel *Image1;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *LabEmail;
    LinkLabel *LabHomePage;
    QPushButton *cmdOK;
    QPushButton *CmdHelp;
    QPushButton *cmdSysInfo;
    QPushButton *cmdThanks;
    QPushButton *cmdVer;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void connectControls();
    void openHomePage();
    void showHelp();
    void showVersions();
    void showThanks();
    void openTextWindow(QWidget *window);

    frmVantrel &m_main;
};

} // namespace zelvorin
