<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
  <context>
    <name>brentatest</name>
    <message>
      <source>О программе</source>
      <translation>About</translation>
    </message>
    <message>
      <source>Драйвер кассовой техники</source>
      <translation>Cash register driver</translation>
    </message>
    <message>
      <source>Версия драйвера:</source>
      <translation>Driver version:</translation>
    </message>
    <message>
      <source>Версия теста драйвера:</source>
      <translation>Driver test version:</translation>
    </message>
    <message>
      <source>Тест драйвера</source>
      <translation>Driver test</translation>
    </message>
    <message>
      <source>Файл</source>
      <translation>File</translation>
    </message>
    <message>
      <source>Свойства драйвера...</source>
      <translation>Driver properties...</translation>
    </message>
    <message>
      <source>В&amp;ыход</source>
      <translation>E&amp;xit</translation>
    </message>
    <message>
      <source>Язык</source>
      <translation>Language</translation>
    </message>
    <message>
      <source>Справка</source>
      <translation>Help</translation>
    </message>
    <message>
      <source>О программе...</source>
      <translation>About...</translation>
    </message>
    <message>
      <source>Настройка свойств</source>
      <translation>Properties</translation>
    </message>
    <message>
      <source>Закрыть</source>
      <translation>Close</translation>
    </message>
    <message>
      <source>Результат:</source>
      <translation>Result:</translation>
    </message>
    <message>
      <source>Передано:</source>
      <translation>Sent:</translation>
    </message>
    <message>
      <source>Принято:</source>
      <translation>Received:</translation>
    </message>
    <message>
      <source>Пароль:</source>
      <translation>Password:</translation>
    </message>
    <message>
      <source>Время:</source>
      <translation>Time:</translation>
    </message>
    <message>
      <source>Оператор:</source>
      <translation>Operator:</translation>
    </message>
    <message>
      <source>мс</source>
      <translation>ms</translation>
    </message>
    <message>
      <source>"%1" не является целым числом</source>
      <translation>"%1" is not a valid integer value</translation>
    </message>
    <message>
      <source>Внимание</source>
      <translation>Attention</translation>
    </message>
    <message>
      <source>Для измения языка необходимо перезапустить приложение</source>
      <translation>Restart the application to change the language</translation>
    </message>
    <message>
      <source>Выполняется операция. Прервать её и закрыть программу?</source>
      <translation>An operation is running. Stop it and close the program?</translation>
    </message>
    <message>
      <source>Ошибка</source>
      <translation>Error</translation>
    </message>
    <message>
      <source>Неизвестная ошибка</source>
      <translation>Unknown error</translation>
    </message>
    <message>
      <source>Некорректное значение в поле "Password"</source>
      <translation>Invalid value in field "Password"</translation>
    </message>
    <message>
      <source>Некорректное значение в поле</source>
      <translation>Invalid value in field</translation>
    </message>
    <message>
      <source>не задан</source>
      <translation>not set</translation>
    </message>
    <message>
      <source>не введен</source>
      <translation>not entered</translation>
    </message>
    <message>
      <source>[да]</source>
      <translation>[yes]</translation>
    </message>
    <message>
      <source>[нет]</source>
      <translation>[no]</translation>
    </message>
    <message>
      <source>Не удалось открыть файл "%1": %2</source>
      <translation>Cannot open file "%1": %2</translation>
    </message>
    <message>
      <source>Не удалось прочитать файл "%1": %2</source>
      <translation>Cannot read file "%1": %2</translation>
    </message>
    <message>
      <source>Связь</source>
      <translation>Connection</translation>
    </message>
    <message>
      <source>Параметры</source>
      <translation>Parameters</translation>
    </message>
    <message>
      <source> мс</source>
      <translation> ms</translation>
    </message>
    <message>
      <source>RS-232</source>
      <translation>RS-232</translation>
    </message>
    <message>
      <source>Bluetooth</source>
      <translation>Bluetooth</translation>
    </message>
    <message>
      <source>USB</source>
      <translation>USB</translation>
    </message>
    <message>
      <source>WiFi</source>
      <translation>WiFi</translation>
    </message>
    <message>
      <source>TCP socket</source>
      <translation>TCP socket</translation>
    </message>
    <message>
      <source>Устройство подключено</source>
      <translation>Device connected</translation>
    </message>
    <message>
      <source>Установить связь</source>
      <translation>Connect</translation>
    </message>
    <message>
      <source>Разорвать связь</source>
      <translation>Disconnect</translation>
    </message>
    <message>
      <source>Получить параметры</source>
      <translation>Get parameters</translation>
    </message>
    <message>
      <source>Установить параметры</source>
      <translation>Set parameters</translation>
    </message>
    <message>
      <source>Ожидать подключения</source>
      <translation>Wait for connection</translation>
    </message>
    <message>
      <source>Ожидать завершения печати</source>
      <translation>Wait for printing to end</translation>
    </message>
    <message>
      <source>Ожидать закрытия чека</source>
      <translation>Wait for receipt to close</translation>
    </message>
    <message>
      <source>Порт:</source>
      <translation>Port:</translation>
    </message>
    <message>
      <source>Скорость:</source>
      <translation>Baud rate:</translation>
    </message>
    <message>
      <source>Таймаут:</source>
      <translation>Timeout:</translation>
    </message>
    <message>
      <source>Интерфейс:</source>
      <translation>Interface:</translation>
    </message>
    <message>
      <source>TCP порт (код):</source>
      <translation>TCP port (code):</translation>
    </message>
    <message>
      <source>TCP порт:</source>
      <translation>TCP port:</translation>
    </message>
    <message>
      <source>Таймаут ожидания:</source>
      <translation>Wait timeout:</translation>
    </message>
    <message>
      <source>Запросы</source>
      <translation>Requests</translation>
    </message>
    <message>
      <source>Длинный запрос</source>
      <translation>Long request</translation>
    </message>
    <message>
      <source>Краткий запрос</source>
      <translation>Short request</translation>
    </message>
    <message>
      <source>Параметры устройства</source>
      <translation>Device parameters</translation>
    </message>
    <message>
      <source>Сбросить состояние</source>
      <translation>Reset state</translation>
    </message>
    <message>
      <source>Параметры модели</source>
      <translation>Model parameters</translation>
    </message>
    <message>
      <source>Версия драйвера</source>
      <translation>Driver version</translation>
    </message>
    <message>
      <source>Таблицы...</source>
      <translation>Tables...</translation>
    </message>
    <message>
      <source>Описания ошибок</source>
      <translation>Error descriptions</translation>
    </message>
    <message>
      <source>Заводской номер</source>
      <translation>Serial number</translation>
    </message>
    <message>
      <source> Параметры Модели:</source>
      <translation> Model parameters:</translation>
    </message>
    <message>
      <source> Версия драйвера:</source>
      <translation> Driver version:</translation>
    </message>
    <message>
      <source>Версия</source>
      <translation>Version</translation>
    </message>
    <message>
      <source>Подверсия</source>
      <translation>Subversion</translation>
    </message>
    <message>
      <source>Релиз</source>
      <translation>Release</translation>
    </message>
    <message>
      <source>Сборка</source>
      <translation>Build</translation>
    </message>
    <message>
      <source>Полная версия</source>
      <translation>Full version</translation>
    </message>
    <message>
      <source>&lt;Прервано пользователем&gt;</source>
      <translation>&lt;Stopped by the user&gt;</translation>
    </message>
    <message>
      <source>Полное состояние</source>
      <translation>Full status</translation>
    </message>
    <message>
      <source>Получить</source>
      <translation>Read</translation>
    </message>
    <message>
      <source>Прервать</source>
      <translation>Stop</translation>
    </message>
    <message>
      <source>Сохранить</source>
      <translation>Save</translation>
    </message>
    <message>
      <source> Полное состояние</source>
      <translation> Full status</translation>
    </message>
    <message>
      <source> ТАБЛИЦЫ:</source>
      <translation> TABLES:</translation>
    </message>
    <message>
      <source> ТАБЛИЦА %d. %s. Рядов:%d Полей:%d</source>
      <translation> TABLE %d. %s. Rows:%d Fields:%d</translation>
    </message>
    <message>
      <source> Ряд.Поле. Наименование:Значение</source>
      <translation> Row.Field. Name:Value</translation>
    </message>
    <message>
      <source> ДЕНЕЖНЫЕ РЕГИСТРЫ:</source>
      <translation> CASH REGISTERS:</translation>
    </message>
    <message>
      <source>&lt;Прервано в результате ошибки: %d %s&gt;</source>
      <translation>&lt;Stopped by an error: %d %s&gt;</translation>
    </message>
    <message>
      <source> ОПЕРАЦИОННЫЕ РЕГИСТРЫ:</source>
      <translation> OPERATION REGISTERS:</translation>
    </message>
    <message>
      <source>ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ</source>
      <translation>KEYS UPDATED: %d, NO ERRORS</translation>
    </message>
    <message>
      <source>Обновление не производилось, потому что не требуется</source>
      <translation>No update was made because none is needed</translation>
    </message>
    <message>
      <source>Нет связи с сервером АС ОКП</source>
      <translation>No connection to the key server</translation>
    </message>
    <message>
      <source>Требуется срочное обновление</source>
      <translation>Urgent update required</translation>
    </message>
    <message>
      <source>Требуется обновление</source>
      <translation>Update required</translation>
    </message>
    <message>
      <source>USB vCOM</source>
      <translation>USB vCOM</translation>
    </message>
    <message>
      <source>TCP сокет (RNDIS, Ethernet, WI-FI, ppp)</source>
      <translation>TCP socket (RNDIS, Ethernet, WI-FI, ppp)</translation>
    </message>
    <message>
      <source>I2C (Основная плата)</source>
      <translation>I2C (main board)</translation>
    </message>
    <message>
      <source>неизвестный тип</source>
      <translation>unknown type</translation>
    </message>
    <message>
      <source> Запрос состояния:</source>
      <translation> Status request:</translation>
    </message>
    <message>
      <source> Режим: </source>
      <translation> Mode: </translation>
    </message>
    <message>
      <source>Версия ПО</source>
      <translation>Firmware version</translation>
    </message>
    <message>
      <source>Сборка ПО</source>
      <translation>Firmware build</translation>
    </message>
    <message>
      <source>Дата ПО</source>
      <translation>Firmware date</translation>
    </message>
    <message>
      <source>Версия ПО ФП</source>
      <translation>FM firmware version</translation>
    </message>
    <message>
      <source>Сборка ПО ФП</source>
      <translation>FM firmware build</translation>
    </message>
    <message>
      <source>Дата ПО ФП</source>
      <translation>FM firmware date</translation>
    </message>
    <message>
      <source>Подрежим</source>
      <translation>Submode</translation>
    </message>
    <message>
      <source>Статус режима</source>
      <translation>Mode status</translation>
    </message>
    <message>
      <source>Номер ККМ в зале</source>
      <translation>Register number in shop</translation>
    </message>
    <message>
      <source>Номер документа</source>
      <translation>Document number</translation>
    </message>
    <message>
      <source>Интерфейс подключения</source>
      <translation>Connection interface</translation>
    </message>
    <message>
      <source>Количество фискализаций</source>
      <translation>Fiscalizations</translation>
    </message>
    <message>
      <source>Осталось фискализаций</source>
      <translation>Fiscalizations left</translation>
    </message>
    <message>
      <source>Последняя закрытая смена</source>
      <translation>Last closed shift</translation>
    </message>
    <message>
      <source>Свободных записей в ФП</source>
      <translation>Free records in FM</translation>
    </message>
    <message>
      <source>Дата</source>
      <translation>Date</translation>
    </message>
    <message>
      <source>Время</source>
      <translation>Time</translation>
    </message>
    <message>
      <source>ИНН</source>
      <translation>INN</translation>
    </message>
    <message>
      <source>Режим АСПД</source>
      <translation>ASPD mode</translation>
    </message>
    <message>
      <source>Блокировка ККТ по неверному паролю НИ</source>
      <translation>Locked by wrong tax officer password</translation>
    </message>
    <message>
      <source>Повреждены 3 или более записей</source>
      <translation>3 or more records corrupted</translation>
    </message>
    <message>
      <source>Повреждена запись фискализации</source>
      <translation>Fiscalization record corrupted</translation>
    </message>
    <message>
      <source>Тип последней записи ФП</source>
      <translation>Last FM record type</translation>
    </message>
    <message>
      <source>Фиск./активиз. ЭКЛЗ</source>
      <translation>Fiscalization/EKLZ activation</translation>
    </message>
    <message>
      <source>Сменный итог</source>
      <translation>Shift total</translation>
    </message>
    <message>
      <source>Статус СКНО:</source>
      <translation>SKNO status:</translation>
    </message>
    <message>
      <source>Флаги ФП</source>
      <translation>FM flags</translation>
    </message>
    <message>
      <source>Доп. Флаги ФП</source>
      <translation>Extra FM flags</translation>
    </message>
    <message>
      <source>24 часа в ФП кончились</source>
      <translation>24 hours in FM are over</translation>
    </message>
    <message>
      <source>Смена в ФП открыта</source>
      <translation>Shift open in FM</translation>
    </message>
    <message>
      <source>Последняя запись в ФП повреждена</source>
      <translation>Last FM record corrupted</translation>
    </message>
    <message>
      <source>Батарея ФП заряжена более 80 %</source>
      <translation>FM battery charged above 80 %</translation>
    </message>
    <message>
      <source>Переполнение ФП</source>
      <translation>FM overflow</translation>
    </message>
    <message>
      <source>ФП2 есть</source>
      <translation>FM2 present</translation>
    </message>
    <message>
      <source>ФП1 есть</source>
      <translation>FM1 present</translation>
    </message>
    <message>
      <source>Флаги</source>
      <translation>Flags</translation>
    </message>
    <message>
      <source>кассовой техники</source>
      <translation>of the register</translation>
    </message>
    <message>
      <source>Увеличенная точность количества</source>
      <translation>Increased quantity precision</translation>
    </message>
    <message>
      <source>Бумага на выходе из накопителя</source>
      <translation>Paper at presenter exit</translation>
    </message>
    <message>
      <source>Бумага на входе в накопитель</source>
      <translation>Paper at presenter entry</translation>
    </message>
    <message>
      <source>ЭКЛЗ почти заполнена</source>
      <translation>EKLZ almost full</translation>
    </message>
    <message>
      <source>Денежный ящик открыт</source>
      <translation>Cash drawer open</translation>
    </message>
    <message>
      <source>Крышка корпуса поднята</source>
      <translation>Cover lifted</translation>
    </message>
    <message>
      <source>Рычаг термоголовки чека опущен</source>
      <translation>Receipt head lever down</translation>
    </message>
    <message>
      <source>Рычаг термоголовки журнала опущен</source>
      <translation>Journal head lever down</translation>
    </message>
    <message>
      <source>Оптический датчик чека</source>
      <translation>Receipt optical sensor</translation>
    </message>
    <message>
      <source>Оптический датчик журнала</source>
      <translation>Journal optical sensor</translation>
    </message>
    <message>
      <source>ЭКЛЗ есть</source>
      <translation>EKLZ present</translation>
    </message>
    <message>
      <source>2 знака после запятой в цене</source>
      <translation>2 decimals in price</translation>
    </message>
    <message>
      <source>Нижний датчик ПД</source>
      <translation>Slip lower sensor</translation>
    </message>
    <message>
      <source>Верхний датчик ПД</source>
      <translation>Slip upper sensor</translation>
    </message>
    <message>
      <source>Рулон чековой ленты</source>
      <translation>Receipt roll</translation>
    </message>
    <message>
      <source>Рулон контрольной ленты</source>
      <translation>Journal roll</translation>
    </message>
    <message>
      <source> Краткий запрос состояния:</source>
      <translation> Short status request:</translation>
    </message>
    <message>
      <source>Количество операций в чеке</source>
      <translation>Operations in receipt</translation>
    </message>
    <message>
      <source>Напряжение батареи, В</source>
      <translation>Battery voltage, V</translation>
    </message>
    <message>
      <source>Напряжение источника, В</source>
      <translation>Power supply voltage, V</translation>
    </message>
    <message>
      <source>Предыдущий режим ККТ</source>
      <translation>Previous mode</translation>
    </message>
    <message>
      <source>Температура ТПГ</source>
      <translation>Print head temperature</translation>
    </message>
    <message>
      <source>Код ошибки при обновлении ключей</source>
      <translation>Key update error code</translation>
    </message>
    <message>
      <source>Статус обновления ключей</source>
      <translation>Key update status</translation>
    </message>
    <message>
      <source>Кол-во обновленных ключей</source>
      <translation>Keys updated</translation>
    </message>
    <message>
      <source>Результат последней печати</source>
      <translation>Last print result</translation>
    </message>
    <message>
      <source>Ошибка ФП</source>
      <translation>FM error</translation>
    </message>
    <message>
      <source>Ошибка ЭКЛЗ</source>
      <translation>EKLZ error</translation>
    </message>
    <message>
      <source> Параметры принтера:</source>
      <translation> Printer parameters:</translation>
    </message>
    <message>
      <source> Кодовая страница    : </source>
      <translation> Code page           : </translation>
    </message>
    <message>
      <source> Описание устройства : </source>
      <translation> Device description  : </translation>
    </message>
    <message>
      <source> Версия протокола    : </source>
      <translation> Protocol version    : </translation>
    </message>
    <message>
      <source> Подверсия протокола : </source>
      <translation> Protocol subversion : </translation>
    </message>
    <message>
      <source> Тип устройства      : </source>
      <translation> Device type         : </translation>
    </message>
    <message>
      <source> Подтип устройства   : </source>
      <translation> Device subtype      : </translation>
    </message>
    <message>
      <source> Модель устройства   : </source>
      <translation> Device model        : </translation>
    </message>
    <message>
      <source>Занят</source>
      <translation>Busy</translation>
    </message>
    <message>
      <source>СКЗИ</source>
      <translation>Crypto module</translation>
    </message>
    <message>
      <source>Соединение с сервером</source>
      <translation>Connection to server</translation>
    </message>
    <message>
      <source>Запрет обслуживания по окончанию сертификата СКЗИ</source>
      <translation>Service barred: crypto certificate expired</translation>
    </message>
    <message>
      <source>Запрет обслуживания по не переданным суточным (сменным) отчетам (Z-отчетам)</source>
      <translation>Service barred: daily (shift) reports (Z reports) not sent</translation>
    </message>
    <message>
      <source>Запрет обслуживания по переполнению памяти СКНО</source>
      <translation>Service barred: SKNO memory full</translation>
    </message>
    <message>
      <source>Идентификация прошла успешно</source>
      <translation>Identification succeeded</translation>
    </message>
    <message>
      <source>Смена открыта</source>
      <translation>Shift open</translation>
    </message>
    <message>
      <source>Не завершена процедура по переданному документу</source>
      <translation>Procedure for the sent document not finished</translation>
    </message>
    <message>
      <source>Наличие в памяти СКНО не переданных документов</source>
      <translation>Unsent documents in SKNO memory</translation>
    </message>
    <message>
      <source>Превышен максимальный размер электронного кассового документа</source>
      <translation>Electronic document size limit exceeded</translation>
    </message>
    <message>
      <source>СКНО исправно</source>
      <translation>SKNO in order</translation>
    </message>
    <message>
      <source>Коды причин изменения сведений о ККТ</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ОСН</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>УСН доход</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>УСН доход минус расход</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ЕНВД</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ЕСХН</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ПСН</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Патент</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Шифрование</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Автономный режим</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Автоматический режим</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Применение в сфере услуг</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Режим БСО</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Применение в Интернет </source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Применение в Интернет</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ККТ в обществ. питании*</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ККТ в общественном питании</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Опт. торговля с организациями и ИП*</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Оптовая торговля с организациями и ИП</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Продажа подакцизн. товара</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Продажа подакцизного товара</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Проведение азартных игр</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Признак проведения азартных игр</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Проведение лотереи</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Признак проведения лотереи</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Призн. устан. принтера в автомате</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Признак установки принтера в автомате</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Торговля маркиров. товарами (1.2)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Признак торговли маркиров. товарами (1.2)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Ломбардная деятельность (1.2)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Признак ломбардной деятельности (1.2)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Страховая деятельность (1.2)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Признак страховой деятельности (1.2)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ККТ с торговым автоматом (1.2) *</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>ККТ с торговым автоматом (1.2)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Иные причины</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Замена ФН</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Замена ОФД</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Изменение реквизитов</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Изменение настроек ККТ</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Неизвестный код</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Выберите часовой пояс, если необходимо</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Замена фискального накопителя</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Замена оператора фискальных данных</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Изменение наименования пользователя контрольно-кассовой техники</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Изменение адреса и (или) места установки (применения) контрольно-кассовой техники</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из автономного режима в режим передачи данных</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима передачи данных в автономный режим</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Изменение версии модели ККТ</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Изменение перечня систем налогообложения, применяемых при осуществлении расчетов</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Изменение номера автоматического устройства для расчетов, в составе которого применяется ККТ</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из автоматического режима в неавтоматический режим (осуществление расчетов кассиром)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из неавтоматического режима (осуществление расчетов кассиром) в автоматический режим</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима, не позволяющего формировать БСО, в режим, позволяющий формировать БСО</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего формировать БСО, в режим, не позволяющий формировать БСО</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО) в режим, позволяющий печатать кассовый чек и БСО</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего печатать кассовый чек и БСО, в режим расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента, в режим, не позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима, не позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента в режим, позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, не позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима, не позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, не позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Перевод ККТ из режима, не позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Изменение версии ФФД</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>1-я часовая зона (МСК-1, UTC+2)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>2-я часовая зона (МСК, UTC+3)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>3-я часовая зона (МСК+1, UTC+4)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>4-я часовая зона (МСК+2, UTC+5)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>5-я часовая зона (МСК+3, UTC+6)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>6-я часовая зона (МСК+4, UTC+7)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>7-я часовая зона (МСК+5, UTC+8)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>8-я часовая зона (МСК+6, UTC+9)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>9-я часовая зона (МСК+7, UTC+10)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>10-я часовая зона (МСК+8, UTC+11)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>11-я часовая зона (МСК+9, UTC+12)</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>2-я часовая зона (МСК, московское время, UTC+3):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>3-я часовая зона (МСК+1, московское время плюс 1 час, UTC+4):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>4-я часовая зона (МСК+2, московское время плюс 2 часа, UTC+5):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>5-я часовая зона (МСК+3, московское время плюс 3 часа, UTC+6):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>6-я часовая зона (МСК+4, московское время плюс 4 часа, UTC+7):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>7-я часовая зона (МСК+5, московское время плюс 5 часов, UTC+8):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>8-я часовая зона (МСК+6, московское время плюс 6 часов, UTC+9):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>9-я часовая зона (МСК+7, московское время плюс 7 часов, UTC+10):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>10-я часовая зона (МСК+8, московское время плюс 8 часов, UTC+11):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12):</source>
      <translation type="unfinished" />
    </message>
    <message>
      <source>Доп. типы оплаты</source>
      <translation>Additional payment types</translation>
    </message>
    <message>
      <source>Сумма %1:</source>
      <translation>Amount %1:</translation>
    </message>
    <message>
      <source>Неизвестный тип документа</source>
      <translation>Unknown document type</translation>
    </message>
    <message>
      <source>Нет открытого документа</source>
      <translation>No open document</translation>
    </message>
    <message>
      <source>Отчет о регистрации</source>
      <translation>Registration report</translation>
    </message>
    <message>
      <source>Отчет об открытии смены</source>
      <translation>Shift opening report</translation>
    </message>
    <message>
      <source>Кассовый чек</source>
      <translation>Receipt</translation>
    </message>
    <message>
      <source>Бланк строгой отчетности</source>
      <translation>Strict reporting form</translation>
    </message>
    <message>
      <source>Отчет о закрытии смены</source>
      <translation>Shift closing report</translation>
    </message>
    <message>
      <source>Отчет о закрытии фискального накопителя</source>
      <translation>Fiscal storage closing report</translation>
    </message>
    <message>
      <source>Подтверждение оператора</source>
      <translation>Operator confirmation</translation>
    </message>
    <message>
      <source>Отчет об изменении параметров регистрации</source>
      <translation>Registration change report</translation>
    </message>
    <message>
      <source>Отчет об изменении параметров регистрации в связи с заменой ФН</source>
      <translation>Registration change report (FN replaced)</translation>
    </message>
    <message>
      <source>Отчет о текущем состоянии расчетов</source>
      <translation>Current settlement state report</translation>
    </message>
    <message>
      <source>Кассовый чек коррекции</source>
      <translation>Correction receipt</translation>
    </message>
    <message>
      <source>Бланк строгой отчетности коррекции</source>
      <translation>Correction strict reporting form</translation>
    </message>
    <message>
      <source>Отчеты</source>
      <translation>Reports</translation>
    </message>
    <message>
      <source>Состояние обновления ключей:</source>
      <translation>Key update state:</translation>
    </message>
    <message>
      <source>Номер ФД</source>
      <translation>FD number</translation>
    </message>
    <message>
      <source>Фискальный признак</source>
      <translation>Fiscal sign</translation>
    </message>
    <message>
      <source>Кол-во неподтвержденных документов</source>
      <translation>Unconfirmed documents</translation>
    </message>
    <message>
      <source>Дата первого неподтвержденного документа</source>
      <translation>First unconfirmed document date</translation>
    </message>
    <message>
      <source>Открыть смену</source>
      <translation>Open shift</translation>
    </message>
    <message>
      <source>Закрыть смену</source>
      <translation>Close shift</translation>
    </message>
    <message>
      <source>Снять отчёт без гашения</source>
      <translation>X report (without clearing)</translation>
    </message>
    <message>
      <source>Отчет о состоянии расчетов</source>
      <translation>Settlement state report</translation>
    </message>
    <message>
      <source>Снять отчёт по отделам</source>
      <translation>Department report</translation>
    </message>
    <message>
      <source>Снять отчет по налогам</source>
      <translation>Tax report</translation>
    </message>
    <message>
      <source>Снять отчёт с гашением в буфер</source>
      <translation>Z report into the buffer</translation>
    </message>
    <message>
      <source>Распечатать отчёт с гашением из буфера</source>
      <translation>Print Z reports from the buffer</translation>
    </message>
    <message>
      <source>Снять отчёт по кассирам</source>
      <translation>Cashier report</translation>
    </message>
    <message>
      <source>Снять отчёт почасовой</source>
      <translation>Hourly report</translation>
    </message>
    <message>
      <source>Снять отчёт по товарам</source>
      <translation>Ware report</translation>
    </message>
    <message>
      <source>Печать операционных регистров</source>
      <translation>Print operation registers</translation>
    </message>
    <message>
      <source>Состояние</source>
      <translation>Status</translation>
    </message>
    <message>
      <source>ФН сервис</source>
      <translation>FN service</translation>
    </message>
    <message>
      <source>ФН чеки (ФФД 1.05-1.2)</source>
      <translation>FN receipts (FFD 1.05-1.2)</translation>
    </message>
    <message>
      <source>Чеки (ФФД 1.0)</source>
      <translation>Receipts (FFD 1.0)</translation>
    </message>
    <message>
      <source>Печать текста</source>
      <translation>Text printing</translation>
    </message>
    <message>
      <source>Печать графики</source>
      <translation>Graphics printing</translation>
    </message>
    <message>
      <source>Сервис</source>
      <translation>Service</translation>
    </message>
    <message>
      <source>БД чеков</source>
      <translation>Receipt database</translation>
    </message>
    <message>
      <source>Прочее</source>
      <translation>Other</translation>
    </message>
  </context>
</TS>
