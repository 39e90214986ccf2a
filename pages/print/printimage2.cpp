/*
 * Shows a picture file and has the driver load and print it. "Открыть" only previews the file and
 * fills in the file name. "Загрузить из файла" passes that name, with the centring and progress
 * choices, to the driver. The driver reads the file itself and reports the line range it filled,
 * and the page writes that range into the two spin boxes. The print buttons send the range back,
 * so a load followed by a print covers only the loaded lines unless the user edits them. The
 * extended print also copies the ribbon choices before it prints.
 */
#include "pages/print/printimage2.h"

#include "driver/untdriver.h"
#include "pages/print/barcodeform.h"
#include "pages/receipt/receiptform.h"
#include "shell/errorbox.h"
#include "shell/operation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

using namespace printform;
using namespace receiptform;

namespace {

// Uses the same "brentatest" context as the other print pages, so their strings share one
// translation context.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

QSpinBox* lineSpin(QWidget* Parent, const char* Name, int Value, const char* Hint)
{
    auto* s = named(new QSpinBox(Parent), Name);
    // The box sets no limit of its own, so any int can be entered and is passed to the driver
    // unchanged; Hint becomes the tooltip.
    s->setRange(INT_MIN, INT_MAX);
    s->setValue(Value);
    s->setToolTip(QString::fromLatin1(Hint));
    return s;
}

} // namespace

TfmPrintImage2::TfmPrintImage2(QWidget* parent) : TPage(parent), Ribbons(this)
{
    setObjectName(QStringLiteral("fmPrintImage2"));
    setWindowTitle(tr_("Изображение из файла"));

    edtFileName = edit(this, "edtFileName", QString(), 4096, QStringLiteral("FileName"));
    chbCenterImage = barcodeform::checkBox(this, "chbCenterImage", tr_("Центрировать"), true, "CenterImage");
    chbShowProgress = barcodeform::checkBox(this, "chbShowProgress", tr_("Прогресс"), false, "ShowProgress");
    seFirstLineNumber = lineSpin(this, "seFirstLineNumber", 1, "FirstLineNumber");
    seLastLineNumber = lineSpin(this, "seLastLineNumber", 200, "LastLineNumber");
    Image = named(new QLabel(this), "Image");
    // The label keeps the picture at its natural size in the top-left corner, and the resizable
    // scroll area adds scroll bars when the picture is larger than the view.
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* scroll = named(new QScrollArea(this), "pnlImage");
    scroll->setWidget(Image);
    scroll->setWidgetResizable(true);

    QPushButton* btnOpen = button(this, "btnOpen", tr_("Открыть"), QString());
    QPushButton* btnLoad = button(this, "btnLoadImage", tr_("Загрузить из файла"), QStringLiteral("LoadImage"));
    QPushButton* btnDraw = button(this, "btnDraw", tr_("Печать"), QStringLiteral("Draw"));
    QPushButton* btnDrawEx = button(this, "btnDrawEx", tr_("Расширенная печать"), QStringLiteral("DrawEx"));

    auto* fields = new QGridLayout;
    addRow(fields, 0, tr_("Файл:"), edtFileName);
    fields->addWidget(btnOpen, 0, 2);
    auto* options = new QHBoxLayout;
    options->addWidget(chbCenterImage);
    options->addWidget(chbShowProgress);
    options->addStretch(1);
    fields->addLayout(options, 1, 1, 1, 2);
    addRow(fields, 2, tr_("Номер первой строки:"), seFirstLineNumber);
    addRow(fields, 3, tr_("Номер последней строки:"), seLastLineNumber);
    fields->addLayout(Ribbons.Grid(), 4, 0, 1, 3);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnLoad);
    buttons->addWidget(btnDraw);
    buttons->addWidget(btnDrawEx);
    buttons->addStretch(1);

    auto* body = new QVBoxLayout;
    body->addLayout(fields);
    body->addLayout(buttons);
    body->addWidget(scroll, 1);
    setBody(this, body);

    connect(btnOpen, &QPushButton::clicked, this, [this] {
        Guarded(this, [this] {
            // The dialog starts at the current file name when there is one, and at the program's
            // directory otherwise.
            const QString start = edtFileName->text().isEmpty() ? QCoreApplication::applicationDirPath() : edtFileName->text();
            const QString path = QFileDialog::getOpenFileName(this, tr_("Открыть"), start,
                                                              tr_("Изображения (*.bmp *.png *.jpg *.jpeg)") + QStringLiteral(";;") +
                                                                  tr_("Все файлы (*)"));
            // An empty path means the dialog was cancelled and nothing changes; a path that cannot
            // be read as a picture leaves the preview and the file name as they were.
            if (!path.isEmpty() && !OpenImage(path))
                ShowError(this, tr_("Не удалось открыть изображение"));
        });
    });
    ConnectOperation(btnLoad, this, [this] { LoadImage(); });
    // Plain print sends only the line range, and the ribbon settings stay whatever the driver
    // already holds; DrawEx below copies the Ribbons choices first.
    ConnectOperation(btnDraw, this, [this] {
        TDriver& D = Driver();
        D.setFirstLineNumber(seFirstLineNumber->value());
        D.setLastLineNumber(seLastLineNumber->value());
        D.Draw();
    });
    ConnectOperation(btnDrawEx, this, [this] {
        TDriver& D = Driver();
        Ribbons.CopyTo(D);
        D.setFirstLineNumber(seFirstLineNumber->value());
        D.setLastLineNumber(seLastLineNumber->value());
        D.DrawEx();
    });
}

bool TfmPrintImage2::OpenImage(const QString& Path)
{
    // A null image means the file could not be read as a picture, and the early return keeps the
    // old preview and file name.
    const QImage img(Path);
    if (img.isNull())
        return false;
    Image->setPixmap(QPixmap::fromImage(img));
    edtFileName->setText(Path);
    return true;
}

void TfmPrintImage2::LoadImage()
{
    // The driver's progress window lets events through; the operation bracket keeps the shell
    // busy meanwhile, so nothing else starts and the window does not close under the call.
    TDriver& D = Driver();
    // LineNumber is reset to 1 on every load, before the progress, centring and file settings are
    // sent.
    D.setLineNumber(1);
    D.setShowProgress(chbShowProgress->isChecked());
    D.setCenterImage(chbCenterImage->isChecked());
    D.setFileName(edtFileName->text());
    D.LoadImage();
    // The range the driver reports, whatever the result.
    seFirstLineNumber->setValue(D.FirstLineNumber());
    seLastLineNumber->setValue(D.LastLineNumber());
}
