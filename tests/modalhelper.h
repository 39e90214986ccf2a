#pragma once
// Answers a modal dialog from a test: runs step on the next visible modal window other than
// `after`, once it is shown.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

inline void onModal(std::function<void(QWidget*)> step, QWidget* after = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, step, after] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == after || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(w);
    });
    timer->start();
}

// Answers every message box that comes up (with the given button, else its first) and
// remembers "title|text" of each.
class Boxes : public QObject {
public:
    explicit Boxes(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer(answer)
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            seen << box->windowTitle() + u'|' + box->text();
            QAbstractButton* b = box->button(this->answer);
            (b ? b : box->buttons().constFirst())->click();
        });
        timer.start();
    }
    QMessageBox::StandardButton answer;
    QStringList seen;
    QTimer timer;
};
