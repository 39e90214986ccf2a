#pragma once
// The driver's file of table values (ExportTables / ImportTables): UTF-8 text, one line per cell.
//
//   ZELMOR-TABLES;1                      magic and format version
//   MODEL;<UModel>;"<UDescription>"      the model the values belong to
//   <table>;<row>;<field>;<value>        one line per cell, in any order, each cell once
//
// A number is plain decimal (an optional minus, digits); a string is in double quotes, a quote
// inside written twice; control characters are not allowed. Lines end in LF or CR LF; empty lines
// are skipped. Anything else is a damaged line, and the whole file is refused with its number.
#include <QByteArray>
#include <QString>
#include <QVector>

namespace zelmor::tablefile {

struct Cell {
    int table = 0, row = 0, field = 0;
    bool isString = false;
    QString text;     // string cells
    qint64 number = 0; // numeric cells
    int line = 0;      // where it stands in the file (parse only)
};

struct File {
    int model = 0;
    QString description;
    QVector<Cell> cells;
};

// Table, row and field numbers a line may hold.
constexpr int MaxNumber = 65535;
// Files larger than this are refused before they are read.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

// False (with the reason) for a string the format cannot hold: one with a control character.
bool canWrite(const QString& text, QString* why = nullptr);
QByteArray write(const File& file);
// Fills file and returns true, or returns false with a message naming the damaged line.
bool parse(const QByteArray& data, File& file, QString& error);

} // namespace zelmor::tablefile
