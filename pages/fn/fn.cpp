/*
 * Builds the FN state page: a three-column grid of buttons, each bound to one or more driver
 * calls, above a result memo and a save button. Almost every button goes through AddOperation,
 * which hands its body to Run, and Run clears the memo inside RunOperation before the body writes
 * its lines. The lines of a request are read from the driver's properties after the call, so each
 * body keeps the order call, Check, then read. The two edit fields feed the driver's request code
 * and document number at click time, and the tab order is rebuilt from the grid once it is filled.
 */
#include "pages/fn/fn.h"

#include "driver/untdriver.h"
#include "pages/fn/fnlines.h"
#include "pages/print/printertypes.h"
#include "shell/datetimetext.h"
#include "shell/digitedit.h"
#include "shell/format.h"
#include "shell/memofile.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"
#include "shell/untutil.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Captions given as QT_TRANSLATE_NOOP sources are translated here at run time, in the same context
// the marker names.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

using Call = int (TDriver::*)();

} // namespace

// Memo is built on FMemo, which works only because FMemo is declared before Memo in the class, so
// it is initialised first.
TfmFN::TfmFN(QWidget* parent) : TPage(parent), FMemo(CreateResultMemo(this, QStringLiteral("Memo"))), Memo(FMemo)
{
    setObjectName(QStringLiteral("fmFN"));
    setWindowTitle(tr_("Состояние ФН"));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    // A button that calls its method and stops at a failure, writing nothing.
    auto plain = [this, grid](int row, int column, const char* name, const char* caption, Call call, const char* hint) {
        // The caption arrives untranslated and is translated here; the hint is the driver method's
        // Latin-1 name.
        AddOperation(grid, row, column, name, tr_(caption), QString::fromLatin1(hint), [this, call] { Check((Driver().*call)()); });
    };
    // A button whose lines are written only when the call succeeds; a failure ends it normally.
    auto ifOk = [this, grid](int row, int column, const char* name, const char* caption, Call call, const char* hint,
                             std::function<void()> lines) {
        // The result code is compared, not passed to Check, so a nonzero code raises no error and
        // leaves the memo as Run cleared it.
        AddOperation(grid, row, column, name, tr_(caption), QString::fromLatin1(hint), [call, lines = std::move(lines)] {
            if ((Driver().*call)() == 0)
                lines();
        });
    };

    // Left column: requests.
    AddOperation(grid, 0, 0, "btnFNGetStatus", tr_("Запрос статуса ФН"), QStringLiteral("FNGetStatus"), [this] {
        // ShowStatus reads the properties this call fills, so it must come after it.
        Check(Driver().FNGetStatus());
        ShowStatus();
    });
    AddOperation(grid, 1, 0, "btnFNGetSerial", tr_("Запрос номера ФН"), QStringLiteral("FNGetSerial"), [this] {
        Check(Driver().FNGetSerial());
        Memo.AddLine(tr_("Номер ФН"), Driver().SerialNumber());
    });
    AddOperation(grid, 2, 0, "btnFNGetExpirationTime", tr_("Запрос срока действ. ФН"), QStringLiteral("FNGetExpirationTime"), [this] {
        TDriver& D = Driver();
        Check(D.FNGetExpirationTime());
        Memo.AddLine(tr_("Срок действия ФН"), DateText(D.Date()));
        Memo.AddLine(tr_("Кол-во оставшихся отчетов о перерегистрации"), QString::number(D.FreeRegistration()));
        Memo.AddLine(tr_("Выполнено отчетов о перерегистрации"), QString::number(D.RegistrationNumber()));
    });
    AddOperation(grid, 3, 0, "btnFNGetVersion", tr_("Запрос версии ФН"), QStringLiteral("FNGetVersion"), [this] {
        TDriver& D = Driver();
        Check(D.FNGetVersion());
        Memo.AddLine(tr_("Версия ПО ФН"), D.FNSoftVersion());
        // The software type is written both as its hex code and as its name.
        Memo.AddLine(tr_("Тип ПО ФН"), HexCodeText(D.FNSoftType(), FNVersionTypeToStr(D.FNSoftType())));
    });
    // QT_TRANSLATE_NOOP only marks the text for extraction; ifOk translates it.
    ifOk(4, 0, "btnFNGetImplementation", QT_TRANSLATE_NOOP("brentatest", "Запрос исполнения ФН"), &TDriver::FNGetImplementation,
         "FNGetImplementation", [this] { Memo.AddLine(tr_("Исполнение ФН:"), Driver().FNImplementation()); });
    ifOk(5, 0, "btnFNGetDocumentSize", QT_TRANSLATE_NOOP("brentatest", "Запрос размера док-та в ФН"), &TDriver::FNGetDocumentSize,
         "FNGetDocumentSize", [this] {
             TDriver& D = Driver();
             Memo.AddLine(tr_("Размер текущего документа для ОФД, байт"), QString::number(D.DocumentSize()));
             Memo.AddLine(tr_("Размер текущего уведомления о реализации маркированных товаров для ОИСМ, байт"),
                          QString::number(D.NotificationSize()));
         });
    ifOk(6, 0, "btnFNGetOSUSupportStatus", QT_TRANSLATE_NOOP("brentatest", "Запрос статуса поддержки ОСУ"),
         &TDriver::FNGetOSUSupportStatus, "FNGetOSUSupportStatus",
         [this] { Memo.AddLine(tr_("Статус поддержки ОСУ:"), OSUSupportStatusToStr(Driver().FNOSUSupportStatus())); });
    ifOk(7, 0, "btnFNGetFreeMemoryResource", QT_TRANSLATE_NOOP("brentatest", "Запр. ресурса своб. памяти ФН"),
         &TDriver::FNGetFreeMemoryResource, "FNGetFreeMemoryResource", [this] { ShowFreeMemoryResource(); });
    // The only button that leaves the memo as it is: its result is the result line's.
    QPushButton* sync = AddButton(grid, 8, 0, "btnFNCountersSync", tr_("Синхр регистры со счетч. ФН"), QStringLiteral("FNCountersSync"));
    // ConnectOperation bypasses Run: the memo is not cleared and the returned code is dropped
    // here.
    ConnectOperation(sync, this, [] { Driver().FNCountersSync(); });

    // Middle column: the shift and the calculation-state report, the reset.
    plain(0, 1, "btnFNBeginOpenSession", QT_TRANSLATE_NOOP("brentatest", "Начать откр. смены в ФН"), &TDriver::FNBeginOpenSession,
          "FNBeginOpenSession");
    // OpenSession also reads the short status so it can show the key-update state.
    AddOperation(grid, 1, 1, "btnOpenSession", tr_("Открыть смену в ФН"), QStringLiteral("OpenSession"), [this] { OpenSession(); });
    plain(2, 1, "btnFNBeginCloseSession", QT_TRANSLATE_NOOP("brentatest", "Начать закр. смены в ФН"), &TDriver::FNBeginCloseSession,
          "FNBeginCloseSession");
    // The shift is closed through PrintReportWithCleaning, not an FN-specific method.
    plain(3, 1, "btnCloseSession", QT_TRANSLATE_NOOP("brentatest", "Закрыть смену в ФН"), &TDriver::PrintReportWithCleaning,
          "PrintReportWithCleaning");
    plain(4, 1, "btnFNBeginCalculationStateReport", QT_TRANSLATE_NOOP("brentatest", "Начать отчет о сост. расчетов"),
          &TDriver::FNBeginCalculationStateReport, "FNBeginCalculationStateReport");
    AddOperation(grid, 5, 1, "btnFNBuildCalculationStateReport", tr_("Сформ. отчет о сост. расчетов"),
                 QStringLiteral("FNBuildCalculationStateReport"), [this] {
                     Check(Driver().FNBuildCalculationStateReport());
                     // The calculation-state lines come from the same driver object the build call
                     // filled.
                     AddCalculationState(Memo, Driver());
                 });
    edtRequestType = new TDigitEdit(QStringLiteral("0"), this);
    edtRequestType->setObjectName(QStringLiteral("edtRequestType"));
    auto* requestType = new QHBoxLayout;
    requestType->addWidget(new QLabel(tr_("Код запроса:"), this));
    requestType->addWidget(edtRequestType, 1);
    grid->addLayout(requestType, 6, 1);
    // The request code is read from the edit at click time, so the value shown then is the one
    // sent.
    AddOperation(grid, 7, 1, "btnFNResetState", tr_("Сбросить состояние ФН"), QStringLiteral("FNResetState"), [this] {
        TDriver& D = Driver();
        // StrToInt turns the edit's digits into the code; it is set before FNResetState, which
        // uses it.
        D.setRequestType(StrToInt(edtRequestType->text()));
        Check(D.FNResetState());
    });

    // Right column: the open document, the fiscal mode, a document by its number, the keys.
    plain(0, 2, "btnFNCancelDocument", QT_TRANSLATE_NOOP("brentatest", "Отменить документ в ФН"), &TDriver::FNCancelDocument,
          "FNCancelDocument");
    AddOperation(grid, 1, 2, "btnFNGetCurrentSessionParams", tr_("Параметры текущей смены"), QStringLiteral("FNGetCurrentSessionParams"),
                 [this] {
                     TDriver& D = Driver();
                     Check(D.FNGetCurrentSessionParams());
                     Memo.AddLine(tr_("Номер смены"), QString::number(D.SessionNumber()));
                     Memo.AddLine(tr_("Состояние смены"), QString::number(D.FNSessionState()));
                     Memo.AddLine(tr_("Номер чека"), QString::number(D.ReceiptNumber()));
                 });
    plain(2, 2, "btnFNBeginCloseFiscalMode", QT_TRANSLATE_NOOP("brentatest", "Начать закр. фиск. режима"), &TDriver::FNBeginCloseFiscalMode,
          "FNBeginCloseFiscalMode");
    // Asks before the bracket: a refusal leaves the page as it was.
    QPushButton* close = AddButton(grid, 3, 2, "btnFNCloseFiscalMode", tr_("Закрыть фиск. режим"), QStringLiteral("FNCloseFiscalMode"));
    // A plain connect, not AddOperation: the confirmation runs before Run, so a refusal does not
    // even clear the memo.
    connect(close, &QPushButton::clicked, this, [this] { CloseFiscalMode(); });
    edtDocumentNumber = new TDigitEdit(QStringLiteral("0"), this);
    edtDocumentNumber->setObjectName(QStringLiteral("edtDocumentNumber"));
    auto* documentNumber = new QHBoxLayout;
    documentNumber->addWidget(new QLabel(tr_("№ документа:"), this));
    documentNumber->addWidget(edtDocumentNumber, 1);
    grid->addLayout(documentNumber, 4, 2);
    AddOperation(grid, 5, 2, "btnFNFindDocument", tr_("Найти фиск. документ"), QStringLiteral("FNFindDocument"), [this] { FindDocument(); });
    AddOperation(grid, 6, 2, "btnFNReadFiscalBarcode", tr_("Прочитать QR чека"), QStringLiteral("FNReadFiscalBarcode"),
                 [this] { ReadFiscalBarcode(); });
    // Unlike the others, this hint is translated text rather than a method name.
    AddOperation(grid, 7, 2, "btnUpdateKeys", tr_("Обновление ключей ОКП"), tr_("Требуется прошивка 13.02.23 и новее"),
                 [this] { UpdateKeys(); });

    // Equal stretch keeps the three columns the same width.
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);

    auto* save = new QPushButton(tr_("Сохранить..."), this);
    save->setObjectName(QStringLiteral("btnSave"));
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(save);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(grid);
    layout->addWidget(FMemo, 1);
    layout->addLayout(bottom);

    // Tab order: down each column, then the memo and the save button.
    QWidget* previous = nullptr;
    // Walks column by column so Tab goes down each column before moving right.
    for (int column = 0; column < 3; ++column) {
        // rowCount is the grid's overall count, nine rows from the left column, so empty cells in
        // the other columns give a null item and are skipped.
        for (int row = 0; row < grid->rowCount(); ++row) {
            QLayoutItem* item = grid->itemAtPosition(row, column);
            if (!item)
                continue;
            QWidget* w = item->widget();
            // For a label-and-edit row the last item of the nested layout is taken, so Tab lands
            // on the edit, e.g. edtRequestType in column 1, row 6, not its label.
            if (!w && item->layout())
                w = item->layout()->itemAt(item->layout()->count() - 1)->widget();
            if (!w)
                continue;
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    // previous is the last widget found, the bottom of the right column, so the chain goes on into
    // the memo.
    setTabOrder(previous, FMemo);
    setTabOrder(FMemo, save);
}

// Creates, names, hints and places a button; it is returned so callers can connect it themselves.
QPushButton* TfmFN::AddButton(QGridLayout* Grid, int Row, int Column, const char* Name, const QString& Caption, const QString& Hint)
{
    auto* b = new QPushButton(Caption, this);
    b->setObjectName(QString::fromLatin1(Name));
    b->setToolTip(Hint);
    Grid->addWidget(b, Row, Column);
    return b;
}

void TfmFN::AddOperation(QGridLayout* Grid, int Row, int Column, const char* Name, const QString& Caption, const QString& Hint,
                         std::function<void()> Body)
{
    QPushButton* b = AddButton(Grid, Row, Column, Name, Caption, Hint);
    // The body is moved into the slot once and run through Run on every click.
    connect(b, &QPushButton::clicked, this, [this, body = std::move(Body)] { Run(body); });
}

// The memo is cleared inside the operation, so a body that fails midway leaves only the lines
// written before the failure.
void TfmFN::Run(const std::function<void()>& Body)
{
    RunOperation(this, [&] {
        Memo.Clear();
        Body();
    });
    // Long results are read from their first line.
    FMemo->moveCursor(QTextCursor::Start);
}

// Issues no command itself; it formats what the last FNGetStatus left in the driver.
void TfmFN::ShowStatus()
{
    TDriver& D = Driver();
    AddFNLifeState(Memo, D.FNLifeState());
    Memo.AddLine(tr_("Текущий документ"), HexCodeText(D.FNCurrentDocument(), FNStatusDocumentTypeToStr(D.FNCurrentDocument())));
    Memo.AddLine(tr_("Данные документа"), HexCodeText(D.FNDocumentData(), FNDocumentDataToStr(D.FNDocumentData())));
    Memo.AddLine(tr_("Состояние смены"), HexCodeText(D.FNSessionState(), FNSessionStateToStr(D.FNSessionState())));
    // Flags 10, for example, give "0Ah, 10": two hex digits then the decimal value.
    Memo.AddLine(tr_("Флаги предупреждения"), Format(QStringLiteral("%.2Xh, %d"), {D.FNWarningFlags(), D.FNWarningFlags()}));
    Memo.AddLine(tr_("Дата и время ФН"), DateTimeText(D.Date(), D.Time()));
    Memo.AddLine(tr_("Номер ФН"), D.SerialNumber());
    Memo.AddLine(tr_("Номер последнего ФД"), UnsignedText(D.DocumentNumber()));
}

void TfmFN::ShowFreeMemoryResource()
{
    TDriver& D = Driver();
    // Each resource is followed by a space and its unit.
    Memo.AddLine(tr_("Ресурс данных 5 летнего хранения"), UnsignedText(D.FN5YearResource()) + u' ' + tr_("документов"));
    Memo.AddLine(tr_("Ресурс данных 30 дневного хранения"), UnsignedText(D.FN30DayResource()) + u' ' + tr_("Кб"));
    // A negative percentage: the FN does not report it.
    if (D.FNMarkingFillPercentage() >= 0)
        Memo.AddLine(tr_("Процент заполнения области хранения увед. о реализации маркир. товара"),
                     QString::number(D.FNMarkingFillPercentage()) + u' ' + QStringLiteral("%"));
}

// GetShortECRStatus is what supplies the key-update code and status shown after the shift is
// opened.
void TfmFN::OpenSession()
{
    TDriver& D = Driver();
    Check(D.OpenSession());
    Check(D.GetShortECRStatus());
    Memo.AddDirect(tr_("Состояние обновления ключей:"));
    Memo.AddDirect(GetUpdateKeysResult(D.UpdateKeysResultCode(), D.UpdateKeysStatus()));
}

// Asks first, with Cancel as the default, and only after Ok runs the close as a normal operation.
void TfmFN::CloseFiscalMode()
{
    QMessageBox box(QMessageBox::Warning, tr_("Закрытие фискального режима?"),
                    tr_("Вы уверены, что хотите произвести закрытие фискального режима?") + u'\n' + tr_("Данное действие необратимо."),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // The step cannot be undone: Enter alone does not take it.
    box.setDefaultButton(QMessageBox::Cancel);
    // Cancel, Escape or closing the box all return here, leaving the page untouched.
    if (box.exec() != QMessageBox::Ok)
        return;
    Run([this] {
        TDriver& D = Driver();
        Check(D.FNCloseFiscalMode());
        Memo.AddLine(tr_("Номер ФД"), UnsignedText(D.DocumentNumber()));
        Memo.AddLine(tr_("Фискальный признак"), UnsignedText(D.FiscalSign()));
    });
}

// The number from the edit is set before the search, and the found document's lines are read
// afterwards.
void TfmFN::FindDocument()
{
    TDriver& D = Driver();
    D.setDocumentNumber(StrToInt(edtDocumentNumber->text()));
    Check(D.FNFindDocument());
    ShowFoundDocument();
}

void TfmFN::ShowFoundDocument()
{
    TDriver& D = Driver();
    const int type = D.DocumentType();
    // The type is written as its number and name, e.g. "3, " followed by the name.
    Memo.AddLine(tr_("Тип фиск. документа"), QString::number(type) + QStringLiteral(", ") + FNFindDocumentTypeToStr(type));
    Memo.AddLine(tr_("Получена ли квитанция из ОФД"), BoolToYesNo(D.OFDTicketReceived()));
    // AddDocumentData uses the type to choose which of the found document's lines to add.
    AddDocumentData(Memo, D, type);
}

// Uses the same document-number edit as FindDocument.
void TfmFN::ReadFiscalBarcode()
{
    TDriver& D = Driver();
    D.setDocumentNumber(StrToInt(edtDocumentNumber->text()));
    Check(D.FNReadFiscalBarcode());
    // The barcode text replaces the whole memo rather than going through the writer.
    FMemo->setPlainText(D.BarCode());
}

// The key update is a raw command sent through SendCommand; its answer bytes are filled into
// response.
void TfmFN::UpdateKeys()
{
    QByteArray response;
    Check(Driver().SendCommand(KeyUpdateCommand(), response));
    ShowKeyUpdateAnswer(response);
}

void TfmFN::ShowKeyUpdateAnswer(const QByteArray& Response)
{
    // An empty answer writes nothing, not even the heading.
    if (Response.isEmpty())
        return;
    Memo.AddDirect(tr_("Результат обновления ключей ОКП: "));
    Memo.AddMemoLine(KeyUpdateAnswerToStr(Response));
}

void TfmFN::Save()
{
    // Guarded around the save, so a failing save is reported without leaving the page.
    Guarded(this, [this] { SaveMemoToFile(this, FMemo, QString()); });
}
