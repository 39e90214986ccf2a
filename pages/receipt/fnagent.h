#pragma once
// "Агент": the agent sign, the agent's and the supplier's data of a receipt, bound to the last
// item or sent into the document. The receipts page sends the item-bound part after an item.
#include "shell/page.h"

#include <QStringList>
#include <QVector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfmFNAgent : public TPage {
    Q_OBJECT
public:
    explicit TfmFNAgent(QWidget* parent = nullptr);

    // Every button comes back enabled after an operation: the mode's rule is applied again.
    void EnableButtons(bool Value) override;
    void UpdatePage() override;

    // Bit i for each ticked agent kind i.
    quint8 GetAgentSign() const;
    // A list field's items: split at commas only, trimmed, empty items left out.
    static QStringList SplitList(const QString& Text);

    // Bound to the last item. Each tag call stops the operation on a refusal.
    void SendAgentSignPosition();
    // Nothing when no ticked field has a value to send.
    void SendAgentDataPosition();
    void SendSupplierINN();
    void SendSupplierDataPosition();
    // What the receipts page sends after an item: the four above, the sign only when an agent
    // kind is ticked and the supplier data only when there are any.
    void SendPositionTags();

    // Into the open document.
    void SendAgentSignDocument();
    void SendAgentDataDocument();
    void SendSupplierDataDocument();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Field {
        int Tag;
        QLineEdit* Edit;
        QCheckBox* Use;
        bool List; // several values, one tag each
    };
    // The values of the ticked fields, tag by tag in the fields' order. A field without text
    // has no value: it sends nothing, nor an empty tag.
    static QVector<std::pair<int, QString>> Values(const QVector<Field>& Fields);
    bool DocumentMode() const;
    bool SupplierDataTicked() const;
    void UpdateMode();
    void SendAgentSign();
    void SendAgentData();
    void SendSupplierData();

    QVector<QCheckBox*> chkAgent;
    QVector<Field> FAgentFields;    // 1075, 1044, 1073, 1074, 1026, 1005, 1016
    QVector<Field> FSupplierFields; // 1171, 1225
    QLineEdit* edtSupplierINN;
    QCheckBox* chkUse1226;
    QRadioButton* rbTagsPosition;
    QRadioButton* rbTagsDocument;
    QPushButton* btnSendSupplierINN;
};
