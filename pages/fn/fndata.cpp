/*
 * Shows FN documents: buttons that send or read TLV data through the memo, and a list of documents
 * read in a background thread. Refresh asks for the status and a number range, and StartReading
 * launches a TNotifyThread running ReadDocuments. That worker fills FDocuments and posts Progress
 * to the GUI thread, and FinishReading builds the list rows once it ends. FInReadingState and
 * FStopFlag are shared between the two sides: while reading, the refresh button becomes the stop
 * button and selecting a row does nothing. Selecting a row afterwards reads that document as text
 * into the memo.
 */
#include "pages/fn/fndata.h"

#include "driver/binutils.h"
#include "driver/untdriver.h"
#include "pages/fn/selectfndocumentrange.h"
#include "shell/busy.h"
#include "shell/digitedit.h"
#include "shell/errorbox.h"
#include "shell/memofile.h"
#include "shell/notifythread.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Receipts, forms and their corrections (types 3, 4, 31, 41) carry a sum and an operation type.
bool HasSum(int DocType) { return DocType == 3 || DocType == 4 || DocType == 31 || DocType == 41; }

} // namespace

// Type 3 with check type 2 gives "чек" plus " возвр. прихода"; type 5 in session 12 gives "закр.
// смены №12"; any other code gives "неизв.".
QString FNDocumentTypeToStr(int DocType, int CheckType, int SessionNumber)
{
    QString s;
    switch (DocType) {
    case 1: s = tr_("регистрация ФН"); break;
    case 2: s = tr_("откр. смены"); break;
    case 3: s = tr_("чек"); break;
    case 4: s = tr_("БСО"); break;
    case 5: s = tr_("закр. смены"); break;
    case 6: s = tr_("закр. фн"); break;
    case 7: s = tr_("подтв. оператора"); break;
    case 11: s = tr_("изм. парам. регистрации"); break;
    case 21: s = tr_("отч. о тек. сост. расч."); break;
    case 31: s = tr_("чек корр."); break;
    case 41: s = tr_("БСО корр."); break;
    default: s = tr_("неизв."); break;
    }
    if (HasSum(DocType)) {
        switch (CheckType) {
        case 1: s += tr_(" прихода"); break;
        case 2: s += tr_(" возвр. прихода"); break;
        case 3: s += tr_(" расхода"); break;
        case 4: s += tr_(" возвр. расхода"); break;
        default: break;
        }
    }
    if (DocType == 2 || DocType == 5)
        s += QStringLiteral(" №") + QString::number(SessionNumber);
    return s;
}

QStringList DocumentRowTexts(const TDocumentRec& Rec)
{
    // The five texts follow the header order; types without a sum show "-" in the sum column.
    return {QString::number(Rec.DocNumber), Rec.DocDate.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
            FNDocumentTypeToStr(Rec.DocType, Rec.CheckType, Rec.SessionNumber),
            HasSum(Rec.DocType) ? Rec.DocSum.toString(2) : QStringLiteral("-"), Rec.DocFS};
}

TfmFNData::TfmFNData(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNData"));
    setWindowTitle(tr_("Данные"));

    edtDocumentNumber = new TDigitEdit(QStringLiteral("0"), this);
    edtDocumentNumber->setObjectName(QStringLiteral("edtDocumentNumber"));
    chbShowTag = new QCheckBox(tr_("Показ. номера тегов"), this);
    chbShowTag->setObjectName(QStringLiteral("chbShowTag"));
    chbShowTag->setChecked(true);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    // Buttons run through ConnectOperation only; none of them clears the memo unless its body
    // does.
    auto add = [this, grid](int row, int column, const char* name, const char* caption, const char* hint, std::function<void()> body) {
        auto* b = new QPushButton(tr_(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(hint));
        grid->addWidget(b, row, column);
        ConnectOperation(b, this, std::move(body));
    };
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(tr_("№Док."), this));
    number->addWidget(edtDocumentNumber, 1);
    number->addWidget(chbShowTag);
    grid->addLayout(number, 0, 0);

    add(1, 0, "btnFNSendTLV", QT_TRANSLATE_NOOP("brentatest", "Передать данные TLV"), "FNSendTLV", [this] {
        // The memo is both the input here, read as hex, and the output of the read buttons.
        Driver().setTLVData(BinUtils::HexToStr(Memo->toPlainText()));
        Check(Driver().FNSendTLV());
    });
    add(2, 0, "btnFNSendTLVOperation", QT_TRANSLATE_NOOP("brentatest", "ПередатьTLV прив. к операции"), "FNSendTLVOperation", [this] {
        Driver().setTLVData(BinUtils::HexToStr(Memo->toPlainText()));
        Check(Driver().FNSendTLVOperation());
    });
    add(0, 1, "btnFNRequestFiscalDocumentTLV", QT_TRANSLATE_NOOP("brentatest", "Запросить фиск. документ в TLV "), "FNRequestFiscalDocumentTLV",
        [this] {
            TDriver& D = Driver();
            Memo->clear();
            // The document number is read as 64-bit from the edit.
            D.setDocumentNumber(StrToInt64(edtDocumentNumber->text()));
            Check(D.FNRequestFiscalDocumentTLV());
            Memo->appendPlainText(QStringLiteral("%1: %2").arg(tr_("Тип документа")).arg(D.DocumentType()));
            Memo->appendPlainText(QStringLiteral("%1: %2").arg(tr_("Длина док-та")).arg(D.DataLength()));
        });
    add(1, 1, "btnFNReadFiscalDocumentTLV", QT_TRANSLATE_NOOP("brentatest", "Прочитать весь фиск. док. в TLV"), "FNReadFiscalDocumentTLV",
        [this] { ReadWholeTLV(); });
    add(2, 1, "btnFNGetDocumentAsString", QT_TRANSLATE_NOOP("brentatest", "Прочитать фиск. документ"), "FNGetDocumentAsString",
        [this] { ReadTLVDoc(); });
    add(0, 2, "btnFNPrintDocument", QT_TRANSLATE_NOOP("brentatest", "Прочитать и распечатать ФД"), "FNPrintDocument", [this] {
        TDriver& D = Driver();
        Memo->clear();
        D.setRequestDocumentType(0);
        D.setShowTagNumber(chbShowTag->isChecked());
        D.setDocumentNumber(StrToInt64(edtDocumentNumber->text()));
        // The code is tested, not checked, so a failure leaves the memo empty without an error.
        if (D.FNPrintDocument() == 0)
            Memo->setPlainText(D.StringForPrinting());
    });
    add(1, 2, "btnReadLastDocument", QT_TRANSLATE_NOOP("brentatest", "Прочитать последний документ"), "FNGetStatus, FNGetDocumentAsString", [this] {
        TDriver& D = Driver();
        Check(D.FNGetStatus());
        D.setRequestDocumentType(0);
        D.setShowTagNumber(chbShowTag->isChecked());
        // The last number is written into the edit because ReadTLVDoc takes its number from there.
        edtDocumentNumber->setText(QString::number(quint32(D.DocumentNumber())));
        ReadTLVDoc();
    });
    add(2, 2, "btnPrintLastDocument", QT_TRANSLATE_NOOP("brentatest", "Распечатать последний документ"), "FNGetStatus, FNPrintDocument", [this] {
        TDriver& D = Driver();
        Memo->clear();
        Check(D.FNGetStatus());
        D.setRequestDocumentType(0);
        D.setShowTagNumber(chbShowTag->isChecked());
        // Here the number goes straight from the status into the driver without passing through
        // the edit.
        D.setDocumentNumber(D.DocumentNumber());
        if (D.FNPrintDocument() == 0)
            Memo->setPlainText(D.StringForPrinting());
    });
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);

    // Left: the list; right: the memo.
    auto* left = new QWidget(this);
    lblDocuments = new QLabel(tr_("Документы ФН:"), left);
    lblDocuments->setObjectName(QStringLiteral("lblDocuments"));
    lvDocuments = new QTreeWidget(left);
    lvDocuments->setObjectName(QStringLiteral("lvDocuments"));
    lvDocuments->setRootIsDecorated(false);
    lvDocuments->setUniformRowHeights(true);
    lvDocuments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDocuments->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDocuments->setHeaderLabels({tr_("№"), tr_("Дата"), tr_("Тип"), tr_("Сумма"), tr_("ФП")});
    lvDocuments->header()->setSectionResizeMode(QHeaderView::Interactive);
    lvDocuments->setColumnWidth(0, 50);
    lvDocuments->setColumnWidth(1, 130);
    lvDocuments->setColumnWidth(2, 150);
    lvDocuments->setColumnWidth(3, 80);
    btnRefresh = new QPushButton(tr_("Обновить список"), left);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->setToolTip(QStringLiteral("FNGetStatus, FNFindDocument"));
    connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    // Every selection change, including the one FinishReading makes, reads the selected document.
    connect(lvDocuments, &QTreeWidget::itemSelectionChanged, this, [this] { SelectRow(); });
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(lblDocuments);
    leftLayout->addWidget(lvDocuments, 1);
    leftLayout->addWidget(btnRefresh);

    auto* right = new QWidget(this);
    auto* save = new QPushButton(tr_("Сохранить в файл..."), right);
    save->setObjectName(QStringLiteral("btnSaveToFile"));
    // Guarded reports what SaveToFile throws on a write error.
    connect(save, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveToFile(); }); });
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(new QLabel(tr_("Данные TLV (HEX):"), right));
    rightLayout->addWidget(Memo, 1);
    rightLayout->addWidget(save);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter"));
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(grid);
    layout->addWidget(splitter, 1);
}

TfmFNData::~TfmFNData()
{
    // The worker stops before its next document and is joined before the list it fills goes.
    FStopFlag = true;
    FThread.reset();
}

void TfmFNData::EnableButtons(bool Value)
{
    TPage::EnableButtons(Value);
    // The list's button stays the way to interrupt a reading.
    if (FInReadingState)
        btnRefresh->setEnabled(true);
}

// The result code of FNGetDocumentAsString is not checked; the memo shows whatever text the driver
// then holds.
void TfmFNData::ReadTLVDoc()
{
    TDriver& D = Driver();
    Memo->clear();
    D.setRequestDocumentType(0);
    D.setShowTagNumber(chbShowTag->isChecked());
    D.setDocumentNumber(StrToInt64(edtDocumentNumber->text()));
    D.FNGetDocumentAsString();
    Memo->setPlainText(D.StringForPrinting());
}

// Reads the document block by block, writing each block as hex followed by a space and refreshing
// the memo after every block.
void TfmFNData::ReadWholeTLV()
{
    TDriver& D = Driver();
    Memo->clear();
    D.setDocumentNumber(StrToInt64(edtDocumentNumber->text()));
    QString text;
    // A document is far smaller; the bound only keeps a register that never ends from hanging us.
    for (int block = 0; block < 65536; ++block) {
        const int rc = D.FNReadFiscalDocumentTLV();
        // Code 8 ends the reading quietly; any other nonzero code goes to Check.
        if (rc == 8)
            break;
        Check(rc);
        const QByteArray data = D.TLVData();
        // An empty block also ends the loop.
        if (data.isEmpty())
            break;
        text += BinUtils::StrToHex(data) + u' ';
        Memo->setPlainText(text);
    }
}

void TfmFNData::SaveToFile()
{
    // Document 17 is proposed as "Doc17.hex".
    const QString proposed = QStringLiteral("Doc") + QString::number(StrToInt64(edtDocumentNumber->text())) + QStringLiteral(".hex");
    const QString hexFilter = tr_("Hex files (*.hex)");
    QString filter;
    QString name = QFileDialog::getSaveFileName(this, QString(), proposed, hexFilter + QStringLiteral(";;") + tr_("Все файлы (*.*)"), &filter);
    if (name.isEmpty())
        return;
    // ".hex" is added only when the hex filter is chosen and the name has no suffix at all.
    if (filter == hexFilter && QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".hex");
    // The memo text is written line by line; an error text from the writer becomes an exception.
    const QString error = WriteLinesToFile(name, Memo->toPlainText().split(u'\n'));
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

void TfmFNData::SelectRow()
{
    const QList<QTreeWidgetItem*> items = lvDocuments->selectedItems();
    // Clicks during a reading are ignored, since the worker is using the driver.
    if (items.isEmpty() || FInReadingState)
        return;
    // The number comes from the row's first column and goes through the edit to ReadTLVDoc.
    edtDocumentNumber->setText(items.first()->text(0));
    RunOperation(this, [this] { ReadTLVDoc(); });
}

// The same button starts a reading or, while one runs, only asks the worker to stop.
void TfmFNData::Refresh()
{
    if (FInReadingState) {
        FStopFlag = true;
        return;
    }
    bool go = false;
    // The range starts at 1 through the last document; the dialog may change both.
    quint32 first = 1, last = 0;
    RunOperation(this, [&] {
        TDriver& D = Driver();
        Check(D.FNGetStatus());
        last = quint32(D.DocumentNumber());
        // An FN with no documents ends here with an error and no dialog.
        if (last == 0)
            throw std::runtime_error(tr_("В ФН нет документов").toStdString());
        go = QuerySelectFNDocumentRange(this, first, last);
    });
    // go stays false when the dialog is refused or the operation fails.
    if (go)
        StartReading(first, last);
}

void TfmFNData::StartReading(quint32 First, quint32 Last)
{
    FFirstDocumentNumber = First;
    FLastDocumentNumber = Last;
    lvDocuments->clear();
    FDocuments.clear();
    FThread.reset(); // the previous one has ended
    // The shell stays busy for the whole reading; FinishReading releases it.
    FBusy = std::make_unique<TBusyScope>();
    // The flag is raised before EnableButtons(false), which keeps the refresh button enabled as
    // the stop button.
    FInReadingState = true;
    FStopFlag = false;
    EnableButtons(false);
    btnRefresh->setText(tr_("Прервать"));
    lblDocuments->setText(tr_("Чтение ") + QStringLiteral("0/") + QString::number(Last));
    // The finish callback ignores its text argument and runs FinishReading.
    FThread = TNotifyThread::Create([this, First, Last] { ReadDocuments(First, Last); }, this, [this](const QString&) { FinishReading(); });
    FThread->start();
}

void TfmFNData::ReadDocuments(quint32 First, quint32 Last)
{
    // Runs on the worker: the shell is busy meanwhile, so no other operation calls the driver
    // between a document's request and the reading of its answer.
    TDriver& D = Driver();
    // A 64-bit counter, so a last number at the 32-bit maximum cannot wrap and loop forever.
    for (quint64 n = First; n <= Last; ++n) {
        if (FStopFlag)
            break;
        D.setDocumentNumber(qint64(n));
        if (D.FNFindDocument() != 0)
            break; // a refusal ends the reading; what was read stays
        TDocumentRec r;
        r.DocNumber = quint32(n);
        // The date comes from the driver's Date property and the time of day from its Time
        // property.
        r.DocDate = QDateTime(D.Date().date(), D.Time().time());
        r.DocType = D.DocumentType();
        r.CheckType = D.OperationType();
        r.SessionNumber = D.SessionNumber();
        if (HasSum(r.DocType))
            r.DocSum = D.Summ1();
        r.DocFS = D.FiscalSignAsString();
        r.HasOFDTicket = D.OFDTicketReceived();
        // Only the worker writes FDocuments during a reading; the GUI reads it only in
        // FinishReading.
        FDocuments.push_back(r);
        // Progress is posted to the page's thread, with the number captured by value.
        QMetaObject::invokeMethod(this, [this, n] { Progress(quint32(n)); }, Qt::QueuedConnection);
    }
}

void TfmFNData::Progress(quint32 Number)
{
    // Posts arriving after FinishReading are ignored.
    if (!FInReadingState)
        return;
    // Closing the window asks the running operation to stop.
    if (TShellBusy::Instance().StopRequested())
        FStopFlag = true;
    btnRefresh->setText(tr_("Прервать"));
    lblDocuments->setText(tr_("Чтение ") + QString::number(Number) + u'/' + QString::number(FLastDocumentNumber));
}

// Runs when the worker ends: resets the flags and labels, then fills the list from FDocuments all
// at once.
void TfmFNData::FinishReading()
{
    FInReadingState = false;
    FStopFlag = false;
    btnRefresh->setText(tr_("Обновить список"));
    lblDocuments->setText(tr_("Документы ФН:"));
    {
        // Signals are blocked while the rows are added, so filling the list starts no reads.
        const QSignalBlocker block(lvDocuments);
        lvDocuments->setUpdatesEnabled(false);
        QList<QTreeWidgetItem*> rows;
        rows.reserve(int(FDocuments.size()));
        for (const TDocumentRec& r : FDocuments) {
            auto* item = new QTreeWidgetItem(DocumentRowTexts(r));
            // The document number is also kept as item data in the first column.
            item->setData(0, Qt::UserRole, r.DocNumber);
            rows << item;
        }
        lvDocuments->addTopLevelItems(rows);
        lvDocuments->setUpdatesEnabled(true);
    }
    // The busy state ends before the buttons are re-enabled.
    FBusy.reset();
    EnableButtons(true);
    // Done after the blocker ends, so selecting the first row fires SelectRow and reads that
    // document.
    if (lvDocuments->topLevelItemCount() > 0)
        lvDocuments->setCurrentItem(lvDocuments->topLevelItem(0));
}
