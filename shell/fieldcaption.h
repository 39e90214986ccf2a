#pragma once
// Messages about a field name it as the user sees it.
#include <QString>

class QWidget;

// The text of the label that names the field (its buddy, or the buddy row holding it), without
// the accelerator and the closing colon; Fallback when no label names it.
QString FieldCaption(const QWidget* Field, const QString& Fallback);
