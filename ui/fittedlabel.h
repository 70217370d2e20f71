#pragma once

#include <QLabel>
#include <QPointer>
#include <vector>

namespace zelvorin {

// A wrapping label drawn from its top whose text stays above the controls
// placed over its lower part, however wide it is and whatever font the system
// gives: its lines move closer or its font gets smaller to fit (fitText).
class FittedLabel : public QLabel {
    Q_OBJECT

public:
    explicit FittedLabel(const QString &text, QWidget *parent = nullptr);

    // Sibling controls whose tops end the room for the text.
    void keepAbove(std::vector<const QWidget *> controls);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int room() const;

    std::vector<QPointer<const QWidget>> m_below;
};

} // namespace zelvorin
