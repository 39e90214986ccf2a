#pragma once
// The FN's status values as texts and the memo blocks the FN pages share: the life state, the
// registration masks, the reason codes, a found document, the key update.
#include <QByteArray>
#include <QString>

class MemoWriter;
namespace zelmor {
class Zelmor;
}

// "Нет данных документа" / "Получены данные документа", else "Неизвестное значение".
QString FNDocumentDataToStr(int Value);
// "Смена закрыта" / "Смена открыта", else "Неизвестное значение".
QString FNSessionStateToStr(int Value);
// "Отладочная версия" / "Серийная версия", else "Неизвестное значение".
QString FNVersionTypeToStr(int Value);
// The decimal code, ", " and the text of the ОСУ support status.
QString OSUSupportStatusToStr(int Value);
// "%.2Xh, <text>": a status code as the FN pages show it (10 -> "0Ah, ...").
QString HexCodeText(int Value, const QString& Text);
// Counters, numbers and fiscal signs are unsigned 32-bit values, whatever sign they arrive with.
QString UnsignedText(qint64 Value);

// The outcome of the key-update command by the first byte of its answer (CR LF inside for the
// refusal); empty for an empty answer.
QString KeyUpdateAnswerToStr(const QByteArray& Response);
// The key-update command: FE E1 and the system administrator's password (30), little-endian.
QByteArray KeyUpdateCommand();

// Separator, the state as "%.2Xh, %d", separator, the four phase bits, separator.
void AddFNLifeState(MemoWriter& Memo, int LifeState);

// The registration masks: the value line, then one flag line per bit of the vocabulary, up to
// BitCount bits (the status page shows fewer bits than the fiscalization page).
void AddTaxSystem(MemoWriter& Memo, int TaxType);
void AddWorkMode(MemoWriter& Memo, int WorkMode, int BitCount);
void AddWorkModeEx(MemoWriter& Memo, int WorkModeEx, int BitCount);
// The mask line (unsigned), then a "[да]" line for each set bit that has a reason text.
void AddRegistrationReasonCodeEx(MemoWriter& Memo, qint64 Code);

// The lines of a calculation-state report: its number, fiscal sign and unconfirmed documents.
void AddCalculationState(MemoWriter& Memo, const zelmor::Zelmor& D);

// The fields of a document found by its number, by its type, from the driver's properties.
// Types without fields of their own (7, 41, ...) write nothing.
void AddDocumentData(MemoWriter& Memo, const zelmor::Zelmor& D, int DocumentType);
