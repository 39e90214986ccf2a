/*
 * Builds the "Кодировки" page: a memo filled by one of three static table generators, printed line
 * by line through printform::PrintMemoLines, and loadable from or savable to a file. The buttons
 * join each generator's lines with line feeds and replace the memo's text with them. The print
 * setup fixes the ribbons and the slip check itself, so only the font spin box changes how a table
 * is printed.
 */
#include "pages/print/testencoding.h"

#include "driver/untdriver.h"
#include "pages/print/printform.h"
#include "pages/receipt/receiptform.h"
#include "shell/errorbox.h"
#include "shell/format.h"
#include "shell/memofile.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// A control character cannot stand in a memo line (a NUL would end it, a line feed split it):
// its picture stands there instead.
QChar visible(char16_t c)
{
    // Example: c = 0x0A becomes U+240A, so a line feed shows as a symbol instead of splitting the
    // memo line.
    if (c < 0x20)
        return QChar(char16_t(0x2400 + c));
    if (c == 0x7F)
        return QChar(char16_t(0x2421));
    // Codes 0x80 to 0x9F have no pictures, so all of them show as U+FFFD; everything else,
    // including 0x20 and 0xA0 onwards, passes unchanged.
    if (c >= 0x80 && c < 0xA0)
        return QChar(char16_t(0xFFFD));
    return QChar(c);
}

} // namespace

QStringList TfmTestEncoding::CodePageLines()
{
    QStringList out;
    for (int k = 0; k < 16; ++k) {
        QString s;
        for (int c = k * 16; c < k * 16 + 16; ++c)
            s += visible(char16_t(c));
        out << Format(QStringLiteral("0x%.2x %s"), {k * 16, s});
    }
    return out;
}

// Thirty-two lines of eight numeric character references, such as "&#65;", cover codes 0 to 255,
// so the memo text itself stays ASCII.
QStringList TfmTestEncoding::DeviceCodePageLines()
{
    QStringList out;
    for (int k = 0; k < 32; ++k) {
        QString s;
        for (int c = k * 8; c < k * 8 + 8; ++c)
            s += QStringLiteral("&#%1;").arg(c);
        // This table keeps its lower-case hex ("0xf8").
        out << QStringLiteral("0x%1 %2").arg(k * 8, 2, 16, QChar(u'0')).arg(s);
    }
    return out;
}

// Steps from 0x530 to 0x58F eight code points at a time, 96 points in 12 lines, each line labelled
// with its first code point.
QStringList TfmTestEncoding::ArmenianLines()
{
    QStringList out;
    for (int first = 0x530; first < 0x590; first += 8) {
        QString s;
        for (int c = first; c < first + 8; ++c)
            s += QChar(char16_t(c));
        out << Format(QStringLiteral("0x%.4X: "), {first}) + s;
    }
    return out;
}

TfmTestEncoding::TfmTestEncoding(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTestEncoding"));
    setWindowTitle(tr_("Кодировки"));
    Memo = named(new QPlainTextEdit(this), "Memo");
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    lblLineCount = named(new QLabel(this), "lblLineCount");
    printform::ShowLineCount(Memo, lblLineCount);
    seFontType = named(new QSpinBox(this), "seFontType");
    // The spin box allows font types 1 to 10; its value at print time is what the setup step
    // writes to FontType.
    seFontType->setRange(1, 10);
    seFontType->setValue(1);
    seFontType->setToolTip(QStringLiteral("FontType"));

    QPushButton* btnPrint = button(this, "btnPrint", tr_("Печать"), QStringLiteral("PrintString"));
    btnStop = printform::StopButton(this, "btnStop");
    QPushButton* btnLoad = button(this, "btnLoad", tr_("Загрузить"), QString());
    QPushButton* btnSave = button(this, "btnSave", tr_("Сохранить"), QString());
    QPushButton* btnFont = button(this, "btnFont", tr_("Шрифт (Font)"), QString());
    QPushButton* btnCodePage = button(this, "btnCodePage", tr_("Кодовая страница"), QString());
    QPushButton* btnDeviceCodePage = button(this, "btnDeviceCodePage", tr_("Кодовая страница ФР"), QString());
    QPushButton* btnArmenian = button(this, "btnArmenian", tr_("Армянский текст"), QString());

    auto* side = new QGridLayout;
    addRow(side, 0, tr_("Шрифт:"), seFontType);
    int row = 1;
    // The buttons take rows 1 to 8 under the font row, both columns wide; row ends at 9, which
    // gets the stretch so the buttons stay at the top.
    for (QPushButton* b : {btnPrint, btnStop, btnLoad, btnSave, btnFont, btnCodePage, btnDeviceCodePage, btnArmenian})
        side->addWidget(b, row++, 0, 1, 2);
    side->setRowStretch(row, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(tr_("Количество строк:"), this));
    countRow->addWidget(lblLineCount);
    countRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(Memo, 1);
    left->addLayout(countRow);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(side);
    setBody(this, body);

    connect(btnPrint, &QPushButton::clicked, this, [this] {
        // The setup step turns all three ribbons on and the slip check off every time, overriding
        // whatever another page left in the driver.
        printform::PrintMemoLines(this, btnStop, Memo, [this] {
            TDriver& D = Driver();
            D.setFontType(seFontType->value());
            D.setUseReceiptRibbon(true);
            D.setUseJournalRibbon(true);
            D.setUseSlipDocument(true);
            D.setUseSlipCheck(false);
        });
    });
    connect(btnLoad, &QPushButton::clicked, this, [this] { Guarded(this, [this] { LoadMemoFromFile(this, Memo); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveMemoToFile(this, Memo, QString()); }); });
    // The memo's screen font only; nothing goes to the register.
    connect(btnFont, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // Opens with the memo's current font; on cancel ok stays false and the font is unchanged.
        const QFont f = QFontDialog::getFont(&ok, Memo->font(), this);
        if (ok)
            Memo->setFont(f);
    });
    connect(btnCodePage, &QPushButton::clicked, this, [this] { Memo->setPlainText(CodePageLines().join(u'\n')); });
    connect(btnDeviceCodePage, &QPushButton::clicked, this, [this] { Memo->setPlainText(DeviceCodePageLines().join(u'\n')); });
    connect(btnArmenian, &QPushButton::clicked, this, [this] { Memo->setPlainText(ArmenianLines().join(u'\n')); });
}
