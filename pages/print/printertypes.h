#pragma once
// Texts of the fiscal storage's codes, shared by the report, FN and status pages.
#include <QString>

// The FN's error text; "Неизвестный код ошибки" for a code it does not have. The texts are the
// FN's own and are not translated.
QString GetFNErrorDescription(int Code);
// The type of a document found by its number (FNFindDocument); "Неизвестный тип документа"
// for any other code. Translatable.
QString FNFindDocumentTypeToStr(int Code);
// The type of the document open in the FN (FNGetStatus); same fallback. Translatable.
QString FNStatusDocumentTypeToStr(int Code);

// Keys updated, held in bits 2 and up of the key-update status word.
int GetKeysCount(int Status);
// The outcome of the last update of the marking-code check keys, from UpdateKeysResultCode and
// UpdateKeysStatus. Bits 0 and 1 of the status add a second line after CR LF.
QString GetUpdateKeysResult(int ResultCode, int Status);
