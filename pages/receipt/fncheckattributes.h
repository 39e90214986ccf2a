#pragma once
// "Атрибуты чека": receipt attributes the receipt calls do not carry: the customer's and the
// sender's contacts, a user attribute, the correction data and the composite attributes of
// format 1.2 (customer, operation, industry, cashless payment).
#include "shell/page.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

class TfmFNCheckAttributes : public TPage {
    Q_OBJECT
public:
    explicit TfmFNCheckAttributes(QWidget* parent = nullptr);

    void UpdatePage() override;

    // An amount typed as roubles and kopecks, in kopecks, from the decimal text itself.
    static qint64 Kopecks(const QString& Text, const QString& FieldName);

private:
    void SendCorrectionData();
    void SendCustomerInfo();
    void SendOperationInfo();
    // The four children of the industry attribute, for the ticked boxes.
    void AddIndustryChildren();
    void SendIndustryAttribute();
    void SendIndustryAttributeOperation();
    void SendCashlessPayment();
    void UpdateEnabled();

    QLineEdit* edtCustomerEmail;
    QLineEdit* edtSenderEmail;
    QLineEdit* edtUserAttributeName;
    QLineEdit* edtUserAttributeValue;
    QComboBox* cbCorrectionType;
    QLineEdit* edtDocNumber;
    QDateEdit* dtpDate;

    QLineEdit* edtCustomer;
    QLineEdit* edtCustomerINN;
    QDateEdit* dtCustomerBirthday;
    QLineEdit* edtCustomerOrigin;
    QComboBox* cbCustomerDocumentType;
    QLineEdit* edtCustomerDocumentData;
    QLineEdit* edtCustomerAddress;
    QCheckBox* chkCustomer;
    QCheckBox* chkCustomerINN;
    QCheckBox* chkCustomerBirthday;
    QCheckBox* chkCustomerOrigin;
    QCheckBox* chkCustomerDocumentType;
    QCheckBox* chkCustomerDocumentData;
    QCheckBox* chkCustomerAddress;

    QLineEdit* edtOperationID;
    QLineEdit* edtOperationData;
    QDateEdit* dtOperationDate;
    QTimeEdit* dtOperationTime;
    QCheckBox* chkOperationID;
    QCheckBox* chkOperationData;
    QCheckBox* chkOperationDate;

    QLineEdit* edtFOIV;
    QDateEdit* dtIndustryDocDate;
    QLineEdit* edtIndustryDocNumber;
    QLineEdit* edtIndustryReqValue;
    QCheckBox* chkFOIV;
    QCheckBox* chkIndustryDocDate;
    QCheckBox* chkIndustryDocNumber;
    QCheckBox* chkIndustryReqValue;

    QLineEdit* edtCashlessSumm;
    QLineEdit* edtCashlessPaymentSign;
    QLineEdit* edtCashlessID;
    QLineEdit* edtCashlessDet;
    QCheckBox* chkCashlessDet;
};
