#include "vkkt/core/profiles.h"

namespace vkkt {

const ModelParam* ModelProfile::param(int number) const
{
    for (const ModelParam& p : params)
        if (p.number == number)
            return &p;
    return nullptr;
}

bool ModelProfile::flag(int number) const
{
    const ModelParam* p = param(number);
    return p && p->value.toBool();
}

namespace {

QVector<ModelParam> commonParams(int modelId, bool capFN)
{
    auto b = [](bool v) { return QVariant(v); };
    auto n = [](qlonglong v) { return QVariant(v); };
    return {
        {1, QStringLiteral("Датчик контрольной ленты"), b(false)},
        {2, QStringLiteral("Оптический датчик контрольной ленты"), b(false)},
        {3, QStringLiteral("Рычаг контрольной ленты"), b(false)},
        {4, QStringLiteral("Датчик чековой ленты"), b(true)},
        {5, QStringLiteral("Оптический датчик чековой ленты"), b(true)},
        {6, QStringLiteral("Рычаг чековой ленты"), b(true)},
        {7, QStringLiteral("Верхний датчик подкладного документа"), b(false)},
        {8, QStringLiteral("Нижний датчик подкладного документа"), b(false)},
        {9, QStringLiteral("Датчик крышки"), b(true)},
        {10, QStringLiteral("Датчик переполнения ЭКЛЗ"), b(false)},
        {11, QStringLiteral("Начисление налогов"), b(true)},
        {12, QStringLiteral("Поле начисления налогов"), n(1)},
        {13, QStringLiteral("Денежный ящик как презентер"), b(false)},
        {14, QStringLiteral("Датчик денежного ящика"), b(true)},
        {15, QStringLiteral("Датчик бумаги на входе презентера"), b(false)},
        {16, QStringLiteral("Датчик бумаги на выходе презентера"), b(false)},
        {17, QStringLiteral("Презентер"), b(false)},
        {18, QStringLiteral("Команды управления презентером"), b(false)},
        {19, QStringLiteral("Купюроприемник"), b(false)},
        {20, QStringLiteral("Подкладной документ"), b(false)},
        {21, QStringLiteral("Нефискальный документ"), b(true)},
        {22, QStringLiteral("Контрольная лента"), b(false)},
        {23, QStringLiteral("Налоговая клавиатура"), b(false)},
        {24, QStringLiteral("Ширина шрифта 1"), n(48)},
        {25, QStringLiteral("Ширина шрифта 2"), n(57)},
        {26, QStringLiteral("Перестановка байт в строке графики"), b(false)},
        {27, QStringLiteral("Первая строка графики"), n(1)},
        {28, QStringLiteral("Раскладка таблиц CashCore"), b(false)},
        {29, QStringLiteral("Количество цифр ИНН"), n(12)},
        {30, QStringLiteral("Количество цифр РНМ"), n(16)},
        {31, QStringLiteral("Тип отмены чека"), n(0)},
        {32, QStringLiteral("Код модели"), n(modelId)},
        {33, QStringLiteral("Протокол ФН"), b(capFN)},
        {34, QStringLiteral("Электронный журнал"), b(false)},
        {35, QStringLiteral("Отрезчик"), b(true)},
        {36, QStringLiteral("Пароль налогового инспектора по умолчанию"), n(0)},
        {37, QStringLiteral("Пароль системного администратора по умолчанию"), n(30)},
        {38, QStringLiteral("Длина длинного РНМ"), n(16)},
        {39, QStringLiteral("Длина длинного заводского номера"), n(16)},
        {40, QStringLiteral("Блокировка по неверному паролю НИ"), b(!capFN)},
        {41, QStringLiteral("Ведущие нули ИНН"), b(true)},
        {42, QStringLiteral("Ведущие нули РНМ"), b(true)},
        {44, QStringLiteral("Альтернативный протокол"), b(false)},
        {45, QStringLiteral("Перенос нефискальных строк"), b(true)},
        {46, QStringLiteral("Перенос нефискальных строк со шрифтом"), b(true)},
        {47, QStringLiteral("Перенос фискальных строк"), b(true)},
        {48, QStringLiteral("Перенос фискальных строк со шрифтом"), b(true)},
        {49, QStringLiteral("Старший кассир"), b(false)},
        {50, QStringLiteral("Результат последней печати"), b(true)},
        {51, QStringLiteral("Загрузка графики блоками"), b(true)},
        {52, QStringLiteral("Описание ошибок"), b(true)},
        {53, QStringLiteral("Максимальная длина команды"), n(250)},
        {54, QStringLiteral("Флаги печати графики"), b(true)},
        {55, QStringLiteral("Максимальная ширина линии"), n(72)},
        {57, QStringLiteral("СКНО"), b(false)},
        {71, QStringLiteral("Фискальный накопитель"), b(capFN)},
        // Without an FN these tables do not exist: 0 says so.
        {72, QStringLiteral("Таблица параметров ФН"), n(capFN ? 18 : 0)},
        {73, QStringLiteral("Таблица параметров ОФД"), n(capFN ? 19 : 0)},
        {75, QStringLiteral("Таблица номера автомата"), n(capFN ? 24 : 0)},
    };
}

ModelProfile fnProfile(int modelId, const QString& name)
{
    ModelProfile p;
    p.name = name;
    p.modelId = modelId;
    p.description = QStringLiteral("ВИРТУАЛЬНАЯ ККТ-Ф");
    p.majorType = 0;
    p.minorType = 0;
    p.protocolMajor = 1;
    p.protocolMinor = 12;
    p.capFN = true;
    p.params = commonParams(modelId, true);
    // Font 5 is the small one the compact print form uses.
    p.fonts = {{576, 12, 24}, {576, 10, 20}, {576, 8, 16}, {576, 12, 48}, {576, 9, 17}, {576, 16, 32}, {576, 24, 48}};
    p.softVersion = QStringLiteral("C.1");
    p.softBuild = 41205;
    p.softDate = QStringLiteral("14.09.2026");
    p.fmSoftVersion = QStringLiteral("C.1");
    p.fmBuild = 41205;
    p.fmSoftDate = QStringLiteral("14.09.2026");
    return p;
}

void setParam(ModelProfile& p, int number, const QVariant& value)
{
    for (ModelParam& param : p.params)
        if (param.number == number)
            param.value = value;
}

// The numbers the programs ask for in the model parameters follow the layout.
void publishLayout(ModelProfile& p)
{
    setParam(p, 72, qlonglong(p.layout.fnTable));
    setParam(p, 73, qlonglong(p.layout.ofdTable));
    setParam(p, 75, qlonglong(p.layout.automatTable));
}

// The cash-core layout (model parameter 28): the extended work modes and the reasons of a
// re-registration sit in the core's table 13, the automat number in table 16 (the wired network
// moves to 24), and the format version in the service table: field 4 the one in force, field 29
// the one the next registration puts in force, which the administrator sets with field 32.
void useCoreLayout(ModelProfile& p)
{
    TableLayout& l = p.layout;
    l.automatTable = 16;
    l.netTable = 24;
    l.ffd = {10, 4};
    l.ffdNext = {10, 29};
    l.workModeEx = {13, 21};
    l.reasonMask = {13, 22};
    l.adminServiceFields = {29, 32};
    setParam(p, 28, true);
    publishLayout(p);
}

} // namespace

QStringList profileNames()
{
    return {QStringLiteral("fn"),   QStringLiteral("fn254"), QStringLiteral("fm"),  QStringLiteral("kiosk"),
            QStringLiteral("fn20"), QStringLiteral("fn19"),  QStringLiteral("core")};
}

QString defaultProfileName() { return QStringLiteral("fn"); }

ModelProfile profileByName(const QString& name)
{
    if (name == u"fn254")
        return fnProfile(254, name);
    if (name == u"fm") {
        ModelProfile p = fnProfile(116, name);
        p.description = QStringLiteral("ВИРТУАЛЬНАЯ ККТ-ФП");
        p.capFN = false;
        p.params = commonParams(p.modelId, false);
        // The older printer board: graphics one line a command, shorter commands, its graphics
        // lines numbered from 0, and a tear-off bar instead of a cutter.
        for (ModelParam& param : p.params) {
            if (param.number == 51 || param.number == 35)
                param.value = false;
            else if (param.number == 53)
                param.value = qlonglong(120);
            else if (param.number == 27)
                param.value = qlonglong(0);
        }
        p.protocolMinor = 5;
        p.fmSoftVersion = QStringLiteral("B.2");
        return p;
    }
    // A kiosk register: a receipt presenter with its sensors and commands, and a printer that
    // answers the IBM-protocol status requests.
    if (name == u"kiosk") {
        ModelProfile p = fnProfile(120, name);
        p.description = QStringLiteral("ВИРТУАЛЬНАЯ ККТ-Ф КИОСК");
        p.softVersion = QStringLiteral("C.4");
        p.fmSoftVersion = QStringLiteral("C.4");
        p.ibmPrinter = true;
        for (ModelParam& mp : p.params)
            if (mp.number >= 15 && mp.number <= 18)
                mp.value = true;
        return p;
    }
    // A register of the second model family: its FN, OFD and automat tables have numbers of
    // their own (25, 26, 27); the service table shows the format version again in field 29.
    if (name == u"fn20") {
        ModelProfile p = fnProfile(20, name);
        p.description = QStringLiteral("ВИРТУАЛЬНАЯ ККТ-Ф2");
        p.softVersion = p.fmSoftVersion = QStringLiteral("D.2");
        p.softBuild = p.fmBuild = 52011;
        TableLayout& l = p.layout;
        l.fnTable = 25;
        l.ofdTable = 26;
        l.automatTable = 27;
        l.workModeEx = {25, 21};
        l.reasonMask = {25, 22};
        l.links = {{{10, 29}, {17, 17}}};
        publishLayout(p);
        return p;
    }
    // Model 19: the second family's small register (57 mm tape) with the cash-core layout; its
    // FN table ends before the extended modes, which the core's table holds.
    if (name == u"fn19") {
        ModelProfile p = fnProfile(19, name);
        p.description = QStringLiteral("ВИРТУАЛЬНАЯ ККТ-Ф МИНИ");
        p.fonts = {{384, 12, 24}, {384, 10, 20}, {384, 8, 16}, {384, 12, 48}, {384, 9, 17}};
        setParam(p, 24, qlonglong(32));
        setParam(p, 25, qlonglong(38));
        setParam(p, 55, qlonglong(48));
        p.softVersion = p.fmSoftVersion = QStringLiteral("D.1");
        p.softBuild = p.fmBuild = 51907;
        p.layout.fnFields = 20;
        useCoreLayout(p);
        return p;
    }
    // A register of the first family on the cash-core layout. Its FN table keeps the extended
    // modes and reasons under their old numbers too, and the regional table the format version.
    if (name == u"core") {
        ModelProfile p = fnProfile(130, name);
        p.description = QStringLiteral("ВИРТУАЛЬНАЯ ККТ-Ф ЯДРО");
        p.softVersion = p.fmSoftVersion = QStringLiteral("C.4");
        useCoreLayout(p);
        p.layout.links = {{{18, 21}, {13, 21}}, {{18, 22}, {13, 22}}, {{17, 17}, {10, 29}}};
        return p;
    }
    // The default register's firmware knows FFD 1.2; the other FN model keeps an older one.
    ModelProfile p = fnProfile(110, QStringLiteral("fn"));
    p.softVersion = QStringLiteral("C.4");
    p.fmSoftVersion = QStringLiteral("C.4");
    return p;
}

} // namespace vkkt
