/*
 * Builds the "Агент" page for sending agent-related FN tags. It has seven check boxes that form
 * the agent-sign byte, agent and supplier fields each tied to a tag and a "use" box, and a choice
 * between sending the tags as part of an item or of the whole document. Each send button
 * dispatches on DocumentMode: item mode uses the driver's operation calls and wraps field values
 * in one STLV tag, while document mode sends each value as a separate tag. UpdateMode disables the
 * supplier name and INN in document mode; it runs on construction, on show, on page update and
 * when buttons are re-enabled.
 */
#include "pages/receipt/fnagent.h"

#include "driver/untdriver.h"
#include "pages/receipt/receiptform.h"
#include "shell/operation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

constexpr int TagTypeByte = 0;
constexpr int AgentSignPositionTag = 1222;
constexpr int AgentDataTag = 1223;
constexpr int SupplierDataTag = 1224;
constexpr int SupplierINNTag = 1226;
constexpr int AgentSignDocumentTag = 1057;
constexpr int SupplierPhoneTag = 1171;

} // namespace

TfmFNAgent::TfmFNAgent(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNAgent"));
    setWindowTitle(tr_("Агент"));

    const char* const kinds[] = {QT_TRANSLATE_NOOP("brentatest", "Банк. пл. агент"), QT_TRANSLATE_NOOP("brentatest", "Банк. пл. субагент"),
                                 QT_TRANSLATE_NOOP("brentatest", "Пл. агент"),       QT_TRANSLATE_NOOP("brentatest", "Пл. субагент"),
                                 QT_TRANSLATE_NOOP("brentatest", "Поверенный"),      QT_TRANSLATE_NOOP("brentatest", "Комиссионер"),
                                 QT_TRANSLATE_NOOP("brentatest", "Агент")};
    auto* gbAgentSign = named(new QGroupBox(tr_("Признак агента"), this), "gbAgentSign");
    auto* signGrid = new QGridLayout(gbAgentSign);
    // Seven boxes sit in a four-column grid: i = 6 gives row 1, column 2, so the second row holds
    // three.
    for (int i = 0; i < 7; ++i) {
        auto* c = new QCheckBox(tr_(kinds[i]), gbAgentSign);
        // Box i stands for bit i of the agent sign read by GetAgentSign, so the order of kinds
        // fixes the bit values.
        c->setObjectName(QStringLiteral("chkAgent%1").arg(i));
        chkAgent.append(c);
        signGrid->addWidget(c, i / 4, i % 4);
    }

    struct FieldDef {
        int tag;
        const char* caption;
        int limit;
        bool list;
    };
    // Makes one editor and one ticked "use" box per definition, stores them with the tag and list
    // flag in out, and returns the number of rows filled so that more rows can follow.
    auto makeFields = [this](QGroupBox* box, QGridLayout* grid, std::initializer_list<FieldDef> defs, QVector<Field>& out) {
        int row = 0;
        for (const FieldDef& s : defs) {
            auto* e = edit(box, "", QString(), s.limit);
            // Object names come from the tag, e.g. edt1075 and chkUse1075, because edit is given
            // an empty name.
            e->setObjectName(QStringLiteral("edt%1").arg(s.tag));
            auto* use = new QCheckBox(box);
            use->setObjectName(QStringLiteral("chkUse%1").arg(s.tag));
            use->setChecked(true);
            addRow(grid, row, tr_(s.caption), e);
            grid->addWidget(use, row++, 2);
            out.append({s.tag, e, use, s.list});
        }
        grid->setColumnStretch(1, 1);
        return row;
    };

    auto* gbAgent = named(new QGroupBox(tr_("Данные агента"), this), "gbAgent");
    auto* agentGrid = new QGridLayout(gbAgent);
    makeFields(gbAgent, agentGrid,
               {{1075, QT_TRANSLATE_NOOP("brentatest", "Тел. оператора перевода*:"), 0, true},
                {1044, QT_TRANSLATE_NOOP("brentatest", "Опер. плат. агента:"), 24, false},
                {1073, QT_TRANSLATE_NOOP("brentatest", "Тел. плат. агента*:"), 0, true},
                {1074, QT_TRANSLATE_NOOP("brentatest", "Тел. опер. по приему плат.*:"), 0, true},
                {1026, QT_TRANSLATE_NOOP("brentatest", "Наим. операт. перевода:"), 64, false},
                {1005, QT_TRANSLATE_NOOP("brentatest", "Адр. операт. перевода:"), 256, false},
                {1016, QT_TRANSLATE_NOOP("brentatest", "ИНН операт. перевода:"), 12, false}},
               FAgentFields);

    auto* gbSupplier = named(new QGroupBox(tr_("Данные поставщика"), this), "gbSupplier");
    auto* supplierGrid = new QGridLayout(gbSupplier);
    // makeFields returns 2 here, so the supplier INN goes into row 2, under the two supplier
    // fields.
    int row = makeFields(gbSupplier, supplierGrid,
                         {{1171, QT_TRANSLATE_NOOP("brentatest", "Тел. поставщика*:"), 0, true},
                          {1225, QT_TRANSLATE_NOOP("brentatest", "Наим. поставщика:"), 256, false}},
                         FSupplierFields);
    edtSupplierINN = edit(gbSupplier, "edtSupplierINN", QString(), 12);
    chkUse1226 = named(new QCheckBox(gbSupplier), "chkUse1226");
    chkUse1226->setChecked(true);
    addRow(supplierGrid, row, tr_("ИНН поставщика:"), edtSupplierINN);
    supplierGrid->addWidget(chkUse1226, row, 2);

    rbTagsPosition = named(new QRadioButton(tr_("Передавать теги в составе позиции"), this), "rbTagsPosition");
    rbTagsDocument = named(new QRadioButton(tr_("Передавать теги в составе документа"), this), "rbTagsDocument");
    rbTagsPosition->setChecked(true);
    // One handler is enough: the two radio buttons share this parent and are auto-exclusive, so
    // switching either way toggles rbTagsPosition.
    connect(rbTagsPosition, &QRadioButton::toggled, this, [this] { UpdateMode(); });

    auto* btnSendAgentSign =
        button(this, "btnSendAgentSign", tr_("Передать признак агента"), QStringLiteral("FNSendTagOperation, FNSendTag"));
    auto* btnSendAgentData = button(this, "btnSendAgentData", tr_("Передать данные агента"),
                                    QStringLiteral("FNBeginSTLVTag, FNAddTag, FNSendSTLVTagOperation, FNSendTag"));
    auto* btnSendSupplierData = button(this, "btnSendSupplierData", tr_("Передать данные поставщика"),
                                       QStringLiteral("FNBeginSTLVTag, FNAddTag, FNSendSTLVTagOperation, FNSendTag"));
    btnSendSupplierINN = button(this, "btnSendSupplierINN", tr_("Передать ИНН поставщика"), QStringLiteral("FNSendTagOperation"));
    ConnectOperation(btnSendAgentSign, this, [this] { SendAgentSign(); });
    ConnectOperation(btnSendAgentData, this, [this] { SendAgentData(); });
    ConnectOperation(btnSendSupplierData, this, [this] { SendSupplierData(); });
    ConnectOperation(btnSendSupplierINN, this, [this] { SendSupplierINN(); });

    auto* buttons = new QGridLayout;
    buttons->setVerticalSpacing(3);
    buttons->addWidget(btnSendAgentSign, 0, 0);
    buttons->addWidget(btnSendAgentData, 1, 0);
    buttons->addWidget(btnSendSupplierData, 0, 1);
    buttons->addWidget(btnSendSupplierINN, 1, 1);
    buttons->addWidget(rbTagsPosition, 2, 0);
    buttons->addWidget(rbTagsDocument, 2, 1);
    buttons->setColumnStretch(2, 1);

    auto* body = new QVBoxLayout;
    body->addWidget(gbAgentSign);
    body->addLayout(buttons);
    // The agent's and the supplier's fields take turns on sub-tabs; each group's title moves to
    // its tab, and the groups keep their names, so the stored values keep their paths.
    auto* tabs = subTabs(this);
    for (QGroupBox* box : {gbAgent, gbSupplier}) {
        auto* holder = new QVBoxLayout;
        holder->addWidget(box);
        holder->addStretch(1);
        addSubTab(tabs, box->title(), holder);
        // The title has already been read for the tab label on the line above; clearing it first
        // would leave the tab with an empty label.
        box->setTitle(QString());
        box->setFlat(true);
        box->layout()->setContentsMargins(0, 0, 0, 0);
        static_cast<QGridLayout*>(box->layout())->setVerticalSpacing(2);
    }
    body->addWidget(tabs);
    auto* note = named(new QLabel(tr_("* Можно указать несколько телефонных номеров, разделив их запятой"), this), "lblNote");
    body->addWidget(note);
    body->addStretch(1);
    setBody(this, body);
    // Runs last, after every widget it touches exists, so the starting mode's enabled state is
    // right from the start.
    UpdateMode();
}

// UpdateMode runs after the base call, so in document mode the supplier INN editor and button, and
// the supplier name field and its box, end up disabled whatever the base set.
void TfmFNAgent::EnableButtons(bool Value)
{
    TPage::EnableButtons(Value);
    if (Value)
        UpdateMode();
}

void TfmFNAgent::UpdatePage() { UpdateMode(); }

void TfmFNAgent::showEvent(QShowEvent* e)
{
    TPage::showEvent(e);
    UpdateMode();
}

bool TfmFNAgent::DocumentMode() const { return rbTagsDocument->isChecked(); }

void TfmFNAgent::UpdateMode()
{
    // The supplier's name and INN exist only as item data.
    const bool position = !DocumentMode();
    edtSupplierINN->setEnabled(position);
    btnSendSupplierINN->setEnabled(position);
    // Index 1 is the supplier name, the second definition given to makeFields; reordering those
    // definitions would change which field is switched.
    FSupplierFields[1].Edit->setEnabled(position);
    FSupplierFields[1].Use->setEnabled(position);
}

quint8 TfmFNAgent::GetAgentSign() const
{
    // Bit i is set for each ticked box i: boxes 0 and 2 ticked give 0b101 = 5. Seven boxes keep
    // the value within 0 to 127.
    quint8 sign = 0;
    for (int i = 0; i < chkAgent.size(); ++i)
        if (chkAgent[i]->isChecked())
            sign |= quint8(1u << i);
    return sign;
}

// Splits on commas, trims each part and drops the empty ones: " 111, ,222 " gives ["111", "222"],
// and an empty text gives an empty list.
QStringList TfmFNAgent::SplitList(const QString& Text)
{
    QStringList items;
    for (const QString& part : Text.split(u','))
        if (const QString item = part.trimmed(); !item.isEmpty())
            items << item;
    return items;
}

// Collects the (tag, text) pairs to send. A field whose use box is unticked is skipped. A list
// field yields one pair per comma-separated item under the same tag, and any other field yields
// its text unless that text is empty.
QVector<std::pair<int, QString>> TfmFNAgent::Values(const QVector<Field>& Fields)
{
    QVector<std::pair<int, QString>> out;
    for (const Field& f : Fields) {
        if (!f.Use->isChecked())
            continue;
        if (f.List) {
            for (const QString& item : SplitList(f.Edit->text()))
                out.append({f.Tag, item});
        } else if (!f.Edit->text().isEmpty()) {
            out.append({f.Tag, f.Edit->text()});
        }
    }
    return out;
}

// True when any supplier use box is ticked, whatever the fields hold; empty fields are filtered
// out later by Values.
bool TfmFNAgent::SupplierDataTicked() const
{
    for (const Field& f : FSupplierFields)
        if (f.Use->isChecked())
            return true;
    return false;
}

// The tag's number, byte type and agent-sign value are set as driver properties before
// FNSendTagOperation, which takes no arguments.
void TfmFNAgent::SendAgentSignPosition()
{
    TDriver& D = Driver();
    D.setTagNumber(AgentSignPositionTag);
    D.setTagType(TagTypeByte);
    D.setTagValueInt(GetAgentSign());
    Check(D.FNSendTagOperation());
}

// Returns before BeginSTLVTag when there is nothing to send, so no empty STLV tag is begun;
// otherwise the pairs are added in field order and sent under AgentDataTag.
void TfmFNAgent::SendAgentDataPosition()
{
    const auto values = Values(FAgentFields);
    if (values.isEmpty())
        return;
    TDriver& D = Driver();
    D.BeginSTLVTag(AgentDataTag);
    for (const auto& [tag, value] : values)
        D.AddTagStr(tag, value);
    D.SendSTLVTagOperation(AgentDataTag);
}

// Sends only when the box is ticked and the INN is not empty; UpdateMode disables the button that
// calls this in document mode.
void TfmFNAgent::SendSupplierINN()
{
    if (chkUse1226->isChecked() && !edtSupplierINN->text().isEmpty())
        Driver().SendTagStrOperation(SupplierINNTag, edtSupplierINN->text());
}

// Follows the same pattern as SendAgentDataPosition for the supplier fields, wrapped in
// SupplierDataTag.
void TfmFNAgent::SendSupplierDataPosition()
{
    const auto values = Values(FSupplierFields);
    if (values.isEmpty())
        return;
    TDriver& D = Driver();
    D.BeginSTLVTag(SupplierDataTag);
    for (const auto& [tag, value] : values)
        D.AddTagStr(tag, value);
    D.SendSTLVTagOperation(SupplierDataTag);
}

void TfmFNAgent::SendPositionTags()
{
    if (GetAgentSign() != 0)
        SendAgentSignPosition();
    SendAgentDataPosition();
    SendSupplierINN();
    SendSupplierDataPosition();
}

// The document-level counterpart of SendAgentSignPosition: the same sign byte under
// AgentSignDocumentTag, sent with FNSendTag instead of FNSendTagOperation.
void TfmFNAgent::SendAgentSignDocument()
{
    TDriver& D = Driver();
    D.setTagNumber(AgentSignDocumentTag);
    D.setTagType(TagTypeByte);
    D.setTagValueInt(GetAgentSign());
    Check(D.FNSendTag());
}

// Each agent value goes as a tag of its own; with no values the loop sends nothing.
void TfmFNAgent::SendAgentDataDocument()
{
    TDriver& D = Driver();
    for (const auto& [tag, value] : Values(FAgentFields))
        D.SendTagStr(tag, value);
}

// Only SupplierPhoneTag values are sent: a ticked supplier name is dropped here, and each phone in
// the list gets its own SendTagStr call.
void TfmFNAgent::SendSupplierDataDocument()
{
    TDriver& D = Driver();
    for (const auto& [tag, value] : Values(FSupplierFields))
        if (tag == SupplierPhoneTag)
            D.SendTagStr(tag, value);
}

void TfmFNAgent::SendAgentSign()
{
    if (DocumentMode())
        SendAgentSignDocument();
    else
        SendAgentSignPosition();
}

void TfmFNAgent::SendAgentData()
{
    if (DocumentMode())
        SendAgentDataDocument();
    else
        SendAgentDataPosition();
}

// Returns at once when no supplier use box is ticked; otherwise it dispatches on the mode like the
// other send methods.
void TfmFNAgent::SendSupplierData()
{
    if (!SupplierDataTicked())
        return;
    if (DocumentMode())
        SendSupplierDataDocument();
    else
        SendSupplierDataPosition();
}
