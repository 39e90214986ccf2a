/*
 * Small helpers for the wizard's pages. An address edit uses a validator that accepts partly typed
 * dotted-digit text. A function enables a field and repaints its base colour to match. A progress
 * bar is hidden when idle and switches to endless mode while work runs.
 */
#include "wizard/shell/widgets.h"

#include <QApplication>
#include <QRegularExpression>
#include <QRegularExpressionValidator>


TIpEdit::TIpEdit(QWidget* parent) : QLineEdit(parent)
{
    // Digits and points only, at most four groups of three digits.
    static const QRegularExpression re(QStringLiteral("^\\s*\\d{0,3}(\\.\\d{0,3}){0,3}\\s*$"));
    // The validator accepts text that is still being typed, such as "192.168.", so the full
    // address check is left to Address().
    setValidator(new QRegularExpressionValidator(re, this));
    setMaxLength(20);
}

void SetFieldEnabled(QWidget* field, bool enabled)
{
    field->setEnabled(enabled);
    QPalette pal = field->palette();
    const QColor colour = QApplication::palette(field).color(enabled ? QPalette::Base : QPalette::Button);
    // All three colour groups get the colour, so the field looks the same whether the window is
    // active, inactive or the field is disabled.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::Base, colour);
    field->setPalette(pal);
}

TBusyIndicator::TBusyIndicator(QWidget* parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setMaximumHeight(12);
    setRange(0, 1);
    setVisible(false);
}

void TBusyIndicator::Start()
{
    // In QProgressBar, a range of 0 to 0 shows the busy animation; Stop and the constructor set
    // the range back to 0..1 to end it.
    setRange(0, 0);
    setVisible(true);
}

void TBusyIndicator::Stop()
{
    setRange(0, 1);
    setVisible(false);
}
