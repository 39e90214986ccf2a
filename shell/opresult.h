#pragma once
// What a page operation leaves for the result line besides the driver's result: the message of
// the error that ended it, and what it did when the driver's result does not say. The operation
// bracket empties both when an operation starts.
#include <QString>

// Said by a page during its operation: after the driver's result in the result line, or alone
// when the operation asked the driver nothing.
void SetOperationNote(const QString& Note);
QString OperationNote();
QString OperationError();
