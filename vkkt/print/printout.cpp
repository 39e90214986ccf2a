/*
 * Builds the shared top and bottom of printed documents from the device's tables. The header takes
 * the cliché rows, the user and address lines, the title, the date with the document number, and
 * the cashier; the footer takes the register's serial, registration number and INN. Each line goes
 * into a Printout, which wraps and aligns it to its font's width. Table texts that are empty after
 * trimming are skipped, so an unset field leaves no blank line.
 */
#include "vkkt/print/printout.h"
#include "vkkt/shift/shift.h"

namespace vkkt {

// Trimmed so that a field padded with blanks counts as empty for the callers' isEmpty checks.
QString tableText(Device& d, int table, int row, int field) { return d.tables().stringValue(table, row, field).trimmed(); }

QString cashierName(Device& d, int cashier)
{
    // Example: cashier 5 reads row 5; cashier 0 or 31 reads row 30.
    const int row = cashier >= 1 && cashier <= 30 ? cashier : 30; // operators of table 2; 30 is the administrator
    return tableText(d, 2, row, 2);
}

quint32 countDocument(Device& d) { return d.module<ShiftModel>()->countDocument(); }

void printHeader(Device& d, Printout& p, const QString& title, quint32 documentNumber, int cashier, bool userLine, bool addressLine)
{
    // The numeric overload only resolves the name, then shares the string overload's layout.
    printHeader(d, p, title, documentNumber, cashierName(d, cashier), userLine, addressLine);
}

void printHeader(Device& d, Printout& p, const QString& title, quint32 documentNumber, const QString& cashier, bool userLine,
                 bool addressLine)
{
    // The cliché (table 4, rows 1-6) when table 1 has it printed at the start.
    if (d.tables().intValue(1, 1, 9) == 1) {
        // Each cliché row carries its own alignment in field 2 of the same row.
        for (int row = 1; row <= 6; ++row) {
            const QString text = tableText(d, 4, row, 1);
            if (!text.isEmpty())
                p.aligned(text, p.font(1), int(d.tables().intValue(4, row, 2)));
        }
    }
    // Table 18 lines print only on models whose profile sets capFN.
    if (d.modelProfile().capFN) {
        for (int field : {7, 9}) { // the user and the address of settlements
            if ((field == 7 && !userLine) || (field == 9 && !addressLine))
                continue;
            const QString text = tableText(d, 18, 1, field);
            if (!text.isEmpty())
                p.center(text, p.font(1));
        }
    }
    p.center(title, p.font(20));
    // The number is zero-padded to four digits: 7 prints as "ДОК. 0007", while 12345 keeps all
    // five digits.
    p.pair(d.now().toString(QStringLiteral("dd.MM.yyyy hh:mm")), QStringLiteral("ДОК. %1").arg(documentNumber, 4, 10, QChar(u'0')),
           p.font(3));
    p.pair(QStringLiteral("КАССИР"), cashier, p.font(4));
}

void printFooter(Device& d, Printout& p)
{
    const int f = p.font(RequisitesFontField);
    if (!d.state().serialNumber.isEmpty())
        p.pair(QStringLiteral("ЗН ККТ"), d.state().serialNumber, f);
    // The serial comes from the device state and prints on any model; RN and INN need capFN.
    if (d.modelProfile().capFN) {
        const QString rnm = tableText(d, 18, 1, 3);
        if (!rnm.isEmpty())
            p.pair(QStringLiteral("РН ККТ"), rnm, f);
        const QString inn = tableText(d, 18, 1, 2);
        if (!inn.isEmpty())
            p.pair(QStringLiteral("ИНН"), inn, f);
    }
}

} // namespace vkkt
