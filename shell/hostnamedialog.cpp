/*
 * Validates a typed host name or IP address and offers the choice in a modal dialog with an
 * editable combo. IsValidHostName tries IPv4 first, then IPv6, then dot-separated labels.
 * HostNameDialog::accept runs it on the trimmed combo text and keeps the dialog open with a
 * warning until the check passes. BrowseComputer writes the accepted name back to its caller only
 * when the dialog ends with OK.
 */
#include "shell/hostnamedialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("brentatest", text);
}

bool isIPv4(QStringView s)
{
    // Exactly four dot-separated parts are required, so "1.2.3" fails here. "1.2.3.4." also fails,
    // because its trailing empty part makes five.
    const auto parts = s.split(u'.');
    if (parts.size() != 4)
        return false;
    for (QStringView p : parts) {
        if (p.isEmpty() || p.size() > 3)
            return false;
        int v = 0;
        for (QChar c : p) {
            if (c < u'0' || c > u'9')
                return false;
            // Each part has at most three digits, so v stays below 1000 and the range check after
            // the loop catches "256".
            v = v * 10 + (c.unicode() - '0');
        }
        if (v > 255)
            return false;
    }
    return true;
}

bool isIPv6(const QString& s)
{
    // A text without a colon cannot be an IPv6 literal, so no QUrl is built for ordinary names.
    if (!s.contains(u':'))
        return false;
    // QUrl checks an IPv6 literal strictly; it is the one parser of it in QtCore.
    QUrl url;
    url.setHost(s, QUrl::StrictMode);
    // A host the strict parser rejects leaves the URL invalid or its host empty; either one means
    // the text is not an address.
    return url.isValid() && !url.host().isEmpty();
}

bool isLabel(QStringView l)
{
    // A label has 1 to 63 characters and neither starts nor ends with '-'. An '_' is accepted
    // anywhere, including at either end.
    if (l.isEmpty() || l.size() > 63 || l.front() == u'-' || l.back() == u'-')
        return false;
    for (QChar c : l) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
            || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

bool IsValidHostName(const QString& Name)
{
    if (isIPv4(Name) || isIPv6(Name))
        return true;
    QStringView s(Name);
    // Only one trailing dot is dropped. In "a.." the last label stays empty and fails in isLabel.
    if (s.endsWith(u'.'))
        s.chop(1); // the root
    // The 253-character limit counts the name without its trailing dot.
    if (s.isEmpty() || s.size() > 253)
        return false;
    const auto labels = s.split(u'.');
    for (QStringView l : labels) {
        if (!isLabel(l))
            return false;
    }
    // "300.1.2.3" is a mistyped address, not a name.
    bool numeric = true;
    for (QChar c : labels.back())
        numeric = numeric && c >= u'0' && c <= u'9';
    return !numeric;
}

HostNameDialog::HostNameDialog(QWidget* parent, const QString& computerName, const QString& title)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmHostName"));
    setWindowTitle(translated("Выбор компьютера"));
    setModal(true);

    auto* label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("lblTitle"));
    label->setWordWrap(true);

    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("cbComputerName"));
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    QStringList names;
    // Candidates come in this order: the given name, this machine's host name, then localhost.
    // Empty entries and case-insensitive duplicates are skipped, so a given "LOCALHOST" keeps the
    // lower-case entry out of the list.
    for (const QString& n : {computerName.trimmed(), QSysInfo::machineHostName(),
                             QStringLiteral("localhost")}) {
        if (!n.isEmpty() && !names.contains(n, Qt::CaseInsensitive))
            names.append(n);
    }
    m_combo->addItems(names);
    // This is set after addItems so that the untrimmed given name, not the first item, is the
    // initial text. NoInsert keeps typed names out of the list.
    m_combo->setCurrentText(computerName);
    label->setBuddy(m_combo);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(translated("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(translated("Отмена"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &HostNameDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_combo);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

QString HostNameDialog::computerName() const
{
    return m_combo->currentText().trimmed();
}

void HostNameDialog::accept()
{
    const QString name = computerName();
    if (name.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), translated("Введите имя компьютера."));
        m_combo->setFocus();
        return;
    }
    if (!IsValidHostName(name)) {
        QMessageBox::warning(this, windowTitle(),
                             translated("\"%1\" не является именем компьютера или IP-адресом.").arg(name));
        m_combo->setFocus();
        return;
    }
    // Only a non-empty valid name reaches the base accept, so exec returns Accepted only for such
    // names.
    QDialog::accept();
}

bool BrowseComputer(QWidget* Parent, QString& ComputerName, const QString& Title)
{
    HostNameDialog dialog(Parent, ComputerName, Title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The dialog still lives on the stack after exec, so computerName reads the same trimmed text
    // that accept checked.
    ComputerName = dialog.computerName();
    return true;
}
