#pragma once

#include <QFont>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zelvorin {

// The font a value label of the progress window draws its text in: its own,
// made smaller when the text would not fit the box whole.
QFont figureFont(const QLabel *label);

// The progress window: stands in for the encryption window while the cipher
// runs. Creating it hides the encryption window, unloading it shows that
// window again. The cipher sets its title and the bar's maximum; the
// encryption window's Progress fills the labels and the bar.
class frmProgress : public QWidget {
    Q_OBJECT

public:
    explicit frmProgress(QWidget *lockWindow);

    // Closes the window at the end of a command; the user's close box does
    // nothing while the cipher runs.
    void unload();

    QLabel *Label1;
    QLabel *LabTotal;
    QLabel *Label2;
    QLabel *LabNow;
    QLabel *LabPercent;
    QLabel *Label3;
    QLabel *LabTime;
    QProgressBar *ProgressBar;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *m_lockWindow;
    bool m_unloading = false;
};

} // namespace zelvorin
