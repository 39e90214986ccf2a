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
      <source>Ошибка</source>
      <translation>Error</translation>
    </message>
    <message>
      <source>Неизвестная ошибка</source>
      <translation>Unknown error</translation>
    </message>
    <message>
      <source>Тест драйвера</source>
      <translation>Driver test</translation>
    </message>
    <message>
      <source>Страницы этой группы еще не реализованы</source>
      <translation>The pages of this group are not implemented yet</translation>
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
      <source>Состояние ФН</source>
      <translation>FN status</translation>
    </message>
    <message>
      <source>Запрос статуса ФН</source>
      <translation>FN status request</translation>
    </message>
    <message>
      <source>Запрос номера ФН</source>
      <translation>FN number request</translation>
    </message>
    <message>
      <source>Номер ФН</source>
      <translation>FN number</translation>
    </message>
    <message>
      <source>Запрос срока действ. ФН</source>
      <translation>FN validity request</translation>
    </message>
    <message>
      <source>Срок действия ФН</source>
      <translation>FN valid until</translation>
    </message>
    <message>
      <source>Кол-во оставшихся отчетов о перерегистрации</source>
      <translation>Re-registration reports left</translation>
    </message>
    <message>
      <source>Выполнено отчетов о перерегистрации</source>
      <translation>Re-registration reports made</translation>
    </message>
    <message>
      <source>Запрос версии ФН</source>
      <translation>FN version request</translation>
    </message>
    <message>
      <source>Версия ПО ФН</source>
      <translation>FN software version</translation>
    </message>
    <message>
      <source>Тип ПО ФН</source>
      <translation>FN software type</translation>
    </message>
    <message>
      <source>Исполнение ФН:</source>
      <translation>FN implementation:</translation>
    </message>
    <message>
      <source>Размер текущего документа для ОФД, байт</source>
      <translation>Current document for the OFD, bytes</translation>
    </message>
    <message>
      <source>Размер текущего уведомления о реализации маркированных товаров для ОИСМ, байт</source>
      <translation>Current marked goods sale notification for the marking system, bytes</translation>
    </message>
    <message>
      <source>Статус поддержки ОСУ:</source>
      <translation>ОСУ support status:</translation>
    </message>
    <message>
      <source>Синхр регистры со счетч. ФН</source>
      <translation>Sync registers with FN counters</translation>
    </message>
    <message>
      <source>Открыть смену в ФН</source>
      <translation>Open shift in FN</translation>
    </message>
    <message>
      <source>Сформ. отчет о сост. расчетов</source>
      <translation>Build settlement state report</translation>
    </message>
    <message>
      <source>Код запроса:</source>
      <translation>Request code:</translation>
    </message>
    <message>
      <source>Сбросить состояние ФН</source>
      <translation>Reset FN state</translation>
    </message>
    <message>
      <source>Параметры текущей смены</source>
      <translation>Current shift parameters</translation>
    </message>
    <message>
      <source>Номер смены</source>
      <translation>Shift number</translation>
    </message>
    <message>
      <source>Состояние смены</source>
      <translation>Shift state</translation>
    </message>
    <message>
      <source>Номер чека</source>
      <translation>Receipt number</translation>
    </message>
    <message>
      <source>Закрыть фиск. режим</source>
      <translation>Close fiscal mode</translation>
    </message>
    <message>
      <source>№ документа:</source>
      <translation>Document no.:</translation>
    </message>
    <message>
      <source>Найти фиск. документ</source>
      <translation>Find fiscal document</translation>
    </message>
    <message>
      <source>Прочитать QR чека</source>
      <translation>Read receipt QR</translation>
    </message>
    <message>
      <source>Обновление ключей ОКП</source>
      <translation>Update marking check keys</translation>
    </message>
    <message>
      <source>Требуется прошивка 13.02.23 и новее</source>
      <translation>Needs firmware of 13.02.23 or later</translation>
    </message>
    <message>
      <source>Сохранить...</source>
      <translation>Save...</translation>
    </message>
    <message>
      <source>Текущий документ</source>
      <translation>Current document</translation>
    </message>
    <message>
      <source>Данные документа</source>
      <translation>Document data</translation>
    </message>
    <message>
      <source>Флаги предупреждения</source>
      <translation>Warning flags</translation>
    </message>
    <message>
      <source>Дата и время ФН</source>
      <translation>FN date and time</translation>
    </message>
    <message>
      <source>Номер последнего ФД</source>
      <translation>Last FD number</translation>
    </message>
    <message>
      <source>Ресурс данных 5 летнего хранения</source>
      <translation>5-year storage resource</translation>
    </message>
    <message>
      <source>документов</source>
      <translation>documents</translation>
    </message>
    <message>
      <source>Ресурс данных 30 дневного хранения</source>
      <translation>30-day storage resource</translation>
    </message>
    <message>
      <source>Кб</source>
      <translation>KB</translation>
    </message>
    <message>
      <source>Процент заполнения оласти хранения увед. о реализации маркир. товара</source>
      <translation>Marked goods sale notification storage filled, percent</translation>
    </message>
    <message>
      <source>Состояние обновления ключей:</source>
      <translation>Key update state:</translation>
    </message>
    <message>
      <source>Закрытие фискального режима?</source>
      <translation>Close the fiscal mode?</translation>
    </message>
    <message>
      <source>Вы уверены, что хотите произвести закрытие фискального режима?</source>
      <translation>Are you sure you want to close the fiscal mode?</translation>
    </message>
    <message>
      <source>Данное действие необратимо.</source>
      <translation>This cannot be undone.</translation>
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
      <source>Тип фиск. документа</source>
      <translation>Fiscal document type</translation>
    </message>
    <message>
      <source>Получена ли квитанция из ОФД</source>
      <translation>OFD receipt received</translation>
    </message>
    <message>
      <source>Результат обновления ключей ОКП: </source>
      <translation>Marking check key update result: </translation>
    </message>
    <message>
      <source>Запрос исполнения ФН</source>
      <translation>FN implementation request</translation>
    </message>
    <message>
      <source>Запрос размера док-та в ФН</source>
      <translation>FN document size request</translation>
    </message>
    <message>
      <source>Запрос статуса поддержки ОСУ</source>
      <translation>ОСУ support status request</translation>
    </message>
    <message>
      <source>Запр. ресурса своб. памяти ФН</source>
      <translation>FN free memory request</translation>
    </message>
    <message>
      <source>Начать откр. смены в ФН</source>
      <translation>Begin shift opening in FN</translation>
    </message>
    <message>
      <source>Начать закр. смены в ФН</source>
      <translation>Begin shift closing in FN</translation>
    </message>
    <message>
      <source>Закрыть смену в ФН</source>
      <translation>Close shift in FN</translation>
    </message>
    <message>
      <source>Начать отчет о сост. расчетов</source>
      <translation>Begin settlement state report</translation>
    </message>
    <message>
      <source>Отменить документ в ФН</source>
      <translation>Cancel FN document</translation>
    </message>
    <message>
      <source>Начать закр. фиск. режима</source>
      <translation>Begin closing fiscal mode</translation>
    </message>
    <message>
      <source>Фискализация ФН</source>
      <translation>FN fiscalization</translation>
    </message>
    <message>
      <source>Отчет о регистрации ККТ</source>
      <translation>KKT registration report</translation>
    </message>
    <message>
      <source>Отчет об изменении параметров регистрации ККТ в связи с заменой ФН</source>
      <translation>KKT registration change report, FN replaced</translation>
    </message>
    <message>
      <source>Отчет об изменении параметров регистрации ККТ без замены ФН</source>
      <translation>KKT registration change report, FN kept</translation>
    </message>
    <message>
      <source>ИП (12 цифр)</source>
      <translation>Entrepreneur (12 digits)</translation>
    </message>
    <message>
      <source>ЮР. лицо (10 цифр)</source>
      <translation>Company (10 digits)</translation>
    </message>
    <message>
      <source>Часовая зона места (адреса) расчетов</source>
      <translation>Time zone of the place (address) of settlement</translation>
    </message>
    <message>
      <source>1. Замена ФН</source>
      <translation>1. FN replaced</translation>
    </message>
    <message>
      <source>2. Замена ОФД</source>
      <translation>2. OFD replaced</translation>
    </message>
    <message>
      <source>3. Изменение реквизитов</source>
      <translation>3. Details changed</translation>
    </message>
    <message>
      <source>4. Изменение настроек ККТ</source>
      <translation>4. KKT settings changed</translation>
    </message>
    <message>
      <source>Коды причин изменения сведений о ККТ</source>
      <translation>Reasons for changing the KKT data</translation>
    </message>
    <message>
      <source>ИНН:</source>
      <translation>INN:</translation>
    </message>
    <message>
      <source>Тип ИНН:</source>
      <translation>INN kind:</translation>
    </message>
    <message>
      <source>РНМ ККТ:</source>
      <translation>KKT reg. number:</translation>
    </message>
    <message>
      <source>Час. зона расчета:</source>
      <translation>Settlement time zone:</translation>
    </message>
    <message>
      <source>Номер автомата:</source>
      <translation>Automat number:</translation>
    </message>
    <message>
      <source>Код причины перерегистрации:</source>
      <translation>Re-registration reason:</translation>
    </message>
    <message>
      <source>Коды причин изм. сведений о ККТ (ФФД 1.2):</source>
      <translation>Reasons for changing KKT data (FFD 1.2):</translation>
    </message>
    <message>
      <source>Номер фискализации:</source>
      <translation>Fiscalization number:</translation>
    </message>
    <message>
      <source>Номер тега:</source>
      <translation>Tag number:</translation>
    </message>
    <message>
      <source>* Требуется ФФД 1.2 и ФН с поддержкой ОСУ</source>
      <translation>* Needs FFD 1.2 and an FN with ОСУ</translation>
    </message>
    <message>
      <source>Код налогообложения:</source>
      <translation>Tax systems:</translation>
    </message>
    <message>
      <source>Режим работы:</source>
      <translation>Work modes:</translation>
    </message>
    <message>
      <source>Расш. режим работы:</source>
      <translation>Extended work modes:</translation>
    </message>
    <message>
      <source>Тип отчета:</source>
      <translation>Report type:</translation>
    </message>
    <message>
      <source>Коды причин изм. сведений о ККТ (ФФД 1.2)</source>
      <translation>Reasons for changing KKT data (FFD 1.2)</translation>
    </message>
    <message>
      <source>Длина ИНН должна быть 12 символов</source>
      <translation>The INN must be 12 characters long</translation>
    </message>
    <message>
      <source>Длина ИНН должна быть 10 символов</source>
      <translation>The INN must be 10 characters long</translation>
    </message>
    <message>
      <source>Сформировать отчет о перерегистрации</source>
      <translation>Build re-registration report</translation>
    </message>
    <message>
      <source>Сформировать отчет о регистрации ККТ</source>
      <translation>Build KKT registration report</translation>
    </message>
    <message>
      <source>Запрос итогов фискализации ФН</source>
      <translation>FN fiscalization result request</translation>
    </message>
    <message>
      <source>Запрос итогов фискализации ФН по номеру</source>
      <translation>FN fiscalization result request by number</translation>
    </message>
    <message>
      <source>ИНН ОФД</source>
      <translation>OFD INN</translation>
    </message>
    <message>
      <source>Рег. номер ККТ</source>
      <translation>KKT reg. number</translation>
    </message>
    <message>
      <source>Код причины перерегистрации</source>
      <translation>Re-registration reason</translation>
    </message>
    <message>
      <source>Начать отчет о регистрации ККТ</source>
      <translation>Begin KKT registration report</translation>
    </message>
    <message>
      <source>Сформ. отчет о перерегистрации ККТ</source>
      <translation>Build KKT re-registration report</translation>
    </message>
    <message>
      <source>Запрос итогов фискализации</source>
      <translation>Fiscalization result request</translation>
    </message>
    <message>
      <source>Запрос итогов фискализ. по номеру</source>
      <translation>Fiscalization result by number</translation>
    </message>
    <message>
      <source>Запрос документа о регистрации</source>
      <translation>Registration document request</translation>
    </message>
    <message>
      <source>Запрос тега документа о регистрации</source>
      <translation>Registration document tag request</translation>
    </message>
    <message>
      <source>Неизвестное значение</source>
      <translation>Unknown value</translation>
    </message>
    <message>
      <source>ФН поддерживает ОСУ, функция не активна</source>
      <translation>FN supports ОСУ, not active</translation>
    </message>
    <message>
      <source>ФН поддерживает ОСУ, функция активна</source>
      <translation>FN supports ОСУ, active</translation>
    </message>
    <message>
      <source>ФН не поддерживает ОСУ</source>
      <translation>FN does not support ОСУ</translation>
    </message>
    <message>
      <source>Неизвестный код ответа</source>
      <translation>Unknown answer code</translation>
    </message>
    <message>
      <source>Успешно. 0 ключей обновлено</source>
      <translation>Done. 0 keys updated</translation>
    </message>
    <message>
      <source>Успешно. 1 ключ обновлен</source>
      <translation>Done. 1 key updated</translation>
    </message>
    <message>
      <source>Успешно. 2 ключа обновлено</source>
      <translation>Done. 2 keys updated</translation>
    </message>
    <message>
      <source>Ошибка. См. напечатанное.</source>
      <translation>Error. See the printout.</translation>
    </message>
    <message>
      <source> Либо не поддерживается данной прошивкой,</source>
      <translation> Either this firmware does not support it,</translation>
    </message>
    <message>
      <source> либо ключи уже обновлены</source>
      <translation> or the keys are up to date</translation>
    </message>
    <message>
      <source>Нет связи с сервером ОКП</source>
      <translation>No link to the marking check server</translation>
    </message>
    <message>
      <source>Неизвестный ответ</source>
      <translation>Unknown answer</translation>
    </message>
    <message>
      <source>Состояние фазы жизни</source>
      <translation>Life phase state</translation>
    </message>
    <message>
      <source>Код сист. налогообложения</source>
      <translation>Tax systems code</translation>
    </message>
    <message>
      <source>Режим работы</source>
      <translation>Work modes</translation>
    </message>
    <message>
      <source>Расширенные признаки работы ККТ</source>
      <translation>Extended KKT work modes</translation>
    </message>
    <message>
      <source>Код причины изменения сведений о ККТ</source>
      <translation>KKT data change reasons</translation>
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
      <source>Тип операции</source>
      <translation>Operation type</translation>
    </message>
    <message>
      <source>Сумма операции</source>
      <translation>Operation sum</translation>
    </message>
    <message>
      <source>Кол-во неподтвержд. документов</source>
      <translation>Unconfirmed documents</translation>
    </message>
    <message>
      <source>Дата 1-го неподтвержд. документа</source>
      <translation>First unconfirmed document date</translation>
    </message>
    <message>
      <source>Проведена настройка ФН</source>
      <translation>FN set up</translation>
    </message>
    <message>
      <source>Открыт фискальный режим</source>
      <translation>Fiscal mode open</translation>
    </message>
    <message>
      <source>Закрыт фискальный режим</source>
      <translation>Fiscal mode closed</translation>
    </message>
    <message>
      <source>Закончена передача фискальных данных в ОФД</source>
      <translation>Fiscal data sent to the OFD</translation>
    </message>
    <message>
      <source>Нет данных документа</source>
      <translation>No document data</translation>
    </message>
    <message>
      <source>Получены данные документа</source>
      <translation>Document data received</translation>
    </message>
    <message>
      <source>Смена закрыта</source>
      <translation>Shift closed</translation>
    </message>
    <message>
      <source>Отладочная версия</source>
      <translation>Debug version</translation>
    </message>
    <message>
      <source>Серийная версия</source>
      <translation>Production version</translation>
    </message>
    <message>
      <source>ОСН</source>
      <translation>General</translation>
    </message>
    <message>
      <source>УСН доход</source>
      <translation>Simplified, income</translation>
    </message>
    <message>
      <source>УСН доход минус расход</source>
      <translation>Simplified, income less expenses</translation>
    </message>
    <message>
      <source>ЕНВД</source>
      <translation>Imputed income</translation>
    </message>
    <message>
      <source>ЕСХН</source>
      <translation>Agricultural</translation>
    </message>
    <message>
      <source>ПСН</source>
      <translation>Patent</translation>
    </message>
    <message>
      <source>Патент</source>
      <translation>Patent</translation>
    </message>
    <message>
      <source>Шифрование</source>
      <translation>Encryption</translation>
    </message>
    <message>
      <source>Автономный режим</source>
      <translation>Offline mode</translation>
    </message>
    <message>
      <source>Автоматический режим</source>
      <translation>Automatic mode</translation>
    </message>
    <message>
      <source>Применение в сфере услуг</source>
      <translation>Services</translation>
    </message>
    <message>
      <source>Режим БСО</source>
      <translation>Strict reporting forms</translation>
    </message>
    <message>
      <source>Применение в Интернет </source>
      <translation>Internet sales </translation>
    </message>
    <message>
      <source>Применение в Интернет</source>
      <translation>Internet sales</translation>
    </message>
    <message>
      <source>ККТ в обществ. питании*</source>
      <translation>KKT in catering*</translation>
    </message>
    <message>
      <source>ККТ в общественном питании</source>
      <translation>KKT in catering</translation>
    </message>
    <message>
      <source>Опт. торговля с организациями и ИП*</source>
      <translation>Wholesale to companies and entrepreneurs*</translation>
    </message>
    <message>
      <source>Оптовая торговля с организациями и ИП</source>
      <translation>Wholesale to companies and entrepreneurs</translation>
    </message>
    <message>
      <source>Продажа подакцизн. товара</source>
      <translation>Excise goods sale</translation>
    </message>
    <message>
      <source>Продажа подакцизного товара</source>
      <translation>Excise goods sale</translation>
    </message>
    <message>
      <source>Проведение азартных игр</source>
      <translation>Gambling</translation>
    </message>
    <message>
      <source>Признак проведения азартных игр</source>
      <translation>Gambling</translation>
    </message>
    <message>
      <source>Проведение лотереи</source>
      <translation>Lottery</translation>
    </message>
    <message>
      <source>Признак проведения лотереи</source>
      <translation>Lottery</translation>
    </message>
    <message>
      <source>Призн. устан. принтера в автомате</source>
      <translation>Printer inside an automat</translation>
    </message>
    <message>
      <source>Признак установки принтера в автомате</source>
      <translation>Printer inside an automat</translation>
    </message>
    <message>
      <source>Торговля маркиров. товарами (1.2)</source>
      <translation>Marked goods trade (1.2)</translation>
    </message>
    <message>
      <source>Признак торговли маркиров. товарами (1.2)</source>
      <translation>Marked goods trade (1.2)</translation>
    </message>
    <message>
      <source>Ломбардная деятельность (1.2)</source>
      <translation>Pawnshop (1.2)</translation>
    </message>
    <message>
      <source>Признак ломбардной деятельности (1.2)</source>
      <translation>Pawnshop (1.2)</translation>
    </message>
    <message>
      <source>Страховая деятельность (1.2)</source>
      <translation>Insurance (1.2)</translation>
    </message>
    <message>
      <source>Признак страховой деятельности (1.2)</source>
      <translation>Insurance (1.2)</translation>
    </message>
    <message>
      <source>ККТ с торговым автоматом (1.2) *</source>
      <translation>KKT with a vending automat (1.2) *</translation>
    </message>
    <message>
      <source>ККТ с торговым автоматом (1.2)</source>
      <translation>KKT with a vending automat (1.2)</translation>
    </message>
    <message>
      <source>Иные причины</source>
      <translation>Other reasons</translation>
    </message>
    <message>
      <source>Замена ФН</source>
      <translation>FN replaced</translation>
    </message>
    <message>
      <source>Замена ОФД</source>
      <translation>OFD replaced</translation>
    </message>
    <message>
      <source>Изменение реквизитов</source>
      <translation>Details changed</translation>
    </message>
    <message>
      <source>Изменение настроек ККТ</source>
      <translation>KKT settings changed</translation>
    </message>
    <message>
      <source>Неизвестный код</source>
      <translation>Unknown code</translation>
    </message>
    <message>
      <source>Выберите часовой пояс, если необходимо</source>
      <translation>Choose the time zone if needed</translation>
    </message>
    <message>
      <source>Текущая прошивка ККТ 
не поддерживает следующие параметры: 
 ККТ в обществ. питании,
 Опт. торговля с организациями и ИП,
 ККТ с торговым автоматом.
Продолжить в любом случае?</source>
      <translation>The KKT firmware 
does not support these modes: 
 KKT in catering,
 Wholesale to companies and entrepreneurs,
 KKT with a vending automat.
Go on anyway?</translation>
    </message>
    <message>
      <source>ФН не поддерживает ОСУ.
Следующие параметры не поддерживаются:
 ККТ в обществ. питании,
 Опт. торговля с организациями и ИП,
 ККТ с торговым автоматом.
Продолжить в любом случае?</source>
      <translation>The FN does not support ОСУ.
These modes are not supported:
 KKT in catering,
 Wholesale to companies and entrepreneurs,
 KKT with a vending automat.
Go on anyway?</translation>
    </message>
    <message>
      <source>Замена фискального накопителя</source>
      <translation>Fiscal storage replaced</translation>
    </message>
    <message>
      <source>Замена оператора фискальных данных</source>
      <translation>Fiscal data operator replaced</translation>
    </message>
    <message>
      <source>Изменение наименования пользователя контрольно-кассовой техники</source>
      <translation>Name of the cash register user changed</translation>
    </message>
    <message>
      <source>Изменение адреса и (или) места установки (применения) контрольно-кассовой техники</source>
      <translation>Address and (or) place of use of the cash register changed</translation>
    </message>
    <message>
      <source>Перевод ККТ из автономного режима в режим передачи данных</source>
      <translation>KKT moved from offline mode to data transfer mode</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима передачи данных в автономный режим</source>
      <translation>KKT moved from data transfer mode to offline mode</translation>
    </message>
    <message>
      <source>Изменение версии модели ККТ</source>
      <translation>KKT model version changed</translation>
    </message>
    <message>
      <source>Изменение перечня систем налогообложения, применяемых при осуществлении расчетов</source>
      <translation>List of tax systems used in settlements changed</translation>
    </message>
    <message>
      <source>Изменение номера автоматического устройства для расчетов, в составе которого применяется ККТ</source>
      <translation>Number of the settlement automat holding the KKT changed</translation>
    </message>
    <message>
      <source>Перевод ККТ из автоматического режима в неавтоматический режим (осуществление расчетов кассиром)</source>
      <translation>KKT moved from automatic to non-automatic mode (settlements by a cashier)</translation>
    </message>
    <message>
      <source>Перевод ККТ из неавтоматического режима (осуществление расчетов кассиром) в автоматический режим</source>
      <translation>KKT moved from non-automatic mode (settlements by a cashier) to automatic mode</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима, не позволяющего формировать БСО, в режим, позволяющий формировать БСО</source>
      <translation>KKT moved from a mode without strict reporting forms to a mode with them</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего формировать БСО, в режим, не позволяющий формировать БСО</source>
      <translation>KKT moved from a mode with strict reporting forms to a mode without them</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО) в режим, позволяющий печатать кассовый чек и БСО</source>
      <translation>KKT moved from internet settlements (receipts and forms need not be printed) to a mode that prints receipts and forms</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего печатать кассовый чек и БСО, в режим расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО)</source>
      <translation>KKT moved from a mode that prints receipts and forms to internet settlements (receipts and forms need not be printed)</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента, в режим, не позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента</source>
      <translation>KKT moved from a mode allowing payment agent (subagent) or bank payment agent services to a mode not allowing them</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима, не позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента в режим, позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента</source>
      <translation>KKT moved from a mode not allowing payment agent (subagent) or bank payment agent services to a mode allowing them</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, не позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр</source>
      <translation>KKT moved from a mode allowing it for taking bets and paying winnings in gambling to a mode not allowing it</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима, не позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр</source>
      <translation>KKT moved from a mode not allowing it for taking bets and paying winnings in gambling to a mode allowing it</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима, позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, не позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей</source>
      <translation>KKT moved from a mode allowing it for lottery ticket sales, lottery bets and paying lottery winnings to a mode not allowing it</translation>
    </message>
    <message>
      <source>Перевод ККТ из режима, не позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей</source>
      <translation>KKT moved from a mode not allowing it for lottery ticket sales, lottery bets and paying lottery winnings to a mode allowing it</translation>
    </message>
    <message>
      <source>Изменение версии ФФД</source>
      <translation>FFD version changed</translation>
    </message>
    <message>
      <source>1-я часовая зона (МСК-1, UTC+2)</source>
      <translation>Time zone 1 (MSK-1, UTC+2)</translation>
    </message>
    <message>
      <source>2-я часовая зона (МСК, UTC+3)</source>
      <translation>Time zone 2 (MSK, UTC+3)</translation>
    </message>
    <message>
      <source>3-я часовая зона (МСК+1, UTC+4)</source>
      <translation>Time zone 3 (MSK+1, UTC+4)</translation>
    </message>
    <message>
      <source>4-я часовая зона (МСК+2, UTC+5)</source>
      <translation>Time zone 4 (MSK+2, UTC+5)</translation>
    </message>
    <message>
      <source>5-я часовая зона (МСК+3, UTC+6)</source>
      <translation>Time zone 5 (MSK+3, UTC+6)</translation>
    </message>
    <message>
      <source>6-я часовая зона (МСК+4, UTC+7)</source>
      <translation>Time zone 6 (MSK+4, UTC+7)</translation>
    </message>
    <message>
      <source>7-я часовая зона (МСК+5, UTC+8)</source>
      <translation>Time zone 7 (MSK+5, UTC+8)</translation>
    </message>
    <message>
      <source>8-я часовая зона (МСК+6, UTC+9)</source>
      <translation>Time zone 8 (MSK+6, UTC+9)</translation>
    </message>
    <message>
      <source>9-я часовая зона (МСК+7, UTC+10)</source>
      <translation>Time zone 9 (MSK+7, UTC+10)</translation>
    </message>
    <message>
      <source>10-я часовая зона (МСК+8, UTC+11)</source>
      <translation>Time zone 10 (MSK+8, UTC+11)</translation>
    </message>
    <message>
      <source>11-я часовая зона (МСК+9, UTC+12)</source>
      <translation>Time zone 11 (MSK+9, UTC+12)</translation>
    </message>
    <message>
      <source>1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):</source>
      <translation>Time zone 1 (MSK-1, Moscow time minus 1 hour, UTC+2):</translation>
    </message>
    <message>
      <source>2-я часовая зона (МСК, московское время, UTC+3):</source>
      <translation>Time zone 2 (MSK, Moscow time, UTC+3):</translation>
    </message>
    <message>
      <source>3-я часовая зона (МСК+1, московское время плюс 1 час, UTC+4):</source>
      <translation>Time zone 3 (MSK+1, Moscow time plus 1 hour, UTC+4):</translation>
    </message>
    <message>
      <source>4-я часовая зона (МСК+2, московское время плюс 2 часа, UTC+5):</source>
      <translation>Time zone 4 (MSK+2, Moscow time plus 2 hours, UTC+5):</translation>
    </message>
    <message>
      <source>5-я часовая зона (МСК+3, московское время плюс 3 часа, UTC+6):</source>
      <translation>Time zone 5 (MSK+3, Moscow time plus 3 hours, UTC+6):</translation>
    </message>
    <message>
      <source>6-я часовая зона (МСК+4, московское время плюс 4 часа, UTC+7):</source>
      <translation>Time zone 6 (MSK+4, Moscow time plus 4 hours, UTC+7):</translation>
    </message>
    <message>
      <source>7-я часовая зона (МСК+5, московское время плюс 5 часов, UTC+8):</source>
      <translation>Time zone 7 (MSK+5, Moscow time plus 5 hours, UTC+8):</translation>
    </message>
    <message>
      <source>8-я часовая зона (МСК+6, московское время плюс 6 часов, UTC+9):</source>
      <translation>Time zone 8 (MSK+6, Moscow time plus 6 hours, UTC+9):</translation>
    </message>
    <message>
      <source>9-я часовая зона (МСК+7, московское время плюс 7 часов, UTC+10):</source>
      <translation>Time zone 9 (MSK+7, Moscow time plus 7 hours, UTC+10):</translation>
    </message>
    <message>
      <source>10-я часовая зона (МСК+8, московское время плюс 8 часов, UTC+11):</source>
      <translation>Time zone 10 (MSK+8, Moscow time plus 8 hours, UTC+11):</translation>
    </message>
    <message>
      <source>11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12):</source>
      <translation>Time zone 11 (MSK+9, Moscow time plus 9 hours, UTC+12):</translation>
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
