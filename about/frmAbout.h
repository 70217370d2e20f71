#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace zelvorin {

class LinkLabel;
class PictureBox;

// The About box: title, version and author line, the home-page link (handed
// to the shell), the system-information launcher and the buttons of the help,
// version-history and acknowledgement windows. It is made afresh at every
// opening and deleted on close. The window that opens it hands it `hold`:
// hold(true) as the box opens (that window is disabled while the box is open),
// hold(false) as it closes (enabled again, its topmost state restored). The
// box keeps above that window and out of the taskbar. A text window opened
// from here disables the box until that window closes; the box keeps its look
// meanwhile. Esc presses CmdHelp, the cancel button.
class frmAbout : public QDialog {
    Q_OBJECT

public:
    frmAbout(QWidget &owner, std::function<void(bool held)> hold);

    void StartSysInfo();

    PictureBox *Image1;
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

    std::function<void(bool held)> m_hold;
};

} // namespace zelvorin
