#pragma once
// The main window's password field: digits only, and a paste is checked before it happens.
#include <QLineEdit>

class TPasswordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPasswordEdit(QWidget* parent = nullptr);
    // Checks a text about to be pasted; throws with the message to show when it may not be.
    static void CheckPasteText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void checkedPaste();
};
