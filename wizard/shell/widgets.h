#pragma once
// Small widgets of the wizard's pages: an IPv4 address edit and a busy indicator.
#include "wizard/shell/ipv4.h"

#include <QLineEdit>
#include <QProgressBar>

#include <optional>


class TIpEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TIpEdit(QWidget* parent = nullptr);
    // The normalised address; nothing when the text is not a valid address.
    std::optional<QString> Address() const { return NormalizeIPv4(text()); }
};

// Enables a data field and paints it as the pages do: the window colour when it can be edited,
// the button face when not, so a locked field reads as part of the form.
void SetFieldEnabled(QWidget* field, bool enabled);

// An endless progress bar shown while something runs in the background.
class TBusyIndicator : public QProgressBar {
    Q_OBJECT
public:
    explicit TBusyIndicator(QWidget* parent = nullptr);
    void Start();
    void Stop();
};
