/*
 * A page of receipt attributes that go to the fiscal storage one call at a time through the shared
 * driver. The constructor builds the widgets, then binds each button to an operation that sets
 * driver properties and calls one driver method. Alternatively, the operation runs one of the Send
 * methods, which opens a composite (STLV) tag with BeginSTLVTag, adds a child for each ticked box
 * and closes it with SendSTLVTag under the same number. Fields that must parse are read before a
 * composite is begun, so a refused value throws before anything reaches the driver. UpdateEnabled
 * is the only state rule, and it ties the prescription number to the correction type.
 */
#include "pages/receipt/fncheckattributes.h"

#include "driver/untdriver.h"
#include "pages/fn/fnfiscalization.h"
#include "pages/receipt/receiptform.h"
#include "shell/digitedit.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

// Uses the same context as the QT_TRANSLATE_NOOP markers below, so strings stored untranslated in
// the tables are looked up at run time under the context they were extracted with.
QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// Type codes for setTagType, used where a tag is built through the driver's properties rather than
// a typed helper.
constexpr int TagTypeByte = 0;
constexpr int TagTypeVLN = 3;
constexpr int TagTypeString = 7;
// Byte length given to setTagValueLength for the cashless sum's VLN tag 1082.
constexpr int CashlessSumLength = 6;
// Shared by the date edits' display and by the dates sent as text (1243, 1263), so what is shown
// is exactly what is sent, e.g. "01.01.1990".
const QString DateFormat = QStringLiteral("dd.MM.yyyy");

QDateEdit* dateEdit(QWidget* Parent, const char* Name, const QDate& Date)
{
    auto* d = named(new QDateEdit(Date, Parent), Name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(DateFormat);
    return d;
}

// A TDigitEdit with a typing limit, e.g. the three-digit country code or the twelve-digit customer
// INN.
QLineEdit* digits(QWidget* Parent, const char* Name, const QString& Text, int Limit)
{
    auto* e = named(new TDigitEdit(Text, Parent), Name);
    e->SetTypingLimit(Limit);
    return e;
}

// Every send box starts ticked, so a composite carries all its children until the user unticks
// some.
QCheckBox* sendBox(QWidget* Parent, const char* Name)
{
    auto* c = named(new QCheckBox(Parent), Name);
    c->setChecked(true);
    return c;
}

// A byte tag's value: 0-255, refused rather than cut to its low byte.
quint8 ByteValue(const QLineEdit* Edit, const QString& FieldName)
{
    // Trimmed first, so " 12 " gives 12. "256", "-1" and "abc" all throw, and the error names the
    // field.
    bool ok = false;
    const int value = Edit->text().trimmed().toInt(&ok);
    if (!ok || value < 0 || value > 255)
        throw EFieldError(tr_("Некорректное значение в поле") + QStringLiteral(" \"") + FieldName + u'"', FieldName);
    return quint8(value);
}

} // namespace

// Currency's raw value counts units of 1/Scale, so dividing by Scale/100 leaves hundredths:
// "12.34" gives 1234 kopecks and "150" gives 15000.
qint64 TfmFNCheckAttributes::Kopecks(const QString& Text, const QString& FieldName)
{
    // The money parser rounds to 0.01 on the decimal digits: no binary fraction in between.
    return GetSumm(Text, FieldName).raw() / (zelmor::Currency::Scale / 100);
}

TfmFNCheckAttributes::TfmFNCheckAttributes(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNCheckAttributes"));
    setWindowTitle(tr_("Атрибуты чека"));

    // ---- contacts, the user attribute ----
    edtCustomerEmail = edit(this, "edtCustomerEmail", QStringLiteral("+79001234567"), 0, QStringLiteral("CustomerEmail"));
    edtSenderEmail = edit(this, "edtSenderEmail", QStringLiteral("kkt@example.com"), 0, QStringLiteral("EmailAddress"));
    edtUserAttributeName = edit(this, "edtUserAttributeName", QString(), 64, QStringLiteral("UserAttributeName"));
    edtUserAttributeValue = edit(this, "edtUserAttributeValue", QString(), 256, QStringLiteral("UserAttributeValue"));
    auto* btnCustomerEmail = button(this, "btnFNSendCustomerEmail", tr_("Передать e-mail (тел.) покупателя"), QStringLiteral("FNSendCustomerEmail"));
    auto* btnSenderEmail = button(this, "btnFNSendSenderEmail", tr_("Передать e-mail отправителя"), QStringLiteral("FNSendSenderEmail"));
    auto* btnUserAttribute =
        button(this, "btnFNSendUserAttribute", tr_("Передать доп. реквизит пользователя"), QStringLiteral("FNSendUserAttribute"));
    // Each of these three is one driver call fed by properties: the values are set on the driver
    // first, and its result goes through Check.
    ConnectOperation(btnCustomerEmail, this, [this] {
        TDriver& D = Driver();
        D.setCustomerEmail(edtCustomerEmail->text());
        Check(D.FNSendCustomerEmail());
    });
    ConnectOperation(btnSenderEmail, this, [this] {
        TDriver& D = Driver();
        D.setEmailAddress(edtSenderEmail->text());
        Check(D.FNSendSenderEmail());
    });
    ConnectOperation(btnUserAttribute, this, [this] {
        TDriver& D = Driver();
        D.setUserAttributeName(edtUserAttributeName->text());
        D.setUserAttributeValue(edtUserAttributeValue->text());
        Check(D.FNSendUserAttribute());
    });
    auto* contacts = new QGridLayout;
    contacts->setVerticalSpacing(3);
    addRow(contacts, 0, tr_("E-mail или Тел. покупателя:"), edtCustomerEmail);
    contacts->addWidget(btnCustomerEmail, 0, 2);
    addRow(contacts, 1, tr_("E-mail отправителя:"), edtSenderEmail);
    contacts->addWidget(btnSenderEmail, 1, 2);
    addRow(contacts, 2, tr_("Имя доп. реквизита пользователя:"), edtUserAttributeName);
    addRow(contacts, 3, tr_("Значение доп. реквизита пользователя:"), edtUserAttributeValue);
    contacts->addWidget(btnUserAttribute, 3, 2);
    contacts->setColumnStretch(1, 1);

    // ---- correction ----
    auto* gbCorrection = named(new QGroupBox(tr_("Атрибуты чека коррекции"), this), "gbCorrection");
    cbCorrectionType = named(new QComboBox(gbCorrection), "cbCorrectionType");
    // The item's index is the correction type itself: SendCorrectionData sends currentIndex as tag
    // 1173, so the order of these two items must not change.
    cbCorrectionType->addItems({tr_("0. Самостоятельно "), tr_("1. По предписанию")});
    cbCorrectionType->setCurrentIndex(0);
    // Enabled only while type 1 is chosen (see UpdateEnabled), because only that type sends the
    // number as tag 1179.
    edtDocNumber = edit(gbCorrection, "edtDocNumber", QStringLiteral("0"), 32);
    dtpDate = dateEdit(gbCorrection, "dtpDate", QDate(2019, 1, 1));
    auto* btnCorrection = button(gbCorrection, "btnSendCorrectionData", tr_("Передать данные коррекции"), QStringLiteral("FNSendTag"));
    ConnectOperation(btnCorrection, this, [this] { SendCorrectionData(); });
    auto* correction = new QGridLayout(gbCorrection);
    correction->setVerticalSpacing(3);
    addRow(correction, 0, tr_("Тип коррекции:"), cbCorrectionType);
    addRow(correction, 1, tr_("Номер предписания налог. органа:"), edtDocNumber);
    addRow(correction, 2, tr_("Дата док-та основания корр.:"), dtpDate);
    correction->addWidget(btnCorrection, 2, 2);
    correction->setColumnStretch(1, 1);
    // Keeps edtDocNumber's enabled state in step with the chosen correction type.
    connect(cbCorrectionType, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });

    // ---- customer ----
    auto* gbCustomer = named(new QGroupBox(tr_("Сведения о покупателе (ФФД 1.2)"), this), "gbCustomer");
    edtCustomer = edit(gbCustomer, "edtCustomer", QString(), 256);
    edtCustomerINN = digits(gbCustomer, "edtCustomerINN", QString(), 12);
    dtCustomerBirthday = dateEdit(gbCustomer, "dtCustomerBirthday", QDate(1990, 1, 1));
    edtCustomerOrigin = digits(gbCustomer, "edtCustomerOrigin", QStringLiteral("643"), 3);
    edtCustomerOrigin->setToolTip(tr_("Код страны происхождения (до 3-х цифр)"));
    cbCustomerDocumentType = named(new TWideDropDownComboBox(gbCustomer), "cbCustomerDocumentType");
    // Each caption starts with its document code and a dot. The loop below reads the code from
    // that prefix, so a translation must keep the number before the first dot.
    const char* const documentTypes[] = {
        QT_TRANSLATE_NOOP("brentatest", "21. Паспорт гражданина Российской Федерации"),
        QT_TRANSLATE_NOOP("brentatest", "22. Паспорт гражданина Российской Федерации, дипломатический паспорт, служебный паспорт, удостоверяющие личность гражданина Российской Федерации за пределами Российской Федерации"),
        QT_TRANSLATE_NOOP("brentatest", "26. Временное удостоверение личности гражданина Российской Федерации, выдаваемое на период оформления паспорта гражданина Российской Федерации"),
        QT_TRANSLATE_NOOP("brentatest", "27. Свидетельство о рождении гражданина Российской Федерации (для граждан Российской Федерации в возрасте до 14 лет)"),
        QT_TRANSLATE_NOOP("brentatest", "28. Иные документы, признаваемые документами, удостоверяющими личность гражданина Российской Федерации в соответствии с законодательством Российской Федерации"),
        QT_TRANSLATE_NOOP("brentatest", "31. Паспорт иностранного гражданина"),
        QT_TRANSLATE_NOOP("brentatest", "32. Иные документы, признаваемые документами, удостоверяющими личность иностранного гражданина в соответствии с законодательством Российской Федерации и международным договором Российской Федерации"),
        QT_TRANSLATE_NOOP("brentatest", "33. Документ, выданный иностранным государством и признаваемый в соответствии с международным договором Российской Федерации в качестве документа, удостоверяющего личность лица без гражданства."),
        QT_TRANSLATE_NOOP("brentatest", "34. Вид на жительство (для лиц без гражданства)"),
        QT_TRANSLATE_NOOP("brentatest", "35. Разрешение на временное проживание (для лиц без гражданства)"),
        QT_TRANSLATE_NOOP("brentatest", "36. Свидетельство о рассмотрении ходатайства о признании лица без гражданства беженцем на территории Российской Федерации по существу"),
        QT_TRANSLATE_NOOP("brentatest", "37. Удостоверение беженца"),
        QT_TRANSLATE_NOOP("brentatest", "38. Иные документы, признаваемые документами, удостоверяющими личность лиц без гражданства в соответствии с законодательством Российской Федерации и международным договором Российской Федерации"),
        QT_TRANSLATE_NOOP("brentatest", "40. Документ, удостоверяющий личность лица, не имеющего действительного документа, удостоверяющего личность, на период рассмотрения заявления о признании гражданином Российской Федерации или о приеме в гражданство Российской Федерации"),
    };
    for (const char* t : documentTypes) {
        const QString text = tr_(t);
        // The item data is the number before the first dot of the translated caption, e.g. "21.
        // Паспорт…" gives 21. SendCustomerInfo sends this number as tag 1245.
        cbCustomerDocumentType->addItem(text, text.section(u'.', 0, 0).toInt());
    }
    cbCustomerDocumentType->setCurrentIndex(0);
    // The closed box sizes itself for 20 characters instead of the longest caption, which would
    // otherwise widen the whole section.
    cbCustomerDocumentType->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbCustomerDocumentType->setMinimumContentsLength(20);
    edtCustomerDocumentData = edit(gbCustomer, "edtCustomerDocumentData", QString(), 64);
    edtCustomerAddress = edit(gbCustomer, "edtCustomerAddress", QString(), 256);
    chkCustomer = sendBox(gbCustomer, "chkCustomer");
    chkCustomerINN = sendBox(gbCustomer, "chkCustomerINN");
    chkCustomerBirthday = sendBox(gbCustomer, "chkCustomerBirthday");
    chkCustomerOrigin = sendBox(gbCustomer, "chkCustomerOrigin");
    chkCustomerDocumentType = sendBox(gbCustomer, "chkCustomerDocumentType");
    chkCustomerDocumentData = sendBox(gbCustomer, "chkCustomerDocumentData");
    chkCustomerAddress = sendBox(gbCustomer, "chkCustomerAddress");
    auto* btnCustomer = button(gbCustomer, "btnSendCustomerInfo", tr_("Передать сведения о покупателе"),
                               QStringLiteral("FNBeginSTLVTag, FNAddTag, FNSendSTLVTag"));
    ConnectOperation(btnCustomer, this, [this] { SendCustomerInfo(); });
    auto* customer = new QGridLayout(gbCustomer);
    customer->setVerticalSpacing(3);
    // Caption, field and send box per row, in the order the rows appear. The loop puts the box in
    // column 0 and hands addRow column 1 onward, which is why column 2 takes the stretch.
    const std::pair<const char*, std::pair<QWidget*, QCheckBox*>> customerRows[] = {
        {QT_TRANSLATE_NOOP("brentatest", "Покупатель:"), {edtCustomer, chkCustomer}},
        {QT_TRANSLATE_NOOP("brentatest", "ИНН покупателя:"), {edtCustomerINN, chkCustomerINN}},
        {QT_TRANSLATE_NOOP("brentatest", "Д.р.. покупателя:"), {dtCustomerBirthday, chkCustomerBirthday}},
        {QT_TRANSLATE_NOOP("brentatest", "Гражданство:"), {edtCustomerOrigin, chkCustomerOrigin}},
        {QT_TRANSLATE_NOOP("brentatest", "Вид док-та, удост. личность:"), {cbCustomerDocumentType, chkCustomerDocumentType}},
        {QT_TRANSLATE_NOOP("brentatest", "Данные док-та, удост. личность:"), {edtCustomerDocumentData, chkCustomerDocumentData}},
        {QT_TRANSLATE_NOOP("brentatest", "Адрес покупателя:"), {edtCustomerAddress, chkCustomerAddress}},
    };
    int row = 0;
    for (const auto& [caption, pair] : customerRows) {
        customer->addWidget(pair.second, row, 0);
        addRow(customer, row++, tr_(caption), pair.first, 1);
    }
    // The send button sits on the last row that was filled, in the column after the fields.
    customer->addWidget(btnCustomer, row - 1, 3);
    customer->setColumnStretch(2, 1);

    // ---- operation ----
    auto* gbOperation = named(new QGroupBox(tr_("Операционный реквизит чека (ФФД 1.2)"), this), "gbOperation");
    edtOperationID = digits(gbOperation, "edtOperationID", QStringLiteral("0"), 3);
    edtOperationData = edit(gbOperation, "edtOperationData", QString(), 64);
    dtOperationDate = dateEdit(gbOperation, "dtOperationDate", QDate(2022, 1, 1));
    dtOperationTime = named(new QTimeEdit(QTime(12, 0, 0), gbOperation), "dtOperationTime");
    dtOperationTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    chkOperationID = sendBox(gbOperation, "chkOperationID");
    chkOperationData = sendBox(gbOperation, "chkOperationData");
    chkOperationDate = sendBox(gbOperation, "chkOperationDate");
    auto* btnOperation = button(gbOperation, "btnSendOperationInfo", tr_("Передать операционный реквизит"),
                                QStringLiteral("FNBeginSTLVTag, FNAddTag, FNSendSTLVTag"));
    ConnectOperation(btnOperation, this, [this] { SendOperationInfo(); });
    auto* operation = new QGridLayout(gbOperation);
    operation->setVerticalSpacing(3);
    operation->addWidget(chkOperationID, 0, 0);
    addRow(operation, 0, tr_("Ид. операции:"), edtOperationID, 1);
    operation->addWidget(chkOperationData, 1, 0);
    addRow(operation, 1, tr_("Данные операции:"), edtOperationData, 1);
    // Date and time share one cell under one box, because SendOperationInfo joins them into the
    // single time tag 1273.
    auto* dateTime = new QWidget(gbOperation);
    auto* dt = new QHBoxLayout(dateTime);
    dt->setContentsMargins(0, 0, 0, 0);
    dt->addWidget(dtOperationDate, 1);
    dt->addWidget(dtOperationTime, 1);
    operation->addWidget(chkOperationDate, 2, 0);
    addRow(operation, 2, tr_("Дата, время операции:"), dateTime, 1);
    operation->addWidget(btnOperation, 2, 3);
    operation->setColumnStretch(2, 1);

    // ---- industry ----
    auto* gbIndustry = named(new QGroupBox(tr_("Отраслевой реквизит (ФФД 1.2)"), this), "gbIndustry");
    edtFOIV = digits(gbIndustry, "edtFOIV", QStringLiteral("001"), 3);
    dtIndustryDocDate = dateEdit(gbIndustry, "dtIndustryDocDate", QDate(2022, 1, 1));
    edtIndustryDocNumber = edit(gbIndustry, "edtIndustryDocNumber", QString(), 32);
    edtIndustryReqValue = edit(gbIndustry, "edtIndustryReqValue", QString(), 256);
    chkFOIV = sendBox(gbIndustry, "chkFOIV");
    chkIndustryDocDate = sendBox(gbIndustry, "chkIndustryDocDate");
    chkIndustryDocNumber = sendBox(gbIndustry, "chkIndustryDocNumber");
    chkIndustryReqValue = sendBox(gbIndustry, "chkIndustryReqValue");
    auto* btnIndustry =
        button(gbIndustry, "btnSendIndustryAttribute", tr_("Передать рекв. чека"), QStringLiteral("FNBeginSTLVTag, FNAddTag, FNSendSTLVTag"));
    // Sends the same four children bound to the last item rather than to the receipt.
    // SendIndustryAttributeOperation chooses how.
    auto* btnIndustryOperation = button(gbIndustry, "btnSendIndustryAttributeOperation", tr_("Передать рекв. предмета расчета"),
                                        QStringLiteral("FNBeginSTLVTag, FNAddTag, FNSendSTLVTagOperation, FNSendTagOperation"));
    ConnectOperation(btnIndustry, this, [this] { SendIndustryAttribute(); });
    ConnectOperation(btnIndustryOperation, this, [this] { SendIndustryAttributeOperation(); });
    auto* industry = new QGridLayout(gbIndustry);
    industry->setVerticalSpacing(3);
    const std::pair<const char*, std::pair<QWidget*, QCheckBox*>> industryRows[] = {
        {QT_TRANSLATE_NOOP("brentatest", "Ид. ФОИВ:"), {edtFOIV, chkFOIV}},
        {QT_TRANSLATE_NOOP("brentatest", "Дата док-та основан.:"), {dtIndustryDocDate, chkIndustryDocDate}},
        {QT_TRANSLATE_NOOP("brentatest", "№ док-та основания:"), {edtIndustryDocNumber, chkIndustryDocNumber}},
        {QT_TRANSLATE_NOOP("brentatest", "Значение отрасл. рекв:"), {edtIndustryReqValue, chkIndustryReqValue}},
    };
    row = 0;
    for (const auto& [caption, pair] : industryRows) {
        industry->addWidget(pair.second, row, 0);
        addRow(industry, row++, tr_(caption), pair.first, 1);
    }
    // Fixed rows: the receipt-level button beside row 2 and the item-level button beside row 3
    // (the last of the four rows).
    industry->addWidget(btnIndustry, 2, 3);
    industry->addWidget(btnIndustryOperation, 3, 3);
    industry->setColumnStretch(2, 1);

    // ---- cashless ----
    auto* gbCashless = named(new QGroupBox(tr_("Сведения об оплате безналичными"), this), "gbCashless");
    edtCashlessSumm = edit(gbCashless, "edtCashlessSumm", QString(), 16);
    edtCashlessPaymentSign = digits(gbCashless, "edtCashlessPaymentSign", QString(), 3);
    // No typing limit, and no send box: ID (1237) is always sent, and only the details field below
    // can be left out.
    edtCashlessID = edit(gbCashless, "edtCashlessID", QString());
    edtCashlessDet = edit(gbCashless, "edtCashlessDet", QString());
    chkCashlessDet = sendBox(gbCashless, "chkCashlessDet");
    auto* btnCashless = button(gbCashless, "btnSendCashlessPayment", tr_("Передать сведения безнал. оплаты"),
                               QStringLiteral("FNBeginSTLVTag, FNAddTag, FNSendSTLVTag"));
    ConnectOperation(btnCashless, this, [this] { SendCashlessPayment(); });
    auto* cashless = new QGridLayout(gbCashless);
    cashless->setVerticalSpacing(3);
    addRow(cashless, 0, tr_("Сумма оплаты безнал.:"), edtCashlessSumm, 1);
    addRow(cashless, 1, tr_("Признак способа оплаты безнал.:"), edtCashlessPaymentSign, 1);
    addRow(cashless, 2, tr_("Идентификаторы безнал. оплаты:"), edtCashlessID, 1);
    cashless->addWidget(chkCashlessDet, 3, 0);
    addRow(cashless, 3, tr_("Доп. сведения о безнал. оплате:"), edtCashlessDet, 1);
    cashless->addWidget(btnCashless, 3, 3);
    cashless->setColumnStretch(2, 1);

    // The boxes' column lines up across the sections.
    for (QGridLayout* g : {customer, operation, industry, cashless})
        g->setColumnMinimumWidth(0, chkCustomer->sizeHint().width());

    // More sections than fit one under another: they take turns on sub-tabs.
    auto* tabs = subTabs(this);
    // Stacks the given sections in one column, with the stretch below them pushing them to the top
    // of the sub-tab.
    auto addTab = [tabs](const QString& caption, std::initializer_list<QGroupBox*> boxes) {
        auto* column = new QVBoxLayout;
        for (QGroupBox* box : boxes)
            column->addWidget(box);
        column->addStretch(1);
        addSubTab(tabs, caption, column);
    };
    addTab(tr_("Покупатель"), {gbCustomer});
    addTab(tr_("Коррекция, операц. рекв."), {gbCorrection, gbOperation});
    addTab(tr_("Отраслевой рекв., безнал. оплата"), {gbIndustry, gbCashless});

    auto* body = new QVBoxLayout;
    body->addLayout(contacts);
    body->addWidget(tabs, 1);
    setBody(this, body);
    // Applies the enable rule once for the initial correction type (index 0), so edtDocNumber
    // starts disabled.
    UpdateEnabled();
}

void TfmFNCheckAttributes::UpdatePage() { UpdateEnabled(); }

void TfmFNCheckAttributes::UpdateEnabled() { edtDocNumber->setEnabled(cbCorrectionType->currentIndex() == 1); }

void TfmFNCheckAttributes::SendCorrectionData()
{
    TDriver& D = Driver();
    // currentIndex is -1 when nothing is chosen, and the clamp sends type 0 in that case.
    const int type = qMax(0, cbCorrectionType->currentIndex());
    D.setTagNumber(1173);
    D.setTagType(TagTypeByte);
    D.setTagValueInt(type);
    Check(D.FNSendTag());
    // Only a type-1 correction carries the prescription number; for type 0 the edit's text is
    // ignored even if filled.
    if (type == 1) {
        D.setTagNumber(1179);
        D.setTagType(TagTypeString);
        D.setTagValueStr(edtDocNumber->text());
        Check(D.FNSendTag());
    }
    // The document date is sent at 00:00 local time, whatever time of day the operation runs.
    D.SendTagUnixTime(1178, QDateTime(dtpDate->date(), QTime(0, 0)));
}

void TfmFNCheckAttributes::SendCustomerInfo()
{
    TDriver& D = Driver();
    // The children go in the order written here. With every box unticked the composite is still
    // begun and sent, with no children.
    D.BeginSTLVTag(1256);
    if (chkCustomer->isChecked())
        D.AddTagStr(1227, edtCustomer->text());
    if (chkCustomerINN->isChecked())
        D.AddTagStr(1228, edtCustomerINN->text());
    if (chkCustomerBirthday->isChecked())
        D.AddTagStr(1243, dtCustomerBirthday->date().toString(DateFormat));
    if (chkCustomerOrigin->isChecked())
        D.AddTagStr(1244, edtCustomerOrigin->text());
    // The code taken from the caption prefix, sent as its decimal text, e.g. "21".
    if (chkCustomerDocumentType->isChecked())
        D.AddTagStr(1245, QString::number(cbCustomerDocumentType->currentData().toInt()));
    if (chkCustomerDocumentData->isChecked())
        D.AddTagStr(1246, edtCustomerDocumentData->text());
    if (chkCustomerAddress->isChecked())
        D.AddTagStr(1254, edtCustomerAddress->text());
    D.SendSTLVTag(1256);
}

void TfmFNCheckAttributes::SendOperationInfo()
{
    TDriver& D = Driver();
    // Read before anything is sent: a bad identifier leaves no composite begun.
    const quint8 id = chkOperationID->isChecked() ? ByteValue(edtOperationID, tr_("Ид. операции")) : 0;
    D.BeginSTLVTag(1270);
    if (chkOperationID->isChecked())
        D.AddTagByte(1271, id);
    if (chkOperationData->isChecked())
        D.AddTagStr(1272, edtOperationData->text());
    if (chkOperationDate->isChecked())
        D.AddTagUnixTime(1273, QDateTime(dtOperationDate->date(), dtOperationTime->time()));
    D.SendSTLVTag(1270);
}

// Only adds children: the caller must have begun the composite, and it chooses the number (1261 or
// 1260) and how it is sent.
void TfmFNCheckAttributes::AddIndustryChildren()
{
    TDriver& D = Driver();
    if (chkFOIV->isChecked())
        D.AddTagStr(1262, edtFOIV->text());
    if (chkIndustryDocDate->isChecked())
        D.AddTagStr(1263, dtIndustryDocDate->date().toString(DateFormat));
    if (chkIndustryDocNumber->isChecked())
        D.AddTagStr(1264, edtIndustryDocNumber->text());
    if (chkIndustryReqValue->isChecked())
        D.AddTagStr(1265, edtIndustryReqValue->text());
}

// Receipt-level industry attribute: composite 1261 with the ticked children, sent into the
// document.
void TfmFNCheckAttributes::SendIndustryAttribute()
{
    TDriver& D = Driver();
    D.BeginSTLVTag(1261);
    AddIndustryChildren();
    D.SendSTLVTag(1261);
}

void TfmFNCheckAttributes::SendIndustryAttributeOperation()
{
    TDriver& D = Driver();
    // When CapCashCore is true, the children go as one item-bound composite 1260. Otherwise each
    // ticked child is sent as its own item-bound tag, and with no boxes ticked nothing at all is
    // sent.
    if (D.CapCashCore()) {
        D.BeginSTLVTag(1260);
        AddIndustryChildren();
        D.SendSTLVTagOperation(1260);
        return;
    }
    if (chkFOIV->isChecked())
        D.SendTagStrOperation(1262, edtFOIV->text());
    if (chkIndustryDocDate->isChecked())
        D.SendTagStrOperation(1263, dtIndustryDocDate->date().toString(DateFormat));
    if (chkIndustryDocNumber->isChecked())
        D.SendTagStrOperation(1264, edtIndustryDocNumber->text());
    if (chkIndustryReqValue->isChecked())
        D.SendTagStrOperation(1265, edtIndustryReqValue->text());
}

void TfmFNCheckAttributes::SendCashlessPayment()
{
    TDriver& D = Driver();
    // Both fields are read before the composite begins.
    const qint64 kopecks = Kopecks(edtCashlessSumm->text(), tr_("Сумма оплаты безнал."));
    const quint8 sign = ByteValue(edtCashlessPaymentSign, tr_("Признак способа оплаты безнал."));
    // Composite 1235 always holds the sum, the payment sign and the IDs. Only the details (1238)
    // depend on a box.
    D.BeginSTLVTag(1235);
    // The sum is built through the tag properties as a VLN of CashlessSumLength bytes, whose value
    // is the decimal kopeck count: "150.50" gives "15050".
    D.setTagNumber(1082);
    D.setTagType(TagTypeVLN);
    D.setTagValueLength(CashlessSumLength);
    D.setTagValueVLN(QString::number(kopecks));
    Check(D.FNAddTag());
    D.AddTagByte(1236, sign);
    D.AddTagStr(1237, edtCashlessID->text());
    if (chkCashlessDet->isChecked())
        D.AddTagStr(1238, edtCashlessDet->text());
    D.SendSTLVTag(1235);
}
