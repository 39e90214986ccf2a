#pragma once
// The form base shared by the main window, the pages and the dialogs.
#include <QPointer>
#include <QWidget>

class QPushButton;

class TBaseForm : public QWidget {
    Q_OBJECT
public:
    explicit TBaseForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Disables the form's push buttons (remembering which had the focus) or enables again
    // exactly those it disabled.
    virtual void EnableButtons(bool Value);

protected:
    // Push buttons below root, children before their parent.
    static QList<QPushButton*> ButtonsOf(QWidget* root);
    QPointer<QPushButton> FFocusedButton;
};
