/*
 * Writes a registration report into a TSlip from a TRegParams as lines and label/value pairs. The
 * order is the optional header, identity and contact fields, reasons, OFD and marking-code server,
 * then tax systems, work modes and agent signs listed by bit. FFDText and RegistrationReasonText
 * turn codes into text and give an empty string for codes they don't know.
 */
#include "wizard/report/registrationslip.h"
#include "pages/fn/regcodes.h"

namespace {

// The texts are in bit order from bit 0, and bits beyond the list are ignored. For example, bits
// 0b101 with three texts print the first and the third.
void addBits(TSlip& s, quint32 bits, std::initializer_list<const char16_t*> texts)
{
    int bit = 0;
    for (const char16_t* text : texts) {
        if (bits & (1u << bit))
            s.AddStr(QString::fromUtf16(text));
        ++bit;
    }
}

} // namespace

// The codes follow the format code stored in TRegParams; for example, 2 is FFD 1.05.
QString FFDText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("ФФД 1.0 beta");
    case 1: return QStringLiteral("ФФД 1.0 new");
    case 2: return QStringLiteral("ФФД 1.05");
    case 3: return QStringLiteral("ФФД 1.1");
    case 4: return QStringLiteral("ФФД 1.2");
    default: return {};
    }
}

QString RegistrationReasonText(int code)
{
    switch (code) {
    case 1: return QStringLiteral("Замена ФН");
    case 2: return QStringLiteral("Замена ОФД");
    case 3: return QStringLiteral("Изменение реквизитов");
    case 4: return QStringLiteral("Изменение настроек ККТ");
    default: return {};
    }
}

QString ReportDateTimeText(const QDateTime& value)
{
    // An invalid date gives an empty value rather than Qt's text for an invalid date.
    return value.isValid() ? value.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
}

void BuildRegistrationSlip(TSlip& s, const TRegParams& p, bool withHeader)
{
    if (withHeader) {
        s.AddStr(QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ"), true);
        s.AddPair(QStringLiteral("Дата, Время:"), ReportDateTimeText(p.DateTime));
        // The cast makes the document number print as unsigned.
        s.AddPair(QStringLiteral("Номер ФД:"), QString::number(quint32(p.DocNumber)));
        s.AddPair(QStringLiteral("ФПД:"), p.FiscalSign);
    }
    s.AddPair(QStringLiteral("РНМ ККТ:"), p.RNM);
    s.AddPair(QStringLiteral("ЗН ККТ:"), p.KKTSerial);
    s.AddPair(QStringLiteral("ЗН ФН:"), p.FNSerial);
    s.AddPair(QStringLiteral("Пользователь:"), p.User);
    s.AddPair(QStringLiteral("ИНН пользователя:"), p.INN);
    s.AddPair(QStringLiteral("Кассир:"), p.Cashier);
    // The cashier's INN appears only when one was given; the OFD site below follows the same rule.
    if (!p.CashierINN.isEmpty())
        s.AddPair(QStringLiteral("ИНН кассира:"), p.CashierINN);
    s.AddPair(QStringLiteral("Адрес расчета:"), p.Address);
    s.AddPair(QStringLiteral("Место расчета:"), p.PayPlace);
    s.AddPair(QStringLiteral("E-mail отправит.:"), p.SenderEmail);
    s.AddPair(QStringLiteral("Сайт налог. органа:"), p.TaxOfficeURL);
    s.AddPair(QStringLiteral("Версия ФФД:"), FFDText(p.FFD));

    if (!p.FirstTime && !p.NewFN)
        s.AddPair(QStringLiteral("Причина перерегистр.:"), RegistrationReasonText(p.ReasonCode));
    // Extended reasons are listed only on a re-registration under codes 3 and 4 (FFD 1.1 and 1.2).
    // Each ReasonCodeBits entry whose bit is set prints its bit and text.
    if (!p.FirstTime && p.FFD > 2) {
        s.AddStr(QStringLiteral("Расширенные коды причин изменения сведений о ККТ:"));
        for (const TRegCodeBit& reason : ReasonCodeBits())
            if (p.ReasonCodesEx & (1u << reason.Bit))
                s.AddStr(QStringLiteral("  %1 [%2]").arg(reason.Bit).arg(reason.Text));
    }

    s.AddPair(QStringLiteral("Имя ОФД:"), p.OFDName);
    s.AddPair(QStringLiteral("ИНН ОФД:"), p.OFDINN);
    if (!p.OFDUrl.isEmpty())
        s.AddPair(QStringLiteral("Сайт ОФД:"), p.OFDUrl);
    s.AddPair(QStringLiteral("Сервер ОФД:"), p.OFDServer);
    s.AddPair(QStringLiteral("Порт ОФД:"), QString::number(p.OFDPort));
    // The marking-code server is listed only for code 4 (FFD 1.2).
    if (p.FFD == 4) {
        s.AddPair(QStringLiteral("Сервер КМ:"), p.ServerKM);
        s.AddPair(QStringLiteral("Порт КМ:"), QString::number(p.PortKM));
    }

    s.AddStr(QStringLiteral("Системы налогообложения"));
    addBits(s, p.TaxSystem,
            {u" [ОСН]", u" [УСН доход]", u" [УСН доход минус расход]", u" [ЕНВД]", u" [ЕСХН]", u" [ПСН]"});

    s.AddStr(QStringLiteral("Режим работы"));
    const quint32 workMode = p.WorkMode;
    // Bits 0–1 come first. Bit 2 is handled on its own because it adds the automat number.
    // Shifting by 3 lines bits 3–7 up with the five texts below. For example, 0x2C prints
    // automatic mode with its number, then 0x2C >> 3 = 5 gives the service and Internet texts.
    addBits(s, workMode & 0x03, {u" [Шифрование]", u" [Автономный режим]"});
    if (workMode & 0x04) {
        s.AddStr(QStringLiteral(" [Автоматический режим]"));
        s.AddPair(QStringLiteral(" Номер автомата"), p.AutomatNumber);
    }
    addBits(s, workMode >> 3,
            {u" [Примен. в сф. услуг]", u" [Режим БСО]", u" [Примен. в Интернет]", u" [ККТ в общественном питании]",
             u" [Оптовая торговля с организациями и ИП]"});
    addBits(s, p.WorkModeEx,
            {u" [Продажа подакцизного товара]", u" [Проведение азартных игр]", u" [Проведение лотереи]",
             u" [Установка принтера в автомате]", u" [Торговля маркированными товарами]", u" [Ломбардная деятельность]",
             u" [Страховая деятельность]", u" [ККТ с торговым автоматом]"});

    s.AddStr(QStringLiteral("Признак агента"));
    const quint32 agent = p.Agent;
    // No agent bit at all prints "Нет" instead of an empty list.
    if (agent == 0)
        s.AddStr(QStringLiteral(" Нет"));
    else
        addBits(s, agent,
                {u" [Банк. плат. агент]", u" [Банк. плат. субагент]", u" [Плат. агент]", u" [Плат. субагент]", u" [Поверенный]",
                 u" [Комиссионер]", u" [Агент]"});
}
