// ExportTables / ImportTables: every table cell of the register to a file of ours and back.
#include "zelmor/sysmessages.h"
#include "protocol/resultcodes.h"
#include "zelmor/tablefile.h"
#include "zelmor/zelmor.h"
#include "zelmor/callwaiter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace zelmor {

namespace {

// Table numbers are one byte: a walk ends there whatever the register says.
constexpr int MaxTableNumber = 255;

// The shape of one field as the register reports it. isString comes from FieldType() being
// nonzero, size is the string length limit, and min and max give the numeric range.
struct FieldShape {
    bool isString = false;
    int size = 0;
    qint64 min = 0, max = 0;
};

// The number of rows, plus one shape per field stored at index field - 1.
struct TableShape {
    int rows = 0;
    QVector<FieldShape> fields;
};

} // namespace

// The structure of one table as the register reports it; 0, D_NOTABLE or the failure.
static int readShape(Zelmor& z, int table, TableShape& shape)
{
    // GetTableStruct and GetFieldStruct take their numbers from the driver's properties, so table,
    // field and row are all set again before every query.
    z.setTableNumber(table);
    if (const int rc = z.GetTableStruct(); rc != 0)
        return rc;
    shape.rows = z.RowNumber();
    const int fields = z.FieldNumber();
    shape.fields.clear();
    for (int f = 1; f <= fields; ++f) {
        z.setTableNumber(table);
        z.setFieldNumber(f);
        z.setRowNumber(1);
        if (const int rc = z.GetFieldStruct(); rc != 0)
            return rc;
        // A nonzero FieldType becomes isString = true.
        shape.fields.append({z.FieldType(), z.FieldSize(), z.MINValueOfField(), z.MAXValueOfField()});
    }
    return 0;
}

// The caller sets c.isString beforehand, and that choice alone decides which value property is
// read.
static int readCell(Zelmor& z, tablefile::Cell& c)
{
    z.setTableNumber(c.table);
    z.setRowNumber(c.row);
    z.setFieldNumber(c.field);
    if (const int rc = z.ReadTable(); rc != 0)
        return rc;
    if (c.isString)
        c.text = z.ValueOfFieldString();
    else
        c.number = z.ValueOfFieldInteger();
    return 0;
}

// Returns WriteTable's code directly; the setter used depends on c.isString.
static int writeCell(Zelmor& z, const tablefile::Cell& c)
{
    z.setTableNumber(c.table);
    z.setRowNumber(c.row);
    z.setFieldNumber(c.field);
    if (c.isString)
        z.setValueOfFieldString(c.text);
    else
        z.setValueOfFieldInteger(c.number);
    return z.WriteTable();
}

int Zelmor::exportTables()
{
    const QString path = FileName();
    if (path.isEmpty())
        return setResult(E_BADPARAM, QStringLiteral("%1: не задано имя файла").arg(resultCodeDescription(E_BADPARAM)));
    // The model and description recorded in the file are read after this call.
    if (const int rc = GetDeviceMetrics(); rc != 0)
        return rc;
    tablefile::File file;
    file.model = UModel();
    file.description = UDescription();
    // The structures first, so that the cells' count is known for the progress.
    QVector<TableShape> shapes;
    int cells = 0;
    // Tables are numbered from 1. The first D_NOTABLE ends the walk, so no table past a gap is
    // exported, and any other failure aborts before a file is written.
    for (int t = 1; t <= MaxTableNumber; ++t) {
        TableShape shape;
        const int rc = readShape(*this, t, shape);
        if (rc == D_NOTABLE)
            break;
        if (rc != 0)
            return rc;
        // Example: two tables of 10 rows × 4 fields give 80 cells as the progress total.
        cells += shape.rows * int(shape.fields.size());
        shapes.append(shape);
    }
    int done = 0;
    // Position t in shapes is also the table number, because the walk stopped at the first missing
    // table.
    for (int t = 1; t <= shapes.size(); ++t) {
        const TableShape& shape = shapes[t - 1];
        for (int r = 1; r <= shape.rows; ++r) {
            for (int f = 1; f <= shape.fields.size(); ++f) {
                tablefile::Cell c;
                c.table = t;
                c.row = r;
                c.field = f;
                c.isString = shape.fields[f - 1].isString;
                if (const int rc2 = readCell(*this, c); rc2 != 0)
                    return rc2;
                QString why;
                // A string the format cannot hold stops the export before anything is written, so
                // no partial file is produced.
                if (c.isString && !tablefile::canWrite(c.text, &why))
                    return setResult(E_BADPARAM, QStringLiteral("%1: поле %2.%3.%4: %5")
                                                     .arg(resultCodeDescription(E_BADPARAM)).arg(t).arg(r).arg(f).arg(why));
                file.cells.append(c);
                reportProgress(++done, cells);
            }
        }
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file untouched.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(tablefile::write(file)) < 0 || !out.commit())
        return setResult(E_BADPARAM, QStringLiteral("%1: не удалось записать файл %2: %3")
                                         .arg(resultCodeDescription(E_BADPARAM), path, russianSystemMessage(out.errorString())));
    return setResult(0);
}

int Zelmor::importTables()
{
    const QString path = FileName();
    auto refuse = [this](const QString& why) {
        return setResult(E_BADPARAM, QStringLiteral("%1: %2").arg(resultCodeDescription(E_BADPARAM), why));
    };
    QFile in(path);
    // An empty path gets the same refusal as a file that cannot be opened.
    if (path.isEmpty() || !in.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("не удалось открыть файл %1").arg(path));
    if (in.size() > tablefile::MaxFileSize)
        return refuse(QStringLiteral("файл %1 больше %2 байт").arg(path).arg(tablefile::MaxFileSize));
    tablefile::File file;
    QString error;
    // Reading one byte past the limit lets parse's own size check refuse a file that grew after
    // the size test.
    if (!tablefile::parse(in.read(tablefile::MaxFileSize + 1), file, error))
        return refuse(QStringLiteral("файл таблиц %1: %2").arg(path, error));

    if (const int rc = GetDeviceMetrics(); rc != 0)
        return rc;
    // Only the model number is compared; the description appears in the message but is never
    // checked.
    if (file.model != UModel())
        return refuse(QStringLiteral("таблицы модели %1 (%2), подключена модель %3 (%4)")
                          .arg(file.model).arg(file.description).arg(UModel()).arg(UDescription()));

    // Every cell is checked against the register's structure before anything is written.
    // Progress: each cell is read once and written at most once.
    const int steps = int(file.cells.size()) * 2;
    int done = 0;
    // The structure cache is keyed by table number, so each table's structure is read once however
    // many cells it has.
    QHash<int, TableShape> shapes;
    for (const tablefile::Cell& c : file.cells) {
        auto it = shapes.find(c.table);
        if (it == shapes.end()) {
            TableShape shape;
            const int rc = readShape(*this, c.table, shape);
            if (rc == D_NOTABLE)
                return refuse(QStringLiteral("строка %1: нет таблицы %2").arg(c.line).arg(c.table));
            if (rc != 0)
                return rc;
            it = shapes.insert(c.table, shape);
        }
        const TableShape& shape = *it;
        // The lower bounds need no check, because parse only accepts indices of 1 or more.
        if (c.row > shape.rows)
            return refuse(QStringLiteral("строка %1: в таблице %2 только %3 рядов").arg(c.line).arg(c.table).arg(shape.rows));
        if (c.field > shape.fields.size())
            return refuse(QStringLiteral("строка %1: в таблице %2 только %3 полей").arg(c.line).arg(c.table).arg(shape.fields.size()));
        const FieldShape& f = shape.fields[c.field - 1];
        if (f.isString != c.isString)
            return refuse(QStringLiteral("строка %1: поле %2.%3 %4").arg(c.line).arg(c.table).arg(c.field)
                              .arg(f.isString ? QStringLiteral("строковое, значение должно быть в кавычках")
                                              : QStringLiteral("числовое, значение должно быть числом")));
        // The length is counted in QString UTF-16 units.
        if (c.isString && c.text.size() > f.size)
            return refuse(QStringLiteral("строка %1: строка длиннее %2 символов").arg(c.line).arg(f.size));
        if (!c.isString && (c.number < f.min || c.number > f.max))
            return refuse(QStringLiteral("строка %1: значение %2 вне диапазона %3..%4").arg(c.line).arg(c.number).arg(f.min).arg(f.max));
    }

    // Only what differs is written; what was there before is kept to put back on a refusal.
    QVector<tablefile::Cell> changed, before;
    for (const tablefile::Cell& c : file.cells) {
        // The copy keeps the cell's coordinates and kind, so readCell fetches the matching value
        // type.
        tablefile::Cell old = c;
        if (const int rc = readCell(*this, old); rc != 0)
            return rc;
        reportProgress(++done, steps);
        // Cells whose value already matches are neither written nor counted for rollback.
        if (old.isString ? old.text == c.text : old.number == c.number)
            continue;
        changed.append(c);
        before.append(old);
    }
    // The total is restarted once the reads are done. Example: with 10 cells of which 3 differ,
    // the reads end at 10/20, and the writes then report 11/13, 12/13 and 13/13.
    const int total = done + int(changed.size());
    for (qsizetype i = 0; i < changed.size(); ++i) {
        if (writeCell(*this, changed[i]) == 0) {
            reportProgress(++done, total);
            continue;
        }
        // The code and description are kept before the rollback writes below replace the driver's
        // result.
        const int rc = ResultCode();
        const QString description = ResultCodeDescription();
        // Earlier writes are undone in reverse order and their results are ignored. The failed
        // cell i itself is not written back.
        for (qsizetype j = i - 1; j >= 0; --j)
            writeCell(*this, before[j]);
        return setResult(rc, QStringLiteral("%1 (строка %2, поле %3.%4.%5; файл не загружен)")
                                 .arg(description).arg(changed[i].line).arg(changed[i].table).arg(changed[i].row).arg(changed[i].field));
    }
    return setResult(0);
}

} // namespace zelmor
