#pragma once
// "Дамп": a downloaded memory dump as a hex grid, saved to a file or compared with a reference.
#include <QByteArray>
#include <QDialog>
#include <QString>

class QTableView;

// The area a dump came from.
struct TDeviceRec {
    int Code_ = 0;
    QString Description;
};

class TfmDump : public QDialog {
    Q_OBJECT
public:
    TfmDump(const TDeviceRec& Device, const QByteArray& Data, QWidget* parent = nullptr);

    static constexpr int BytesPerRow = 16;
    // Data rows of the grid: one for each 16 bytes begun, at least one.
    static int RowCount(qsizetype Size);

    // What "Сравнить с эталоном" does after its file dialog: false (and the error shown) when
    // the file cannot be read.
    bool CompareWithFile(const QString& FileName);

    QTableView* Grid() const { return sgDump; }

private:
    TDeviceRec FDevice;
    QByteArray FData;
    QTableView* sgDump;
};

// The dump's bytes as they are to a file; false (and the error shown) when it cannot be written.
bool WriteDumpFile(QWidget* Parent, const QString& FileName, const QByteArray& Data);
// Asks for the file (an existing one is replaced only when confirmed) and writes it.
bool AskAndSaveDump(QWidget* Parent, const QByteArray& Data, const QString& DefaultName);
