#pragma once
// Answers a modal dialog from a test: runs step on the next visible modal window other than
// `after`, once it is shown.
#include <QApplication>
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
