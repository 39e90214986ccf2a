#pragma once
// The pages' number fields: only digit keys are typed, editing and navigation keys pass.
#include <QLineEdit>

class TDigitEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDigitEdit(QWidget* parent = nullptr);
    explicit TDigitEdit(const QString& text, QWidget* parent = nullptr);

    // Typing stops at this many characters (0: no limit). Unlike setMaxLength it never cuts a
    // text that is already longer: setText and a change of the limit keep it whole.
    void SetTypingLimit(int Limit) { FTypingLimit = Limit; }
    int TypingLimit() const { return FTypingLimit; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int FTypingLimit = 0;
};
