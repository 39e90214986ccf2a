#pragma once
// What the receipt page tests share: a registered FN with an open shift, the documents' tags as
// the driver reads them back, and the memo of a page.
#include "../fn/fntest.h"
#include "protocol/innrnm.h"
#include "userdata.h"

#include <QRegularExpression>

namespace receipttest {

using namespace fntest;

// A registered FN (INN 7700000009, tax system ОСН) with its shift open; the log emptied.
inline void registerAndOpenShift()
{
    TDriver& D = Driver();
    D.setINN(QStringLiteral("7700000009"));
    D.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), QStringLiteral("7700000009"), device()->serialNumber()));
    D.setTaxType(1);
    D.setWorkMode(0);
    D.Connect(); // the register's folder held, so what is written behind the driver's back stays
    userdata::fill(*device());
    QCOMPARE(D.FNBuildRegistrationReport(), 0);
    QCOMPARE(D.OpenSession(), 0);
    device()->clearCommandLog();
}

// A stored document's tags as the driver's text of it shows them, one per line, nested ones
// indented by two blanks: "1030=Товар", "1223", "  1075=+79001112233".
inline QStringList documentTags(qint64 Number)
{
    TDriver& D = Driver();
    D.setRequestDocumentType(0);
    D.setShowTagNumber(true);
    D.setDocumentNumber(Number);
    if (D.FNGetDocumentAsString() != 0)
        return {QStringLiteral("no document %1").arg(Number)};
    static const QRegularExpression line(QStringLiteral("^( *)\\((\\d+)\\) (.*?)(?:: (.*))?$"));
    QStringList tags;
    for (const QString& l : D.StringForPrinting().split(QStringLiteral("\r\n"))) {
        const auto m = line.match(l);
        if (!m.hasMatch())
            continue;
        tags << m.captured(1) + m.captured(2) + (m.hasCaptured(4) ? u'=' + m.captured(4) : QString());
    }
    return tags;
}

// The tags with the given numbers wherever they stand, each with its children, indented from
// the tag itself: only(tags, {1223}) gives "1223", "  1075=...".
inline QStringList only(const QStringList& Tags, std::initializer_list<int> Numbers)
{
    QStringList out;
    int depth = -1; // indent of the tag being copied with its children
    for (const QString& t : Tags) {
        int indent = 0;
        while (indent < t.size() && t[indent] == u' ')
            ++indent;
        if (depth >= 0 && indent > depth) {
            out << t.mid(depth);
            continue;
        }
        depth = -1;
        const int tag = t.trimmed().section(u'=', 0, 0).toInt();
        if (std::find(Numbers.begin(), Numbers.end(), tag) != Numbers.end()) {
            out << t.mid(indent);
            depth = indent;
        }
    }
    return out;
}

} // namespace receipttest
