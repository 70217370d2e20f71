#pragma once

#include <QLineEdit>
#include <functional>

namespace zelvorin {

// A single-line box without a length limit whose text can be dragged out and
// dropped in. An optional key filter judges every typed character (key
// presses and text committed by an input method alike, never pasted or
// dropped text): it gives the character to enter or an empty text to
// discard it. Announces when it receives the focus.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    using KeyFilter = std::function<QString(char16_t typed)>;

    explicit TextBox(QWidget *parent = nullptr);

    void setKeyFilter(KeyFilter filter);

signals:
    void gotFocus();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QString filtered(const QString &typed) const;

    KeyFilter m_filter;
};

} // namespace zelvorin
