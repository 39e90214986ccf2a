/*
 * Builds the About dialog: an icon drawn in code spanning the left column, a bold enlarged title,
 * two version rows both filled from TfmMain::VersionText, a clickable site link, and an OK button
 * that accepts the dialog.
 */
#include "shell/about.h"
#include "shell/mainwindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {
// Strings are looked up under one fixed translation context, not this dialog's class name.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// A transparent 64×64 pixmap: a rounded body, a white sheet with three stripes, and two rows of
// four keys.
QPixmap picture()
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 124, 176));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(4, 18, 56, 40, 6, 6);
    p.setBrush(Qt::white);
    p.drawRect(16, 4, 32, 24);
    p.setBrush(QColor(0, 124, 176));
    for (int i = 0; i < 3; ++i)
        p.drawRect(20, 8 + i * 6, 24, 2);
    p.setBrush(QColor(255, 255, 255, 200));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRect(12 + c * 11, 36 + r * 9, 7, 5);
    return pm;
}
} // namespace

QString TfmAbout::SiteUrl() { return QStringLiteral("https://ulmar.example/"); }

TfmAbout::TfmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(tr_("О программе"));
    auto* pic = new QLabel(this);
    pic->setPixmap(picture());
    auto* title = new QLabel(tr_("Драйвер кассовой техники"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    title->setFont(f);
    auto* site = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(SiteUrl()), this);
    site->setTextFormat(Qt::RichText);
    // Clicking the link emits linkActivated, and the system's URL handler opens it.
    connect(site, &QLabel::linkActivated, this, [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* g = new QGridLayout(this);
    // The picture spans rows 0 to 3; the OK button's row 4 spans all three columns.
    g->addWidget(pic, 0, 0, 4, 1, Qt::AlignTop);
    g->addWidget(title, 0, 1, 1, 2);
    g->addWidget(new QLabel(tr_("Версия драйвера:"), this), 1, 1);
    g->addWidget(new QLabel(TfmMain::VersionText(), this), 1, 2);
    g->addWidget(new QLabel(tr_("Версия теста драйвера:"), this), 2, 1);
    g->addWidget(new QLabel(TfmMain::VersionText(), this), 2, 2);
    g->addWidget(site, 3, 1, 1, 2);
    g->addWidget(ok, 4, 0, 1, 3, Qt::AlignRight);
    // The dialog takes its layout's size and cannot be resized.
    g->setSizeConstraint(QLayout::SetFixedSize);
}
