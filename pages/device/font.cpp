/*
 * Works with the register's fonts: reading one font's metrics or every font's, printing a sample
 * of 256 code points in a chosen font, loading a font file, reading the font hash and resetting
 * the font. The seven buttons are built from a table, and their index in b decides which handler
 * each gets. Memo writes into FMemo, and AddMetrics formats whatever the driver's last
 * GetFontMetrics left.
 */
#include "pages/device/font.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/format.h"
#include "shell/operation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QVBoxLayout>

#include <limits>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

} // namespace

TfmFont::TfmFont(QWidget* parent) : TPage(parent), FMemo(CreateResultMemo(this, QStringLiteral("Memo"))), Memo(FMemo)
{
    setObjectName(QStringLiteral("fmFont"));
    setWindowTitle(tr_("Шрифты"));

    seFontType = named(new QSpinBox(this), "seFontType");
    // Any int is accepted, so the font number reaches the driver without a range check here.
    seFontType->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    seFontType->setValue(1);
    seFontType->setToolTip(QStringLiteral("FontType"));
    auto* grid = new QGridLayout;
    addRow(grid, 0, tr_("Номер шрифта:"), seFontType);
    grid->addWidget(new QLabel(tr_("* Пользовательский шрифт имеет номер 9"), this), 0, 2);
    grid->setColumnStretch(3, 1);

    struct ButtonDef {
        const char* name;
        const char* caption;
        const char* hint;
    };
    const ButtonDef defs[] = {
        {"btnGetFontMetrics", QT_TRANSLATE_NOOP("brentatest", "Параметры шрифта"), "GetFontMetrics"},
        {"btnGetFontsMetrics", QT_TRANSLATE_NOOP("brentatest", "Параметры шрифтов"), "GetFontMetrics"},
        {"btnPrintSample", QT_TRANSLATE_NOOP("brentatest", "Пробная печать"), "PrintStringWithFont"},
        {"btnLoadFont", QT_TRANSLATE_NOOP("brentatest", "Загрузить шрифт...*"), "LoadFont"},
        {"btnLoadSmallFont", QT_TRANSLATE_NOOP("brentatest", "Загрузить мелкий шрифт"), "LoadFont"},
        {"btnReadFontHash", QT_TRANSLATE_NOOP("brentatest", "Прочитать хэш шрифта"), "ReadFontHash"},
        {"btnResetFont", QT_TRANSLATE_NOOP("brentatest", "Сбросить шрифт"), "ResetFont"},
    };
    auto* buttons = new QVBoxLayout;
    // The array size and the loop bound must match the seven entries in defs, or the loop reads
    // past the table.
    QPushButton* b[7];
    for (int i = 0; i < 7; ++i) {
        b[i] = button(this, defs[i].name, tr_(defs[i].caption), QString::fromLatin1(defs[i].hint));
        buttons->addWidget(b[i]);
    }
    buttons->addStretch(1);
    ConnectOperation(b[0], this, [this] { ReadMetrics(); });
    ConnectOperation(b[1], this, [this] { ReadAllMetrics(); });
    ConnectOperation(b[2], this, [this] { PrintSample(); });
    ConnectOperation(b[3], this, [this] {
        QFileDialog dlg(this);
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(QStringLiteral("spf"));
        dlg.setNameFilters({QStringLiteral("*.spf"), QStringLiteral("*.*")});
        // Cancelling, or accepting with no file, returns without touching the driver.
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return;
        LoadFontFile(dlg.selectedFiles().first());
    });
    ConnectOperation(b[4], this, [this] { LoadFontFile(SmallFontFile()); });
    ConnectOperation(b[5], this, [this] {
        Memo.Clear();
        Check(Driver().ReadFontHash());
        FMemo->setPlainText(Driver().FontHashHex());
    });
    ConnectOperation(b[6], this, [this] { Check(Driver().ResetFont()); });

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addWidget(FMemo, 1);
    top->addLayout(left, 1);
    top->addLayout(buttons);
    setBody(this, top);
}

QString TfmFont::SmallFontFile()
{
    // The folder is taken relative to the executable's directory: first ../Fonts, then
    // ../share/brenta/Fonts.
    const QDir exe(QCoreApplication::applicationDirPath());
    const QString beside = exe.filePath(QStringLiteral("../Fonts/font_9.spf"));
    if (QFileInfo::exists(beside))
        return QDir::cleanPath(beside);
    // The second path is returned even when no file exists there.
    return QDir::cleanPath(exe.filePath(QStringLiteral("../share/brenta/Fonts/font_9.spf")));
}

QString TfmFont::SampleLine(int k)
{
    // Code points as they are (U+0000 … U+00FF): the register prints what it has glyphs for.
    QString chars;
    // Row k holds code points k*16 .. k*16+15; for k = 4 that gives "0x40 " followed by U+0040
    // through U+004F.
    for (int i = 0; i < 16; ++i)
        chars += QChar(char16_t(k * 16 + i));
    // %.2x prints two lowercase hex digits, so row 0 reads "0x00" and row 15 reads "0xf0".
    return Format(QStringLiteral("0x%.2x %s"), {k * 16, chars});
}

// The metric lines of the driver's last answer; the characters in a line are those that fit
// whole, as the driver's wrapper counts them.
void TfmFont::AddMetrics(bool WithCount)
{
    TDriver& D = Driver();
    Memo.AddLine(tr_("Ширина печати в точках"), QString::number(D.PrintWidth()));
    Memo.AddLine(tr_("Ширина символа в точках"), QString::number(D.CharWidth()));
    Memo.AddLine(tr_("Высота символа в точках"), QString::number(D.CharHeight()));
    if (WithCount)
        Memo.AddLine(tr_("Количество шрифтов"), QString::number(D.FontCount()));
    // The guard avoids dividing by a zero width; the quotient is truncated, so 576 dots at 12 per
    // character gives 48.
    if (D.CharWidth() > 0)
        Memo.AddLine(tr_("Символов в строке"), QString::number(D.PrintWidth() / D.CharWidth()));
}

void TfmFont::ReadMetrics()
{
    TDriver& D = Driver();
    Memo.Clear();
    D.setFontType(seFontType->value());
    // On a nonzero code the memo stays cleared and nothing is written.
    if (D.GetFontMetrics() != 0)
        return;
    Memo.AddDirect(QString());
    AddMetrics(true);
}

void TfmFont::ReadAllMetrics()
{
    TDriver& D = Driver();
    Memo.Clear();
    HeldUpdates held(FMemo);
    // Font 1 is queried first only to learn FontCount, so the loop below reads font 1 a second
    // time.
    D.setFontType(1);
    if (D.GetFontMetrics() == 0) {
        Memo.AddDirect(QString());
        Memo.AddLine(tr_("Количество шрифтов"), QString::number(D.FontCount()));
        // The count is taken once, before the loop, because each GetFontMetrics in the loop
        // overwrites the driver's properties.
        const int count = D.FontCount();
        for (int f = 1; f <= count; ++f) {
            D.setFontType(f);
            if (D.GetFontMetrics() != 0)
                break;
            Memo.AddDirect(u' ' + QString(33, u'-'));
            Memo.AddLine(tr_("Номер шрифта"), QString::number(f));
            AddMetrics(false);
        }
    }
    // Scrolls the memo back to the top after the whole list has been appended.
    FMemo->moveCursor(QTextCursor::Start);
}

void TfmFont::PrintSample()
{
    TDriver& D = Driver();
    const int font = seFontType->value();
    // The font is set again before each line, so every one of the 17 lines is printed in the
    // chosen font.
    const auto print = [&](const QString& text) {
        D.setFontType(font);
        D.setStringForPrinting(text);
        Check(D.PrintStringWithFont());
    };
    print(Format(QStringLiteral("%s %s"), {tr_("Шрифт"), QString::number(font)}));
    for (int k = 0; k < 16; ++k)
        print(SampleLine(k));
    // 15 lines of feed follow the sample.
    D.setStringQuantity(15);
    Check(D.FeedDocument());
}

void TfmFont::LoadFontFile(const QString& FileName)
{
    FMemo->setPlainText(tr_("Загрузка шрифта..."));
    // Lets the message paint before the blocking load, while keeping out user input so no other
    // button can run meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        Driver().setFileName(FileName);
        Check(Driver().LoadFont());
    } catch (...) {
        FMemo->setPlainText(tr_("Ошибка загрузки шрифта"));
        throw;
    }
    FMemo->setPlainText(tr_("Шрифт загружен"));
}
