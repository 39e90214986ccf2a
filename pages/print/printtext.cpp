/*
 * Builds the "Текст" page: a group that prints one string in four ways, a memo printed line by
 * line, and a pair of buttons that open and close a non-fiscal document. The string buttons copy
 * the ribbon and option boxes and the string into the driver through SetStringParams and then call
 * one print method, so the request travels in the driver's properties rather than in arguments.
 * The memo goes through printform::PrintMemoLines with a setup step of its own, which adds the
 * font type but leaves the string and the slip-check setting alone.
 */
#include "pages/print/printtext.h"

#include "driver/untdriver.h"
#include "pages/print/printform.h"
#include "pages/receipt/receiptform.h"
#include "shell/memofile.h"
#include "shell/operation.h"
#include "shell/errorbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

// Looks the text up in the "brentatest" context, the same context the QT_TRANSLATE_NOOP captions
// below are marked with, so marked captions and run-time lookups match.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Creates a named check box with its caption and starting state in one call; the constructor uses
// it for all six ribbon and option boxes.
QCheckBox* check(QWidget* Parent, const char* Name, const QString& Caption, bool On)
{
    auto* c = named(new QCheckBox(Caption, Parent), Name);
    c->setChecked(On);
    return c;
}

const char* const Verse = "«Мой дядя самых честных правил,\n"
                          "Когда не в шутку занемог,\n"
                          "Он уважать себя заставил\n"
                          "И лучше выдумать не мог.\n"
                          "Его пример другим наука;\n"
                          "Но, боже мой, какая скука\n"
                          "С больным сидеть и день и ночь,\n"
                          "Не отходя ни шагу прочь!\n"
                          "Какое низкое коварство\n"
                          "Полуживого забавлять,\n"
                          "Ему подушки поправлять,\n"
                          "Печально подносить лекарство,\n"
                          "Вздыхать и думать про себя:\n"
                          "Когда же черт возьмет тебя!»";

} // namespace

TfmPrintText::TfmPrintText(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintText"));
    setWindowTitle(tr_("Текст"));

    edtStringForPrinting = edit(this, "edtStringForPrinting", tr_("Строка для печати"), 4096, QStringLiteral("StringForPrinting"));
    seFontType = named(new QSpinBox(this), "seFontType");
    // The font type can only be chosen from 1 to 9 here; the value goes to the driver's FontType
    // for the font button and for the memo print.
    seFontType->setRange(1, 9);
    seFontType->setValue(1);
    seFontType->setToolTip(QStringLiteral("FontType"));
    chbUseReceiptRibbon = check(this, "chbUseReceiptRibbon", tr_("Чековая лента"), true);
    chbUseJournalRibbon = check(this, "chbUseJournalRibbon", tr_("Контрольная лента"), true);
    chbUseSlipDocument = check(this, "chbUseSlipDocument", tr_("ПД"), true);
    chbCarryStrings = check(this, "chbCarryStrings", tr_("Переносить строки"), false);
    chbDelayedPrint = check(this, "chbDelayedPrint", tr_("Отложенная печать"), false);
    chkUseSlipCheck = check(this, "chkUseSlipCheck", tr_("Слип-чек"), false);

    auto* strings = named(new QGroupBox(tr_("Печать строк"), this), "gbStrings");
    auto* sg = new QGridLayout(strings);
    addRow(sg, 0, tr_("Строка:"), edtStringForPrinting);
    addRow(sg, 1, tr_("Шрифт:"), seFontType);
    auto* checks = new QGridLayout;
    checks->addWidget(chbUseReceiptRibbon, 0, 0);
    checks->addWidget(chbUseJournalRibbon, 0, 1);
    checks->addWidget(chbUseSlipDocument, 0, 2);
    checks->addWidget(chbCarryStrings, 1, 0);
    checks->addWidget(chbDelayedPrint, 1, 1);
    checks->addWidget(chkUseSlipCheck, 1, 2);
    sg->addLayout(checks, 2, 0, 1, 2);
    struct Btn {
        const char* name;
        const char* caption;
        const char* hint;
    };
    // The four entries pair up by index with stringBtn and the ConnectOperation calls below: entry
    // 0 prints a plain string, 1 a wide one, 2 one in the chosen font, and 3 one with wrapping.
    const Btn stringButtons[] = {
        {"btnPrintString", QT_TRANSLATE_NOOP("brentatest", "Печать строки"), "PrintString"},
        {"btnPrintWideString", QT_TRANSLATE_NOOP("brentatest", "Жирная строка"), "PrintWideString"},
        {"btnPrintStringWithFont", QT_TRANSLATE_NOOP("brentatest", "Строка шрифтом"), "PrintStringWithFont"},
        {"btnPrintStringWithWrap", QT_TRANSLATE_NOOP("brentatest", "Печать строки c переносом"), "PrintStringWithWrap"},
    };
    auto* sb = new QGridLayout;
    QPushButton* stringBtn[4];
    for (int i = 0; i < 4; ++i) {
        stringBtn[i] = button(this, stringButtons[i].name, tr_(stringButtons[i].caption), QString::fromLatin1(stringButtons[i].hint));
        // Lays the four buttons out two per row: for i = 3, i / 2 = 1 and i % 2 = 1, so the last
        // button lands in row 1, column 1.
        sb->addWidget(stringBtn[i], i / 2, i % 2);
    }
    sg->addLayout(sb, 3, 0, 1, 2);
    sg->setColumnStretch(1, 1);

    ConnectOperation(stringBtn[0], this, [this] {
        // true copies the slip-check box too; the wide and font buttons pass false, so for them
        // the driver keeps whatever UseSlipCheck value it last had.
        SetStringParams(true);
        Driver().PrintString();
    });
    ConnectOperation(stringBtn[1], this, [this] {
        SetStringParams(false);
        Driver().PrintWideString();
    });
    ConnectOperation(stringBtn[2], this, [this] {
        SetStringParams(false);
        // The font type is set after SetStringParams and right before the call, so the spin box
        // value at click time is the one used.
        Driver().setFontType(seFontType->value());
        Driver().PrintStringWithFont();
    });
    ConnectOperation(stringBtn[3], this, [this] {
        SetStringParams(true);
        Driver().PrintStringWithWrap();
    });

    auto* text = named(new QGroupBox(tr_("Печать текста"), this), "gbText");
    auto* tg = new QGridLayout(text);
    Memo = named(new QPlainTextEdit(this), "Memo");
    Memo->setPlainText(QString::fromUtf8(Verse));
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The memo spans rows 0 to 4 of column 0; the four buttons fill rows 0 to 3 of column 1, and
    // the stretch on row 4 takes the spare height.
    tg->addWidget(Memo, 0, 0, 5, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(tr_("Количество строк:"), this));
    lblLineCount = named(new QLabel(this), "lblLineCount");
    countRow->addWidget(lblLineCount);
    countRow->addStretch(1);
    tg->addLayout(countRow, 5, 0);
    printform::ShowLineCount(Memo, lblLineCount);
    QPushButton* btnPrint = button(this, "btnPrint", tr_("Печать"), QStringLiteral("PrintStringWithFont"));
    QPushButton* btnOpen = button(this, "btnOpen", tr_("Открыть файл"), QString());
    QPushButton* btnSave = button(this, "btnSave", tr_("Сохранить в файл"), QString());
    btnStop = printform::StopButton(this, "btnStop");
    tg->addWidget(btnPrint, 0, 1);
    tg->addWidget(btnOpen, 1, 1);
    tg->addWidget(btnSave, 2, 1);
    tg->addWidget(btnStop, 3, 1);
    tg->setRowStretch(4, 1);
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintMemo(); });
    connect(btnOpen, &QPushButton::clicked, this, [this] { Guarded(this, [this] { LoadMemoFromFile(this, Memo); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveMemoToFile(this, Memo, QString()); }); });

    auto* nonfiscal = named(new QGroupBox(tr_("Нефискальный документ"), this), "gbNonfiscal");
    auto* ng = new QHBoxLayout(nonfiscal);
    QPushButton* btnOpenDoc = button(this, "btnOpenNonfiscalDocument", tr_("Открыть нефискальный документ"),
                                     QStringLiteral("OpenNonfiscalDocument"));
    QPushButton* btnCloseDoc = button(this, "btnCloseNonFiscalDocument", tr_("Закрыть нефискальный документ"),
                                      QStringLiteral("CloseNonFiscalDocument"));
    ng->addWidget(btnOpenDoc);
    ng->addWidget(btnCloseDoc);
    ng->addStretch(1);
    ConnectOperation(btnOpenDoc, this, [] { Driver().OpenNonfiscalDocument(); });
    ConnectOperation(btnCloseDoc, this, [] { Driver().CloseNonFiscalDocument(); });

    // The non-fiscal buttons stand beside the strings, so the memo keeps its height.
    ng->setDirection(QBoxLayout::TopToBottom);
    auto* top = new QHBoxLayout;
    // The strings group gets stretch 1 and the non-fiscal group none, so extra width goes to the
    // string editor.
    top->addWidget(strings, 1);
    top->addWidget(nonfiscal);
    auto* body = new QVBoxLayout;
    body->addLayout(top);
    body->addWidget(text, 1);
    setBody(this, body);
}

// Copies the five ribbon and option boxes into the driver, then the slip-check box only when
// asked, and last the string from the editor. Nothing is printed here; each caller makes its print
// call right after.
void TfmPrintText::SetStringParams(bool SlipCheck)
{
    TDriver& D = Driver();
    printform::TRibbonChecks{chbUseReceiptRibbon, chbUseJournalRibbon, chbUseSlipDocument, chbCarryStrings, chbDelayedPrint}.CopyTo(D);
    if (SlipCheck)
        D.setUseSlipCheck(chkUseSlipCheck->isChecked());
    D.setStringForPrinting(edtStringForPrinting->text());
}

// Hands the memo and the Stop button to printform::PrintMemoLines together with a setup step.
// Unlike SetStringParams, the step sets the font type and does not touch the string or the slip
// check, which keep the driver's current values.
void TfmPrintText::PrintMemo()
{
    printform::PrintMemoLines(this, btnStop, Memo, [this] {
        TDriver& D = Driver();
        printform::TRibbonChecks{chbUseReceiptRibbon, chbUseJournalRibbon, chbUseSlipDocument, chbCarryStrings, chbDelayedPrint}.CopyTo(D);
        D.setFontType(seFontType->value());
    });
}
