/*
 * Shows a byte array as a read-only hex grid in a dialog, to be saved or compared with a file.
 * TDumpModel holds its own copy of the bytes and formats each cell only when the view asks for it,
 * with RowCount setting the rows. Saving goes through AskAndSaveDump and WriteDumpFile; comparing
 * reads the chosen file whole.
 */
#include "pages/service/dump.h"

#include "shell/errorbox.h"
#include "shell/memofile.h"
#include "shell/untutil.h"

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Upper-case hex, padded with zeros to the given digits; for example 255 with 2 digits is "FF",
// 4096 with 6 is "001000".
QString hex(qint64 value, int digits) { return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper(); }

// The grid's cells computed on demand: a program memory is half a megabyte.
class TDumpModel : public QAbstractTableModel {
public:
    explicit TDumpModel(const QByteArray& Data, QObject* parent) : QAbstractTableModel(parent), FData(Data) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : TfmDump::RowCount(FData.size()); }
    // Column 0 holds the row's offset, the other 16 one byte each.
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : TfmDump::BytesPerRow + 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        const qint64 offset = qint64(index.row()) * TfmDump::BytesPerRow;
        if (index.column() == 0)
            return hex(offset, 6);
        // Example: row 2, column 5 is offset 32 and byte 36. Cells past the end stay blank, so a
        // 20-byte dump shows only columns 1 to 4 in its second row.
        const qint64 at = offset + index.column() - 1;
        return at < FData.size() ? hex(quint8(FData[at]), 2) : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
            return {};
        // Column headers name the byte within the row, 00 to 0F; the offset column has none.
        return section == 0 ? QString() : hex(section - 1, 2);
    }

private:
    QByteArray FData;
};

const QString AllFiles = QStringLiteral("Все файлы(*.*) (*)");

} // namespace

// Rounds up: 17 bytes give 2 rows, 16 give 1, and an empty dump still gets one row whose byte
// cells are blank.
int TfmDump::RowCount(qsizetype Size) { return int(qMax<qsizetype>(1, (Size + BytesPerRow - 1) / BytesPerRow)); }

TfmDump::TfmDump(const TDeviceRec& Device, const QByteArray& Data, QWidget* parent)
    : QDialog(parent), FDevice(Device), FData(Data)
{
    setObjectName(QStringLiteral("fmDump"));
    setWindowTitle(tr_("Дамп"));

    sgDump = new QTableView(this);
    sgDump->setObjectName(QStringLiteral("sgDump"));
    // The model is parented to the grid, so it is freed with it.
    sgDump->setModel(new TDumpModel(FData, sgDump));
    sgDump->verticalHeader()->hide();
    sgDump->verticalHeader()->setDefaultSectionSize(sgDump->fontMetrics().height() + 4);
    sgDump->horizontalHeader()->setDefaultSectionSize(28);
    sgDump->setColumnWidth(0, 60);
    sgDump->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgDump->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto* btnSave = new QPushButton(tr_("Сохранить"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    auto* btnCompare = new QPushButton(tr_("Сравнить с эталоном"), this);
    btnCompare->setObjectName(QStringLiteral("btnCompare"));
    connect(btnSave, &QPushButton::clicked, this, [this] { AskAndSaveDump(this, FData, FDevice.Description); });
    connect(btnCompare, &QPushButton::clicked, this, [this] {
        const QString name = QFileDialog::getOpenFileName(this, tr_("Выбрать эталонный файл"), QString(), AllFiles);
        if (!name.isEmpty())
            CompareWithFile(name);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCompare);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sgDump, 1);
    layout->addLayout(buttons);
    // The width is the offset column, sixteen byte columns of 28 and a margin: 548 pixels.
    resize(60 + 16 * 28 + 40, 480);
}

bool WriteDumpFile(QWidget* Parent, const QString& FileName, const QByteArray& Data)
{
    const QString error = WriteBytesToFile(FileName, Data);
    if (!error.isEmpty())
        ShowError(Parent, error);
    // WriteBytesToFile returns error text, empty on success.
    return error.isEmpty();
}

bool AskAndSaveDump(QWidget* Parent, const QByteArray& Data, const QString& DefaultName)
{
    // Qt's save dialog asks before it replaces a file.
    const QString name = QFileDialog::getSaveFileName(Parent, QString(), DefaultName, AllFiles);
    // A cancelled dialog gives an empty name, so nothing is written and false is returned.
    return !name.isEmpty() && WriteDumpFile(Parent, name, Data);
}

bool TfmDump::CompareWithFile(const QString& FileName)
{
    return Guarded(this, [&] {
        // The whole file must equal the dump byte for byte; a longer or shorter file counts as not
        // matching.
        const bool same = ReadFileData(FileName) == FData;
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                        same ? tr_("Прошивка совпадает с эталонной.") : tr_("Прошивка не совпадает с эталонной."),
                        QMessageBox::Ok, this);
        box.exec();
    });
}
