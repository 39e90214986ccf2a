#pragma once
// What the barcode pages share: the cut after printing, the full-width bar that shows where
// the paper ends, and the file a two-dimensional code is printed from.
#include <QByteArray>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QSpinBox;
class QWidget;
class TPage;

namespace barcodeform {

// The data blocks of the register hold this much: a larger file cannot be loaded.
inline constexpr int MaxBlockFileBytes = 256 * 64;

// Feeds ten lines on the receipt ribbon and cuts it partly.
void CutPaper(TPage* Page);
// A full-width dot line ten times, as wide as font 1 prints.
void PrintFullWidthLine(TPage* Page);
// Ten lines of 80 bytes of dots through the graphics memory, lines 1-10.
void PrintFullWidthGraphics(TPage* Page);
// A spin box with its range and value, and a check box; the hint names the driver property.
QSpinBox* spinBox(QWidget* Parent, const char* Name, int Min, int Max, int Value, const QString& Hint = QString());
QCheckBox* checkBox(QWidget* Parent, const char* Name, const QString& Caption, bool On, const QString& Hint = QString());
// "по центру", "влево", "вправо" (or capitalised), the first chosen.
QComboBox* AlignmentCombo(QWidget* Parent, bool Capitalised);
// The file group: "Открыть файл" (a dialog in the program's folder, no filter) and the status
// edit "Файл не открыт", which the settings do not keep; Open gets the path chosen. Its layout is
// a grid with the group's first row taken.
QGroupBox* FileGroup(TPage* Page, QLineEdit*& Status, const std::function<void(const QString&)>& Open);
// The whole file, refused with a message when it is larger than MaxBytes.
QByteArray ReadBarcodeFile(const QString& Path, int MaxBytes);
// "Файл открыт, длина %d байт".
QString OpenedText(qsizetype Length);
// A blocking pause that does not pump events: nothing else can start meanwhile.
void Pause(int Ms);

} // namespace barcodeform
