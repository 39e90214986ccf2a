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
      <source>Тест драйвера кассовой техники: страницы проверки драйвера и ККТ.</source>
      <translation>Cash register driver test: pages that check the driver and the register.</translation>
    </message>
    <message>
      <source>Использование: brentatest [--help] [--version] [параметры Qt]</source>
      <translation>Usage: brentatest [--help] [--version] [Qt options]</translation>
    </message>
    <message>
      <source>Язык окна (RU или EN) хранится в %1.</source>
      <translation>The window's language (RU or EN) is kept in %1.</translation>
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
      <source>Для изменения языка необходимо перезапустить приложение</source>
      <translation>Restart the application to change the language</translation>
    </message>
    <message>
      <source>Выполняется операция. Прервать её и закрыть программу?</source>
      <translation>An operation is running. Stop it and close the program?</translation>
    </message>
    <message>
      <source>Некорректное значение в поле "Пароль"</source>
      <translation>Invalid value in field "Password"</translation>
    </message>
    <message>
      <source>Некорректное значение в поле</source>
      <translation>Invalid value in field</translation>
    </message>
    <message>
      <source>"%1" не является числом</source>
      <translation>"%1" is not a number</translation>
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
      <source>Открыть</source>
      <translation>Open</translation>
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
      <source>Денежные регистры</source>
      <translation>Cash registers</translation>
    </message>
    <message>
      <source>Прочитать денежные регистры</source>
      <translation>Read cash registers</translation>
    </message>
    <message>
      <source>Прочитать расширенные регистры (К)</source>
      <translation>Read extended registers (K)</translation>
    </message>
    <message>
      <source>Синхронизировать регистры с счетчиками ФН</source>
      <translation>Synchronize registers with FN counters</translation>
    </message>
    <message>
      <source> ДЕНЕЖНЫЕ РЕГИСТРЫ (К):</source>
      <translation> CASH REGISTERS (K):</translation>
    </message>
    <message>
      <source>Загрузчик</source>
      <translation>Loader</translation>
    </message>
    <message>
      <source>Прочитать версию загрузчика</source>
      <translation>Read loader version</translation>
    </message>
    <message>
      <source>прихода</source>
      <translation>income</translation>
    </message>
    <message>
      <source>возврата прихода</source>
      <translation>income return</translation>
    </message>
    <message>
      <source>расхода</source>
      <translation>expense</translation>
    </message>
    <message>
      <source>возврата расхода</source>
      <translation>expense return</translation>
    </message>
    <message>
      <source>коррекции</source>
      <translation>correction</translation>
    </message>
    <message>
      <source>Необнуляемые суммы</source>
      <translation>Non-clearable totals</translation>
    </message>
    <message>
      <source>Коррекция</source>
      <translation>Correction</translation>
    </message>
    <message>
      <source>Запрос необнуляемых сумм (расш.)</source>
      <translation>Request non-clearable totals (ext.)</translation>
    </message>
    <message>
      <source>Запрос всех необн. сумм (расш.)</source>
      <translation>Request all non-clearable totals (ext.)</translation>
    </message>
    <message>
      <source>Необн. суммы</source>
      <translation>Non-clearable totals of</translation>
    </message>
    <message>
      <source>Коррекция прихода</source>
      <translation>Income correction</translation>
    </message>
    <message>
      <source>Коррекция возврата прихода</source>
      <translation>Income return correction</translation>
    </message>
    <message>
      <source>Коррекция расхода</source>
      <translation>Expense correction</translation>
    </message>
    <message>
      <source>Коррекция возврата расхода</source>
      <translation>Expense return correction</translation>
    </message>
    <message>
      <source>Таблицы</source>
      <translation>Tables</translation>
    </message>
    <message>
      <source>Номер таблицы:</source>
      <translation>Table number:</translation>
    </message>
    <message>
      <source>Номер ряда:</source>
      <translation>Row number:</translation>
    </message>
    <message>
      <source>Номер поля:</source>
      <translation>Field number:</translation>
    </message>
    <message>
      <source>Значение:</source>
      <translation>Value:</translation>
    </message>
    <message>
      <source>Имя файла:</source>
      <translation>File name:</translation>
    </message>
    <message>
      <source>Название поля</source>
      <translation>Field name</translation>
    </message>
    <message>
      <source>Тип поля: строка</source>
      <translation>Field type: string</translation>
    </message>
    <message>
      <source>Тип поля: число</source>
      <translation>Field type: number</translation>
    </message>
    <message>
      <source>Размер поля</source>
      <translation>Field size</translation>
    </message>
    <message>
      <source>Мин. значение</source>
      <translation>Min. value</translation>
    </message>
    <message>
      <source>Макс. значение</source>
      <translation>Max. value</translation>
    </message>
    <message>
      <source>Название таблицы</source>
      <translation>Table name</translation>
    </message>
    <message>
      <source>Количество рядов</source>
      <translation>Row count</translation>
    </message>
    <message>
      <source>Количество полей</source>
      <translation>Field count</translation>
    </message>
    <message>
      <source>Структура поля</source>
      <translation>Field structure</translation>
    </message>
    <message>
      <source>Инициализировать таблицы</source>
      <translation>Initialize tables</translation>
    </message>
    <message>
      <source>Вы уверены?</source>
      <translation>Are you sure?</translation>
    </message>
    <message>
      <source>Получить структуру таблицы</source>
      <translation>Get table structure</translation>
    </message>
    <message>
      <source>Получить структуру поля</source>
      <translation>Get field structure</translation>
    </message>
    <message>
      <source>Прочитать таблицу</source>
      <translation>Read table</translation>
    </message>
    <message>
      <source>Записать таблицу</source>
      <translation>Write table</translation>
    </message>
    <message>
      <source>Редактирование таблиц...</source>
      <translation>Edit tables...</translation>
    </message>
    <message>
      <source>Сохранить таблицы в файл</source>
      <translation>Save tables to file</translation>
    </message>
    <message>
      <source>Загрузить таблицы из файла</source>
      <translation>Load tables from file</translation>
    </message>
    <message>
      <source>Регистры</source>
      <translation>Registers</translation>
    </message>
    <message>
      <source>Номер регистра:</source>
      <translation>Register number:</translation>
    </message>
    <message>
      <source>Название регистра:</source>
      <translation>Register name:</translation>
    </message>
    <message>
      <source>Содержимое регистра:</source>
      <translation>Register contents:</translation>
    </message>
    <message>
      <source>Операционный регистр</source>
      <translation>Operation register</translation>
    </message>
    <message>
      <source>Денежный регистр</source>
      <translation>Cash register</translation>
    </message>
    <message>
      <source>Денежный регистр (K)</source>
      <translation>Cash register (K)</translation>
    </message>
    <message>
      <source>Операционные регистры</source>
      <translation>Operation registers</translation>
    </message>
    <message>
      <source>Прочитать все</source>
      <translation>Read all</translation>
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
      <source>Процент заполнения области хранения увед. о реализации маркир. товара</source>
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
      <source>Банк. пл. агент</source>
      <translation>Bank pay. agent</translation>
    </message>
    <message>
      <source>Банк. плат. агент</source>
      <translation>Bank payment agent</translation>
    </message>
    <message>
      <source>Банк. пл. субагент</source>
      <translation>Bank pay. subagent</translation>
    </message>
    <message>
      <source>Банк. плат. субагент</source>
      <translation>Bank payment subagent</translation>
    </message>
    <message>
      <source>Пл. агент</source>
      <translation>Pay. agent</translation>
    </message>
    <message>
      <source>Плат. агент</source>
      <translation>Payment agent</translation>
    </message>
    <message>
      <source>Пл. субагент</source>
      <translation>Pay. subagent</translation>
    </message>
    <message>
      <source>Плат. субагент</source>
      <translation>Payment subagent</translation>
    </message>
    <message>
      <source>Поверенный</source>
      <translation>Attorney</translation>
    </message>
    <message>
      <source>Комиссионер</source>
      <translation>Commission agent</translation>
    </message>
    <message>
      <source>Агент</source>
      <translation>Agent</translation>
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
      <source>Признак агента</source>
      <translation>Agent sign</translation>
    </message>
    <message>
      <source>Данные агента</source>
      <translation>Agent data</translation>
    </message>
    <message>
      <source>Данные поставщика</source>
      <translation>Supplier data</translation>
    </message>
    <message>
      <source>ИНН поставщика:</source>
      <translation>Supplier INN:</translation>
    </message>
    <message>
      <source>Передавать теги в составе позиции</source>
      <translation>Send tags as part of the item</translation>
    </message>
    <message>
      <source>Передавать теги в составе документа</source>
      <translation>Send tags as part of the document</translation>
    </message>
    <message>
      <source>Передать признак агента</source>
      <translation>Send agent sign</translation>
    </message>
    <message>
      <source>Передать данные агента</source>
      <translation>Send agent data</translation>
    </message>
    <message>
      <source>Передать данные поставщика</source>
      <translation>Send supplier data</translation>
    </message>
    <message>
      <source>Передать ИНН поставщика</source>
      <translation>Send supplier INN</translation>
    </message>
    <message>
      <source>* Можно указать несколько телефонных номеров, разделив их запятой</source>
      <translation>* Several phone numbers may be given, separated by commas</translation>
    </message>
    <message>
      <source>Тел. оператора перевода*:</source>
      <translation>Transfer operator phone*:</translation>
    </message>
    <message>
      <source>Опер. плат. агента:</source>
      <translation>Payment agent operation:</translation>
    </message>
    <message>
      <source>Тел. плат. агента*:</source>
      <translation>Payment agent phone*:</translation>
    </message>
    <message>
      <source>Тел. опер. по приему плат.*:</source>
      <translation>Payment receiving operator phone*:</translation>
    </message>
    <message>
      <source>Наим. операт. перевода:</source>
      <translation>Transfer operator name:</translation>
    </message>
    <message>
      <source>Адр. операт. перевода:</source>
      <translation>Transfer operator address:</translation>
    </message>
    <message>
      <source>ИНН операт. перевода:</source>
      <translation>Transfer operator INN:</translation>
    </message>
    <message>
      <source>Тел. поставщика*:</source>
      <translation>Supplier phone*:</translation>
    </message>
    <message>
      <source>Наим. поставщика:</source>
      <translation>Supplier name:</translation>
    </message>
    <message>
      <source>Атрибуты чека</source>
      <translation>Receipt attributes</translation>
    </message>
    <message>
      <source>Передать e-mail (тел.) покупателя</source>
      <translation>Send customer e-mail (phone)</translation>
    </message>
    <message>
      <source>Передать e-mail отправителя</source>
      <translation>Send sender e-mail</translation>
    </message>
    <message>
      <source>Передать доп. реквизит пользователя</source>
      <translation>Send user attribute</translation>
    </message>
    <message>
      <source>E-mail или Тел. покупателя:</source>
      <translation>Customer e-mail or phone:</translation>
    </message>
    <message>
      <source>E-mail отправителя:</source>
      <translation>Sender e-mail:</translation>
    </message>
    <message>
      <source>Имя доп. реквизита пользователя:</source>
      <translation>User attribute name:</translation>
    </message>
    <message>
      <source>Значение доп. реквизита пользователя:</source>
      <translation>User attribute value:</translation>
    </message>
    <message>
      <source>Атрибуты чека коррекции</source>
      <translation>Correction receipt attributes</translation>
    </message>
    <message>
      <source>0. Самостоятельно </source>
      <translation>0. Self-initiated </translation>
    </message>
    <message>
      <source>1. По предписанию</source>
      <translation>1. By order</translation>
    </message>
    <message>
      <source>Передать данные коррекции</source>
      <translation>Send correction data</translation>
    </message>
    <message>
      <source>Тип коррекции:</source>
      <translation>Correction type:</translation>
    </message>
    <message>
      <source>Номер предписания налог. органа:</source>
      <translation>Tax authority order number:</translation>
    </message>
    <message>
      <source>Дата док-та основания корр.:</source>
      <translation>Correction basis document date:</translation>
    </message>
    <message>
      <source>Сведения о покупателе (ФФД 1.2)</source>
      <translation>Customer data (FFD 1.2)</translation>
    </message>
    <message>
      <source>Код страны происхождения (до 3-х цифр)</source>
      <translation>Country of origin code (up to 3 digits)</translation>
    </message>
    <message>
      <source>Передать сведения о покупателе</source>
      <translation>Send customer data</translation>
    </message>
    <message>
      <source>Операционный реквизит чека (ФФД 1.2)</source>
      <translation>Receipt operational attribute (FFD 1.2)</translation>
    </message>
    <message>
      <source>Передать операционный реквизит</source>
      <translation>Send operational attribute</translation>
    </message>
    <message>
      <source>Ид. операции:</source>
      <translation>Operation ID:</translation>
    </message>
    <message>
      <source>Данные операции:</source>
      <translation>Operation data:</translation>
    </message>
    <message>
      <source>Дата, время операции:</source>
      <translation>Operation date, time:</translation>
    </message>
    <message>
      <source>Отраслевой реквизит (ФФД 1.2)</source>
      <translation>Industry attribute (FFD 1.2)</translation>
    </message>
    <message>
      <source>Передать рекв. чека</source>
      <translation>Send receipt attribute</translation>
    </message>
    <message>
      <source>Передать рекв. предмета расчета</source>
      <translation>Send item attribute</translation>
    </message>
    <message>
      <source>Сведения об оплате безналичными</source>
      <translation>Cashless payment data</translation>
    </message>
    <message>
      <source>Передать сведения безнал. оплаты</source>
      <translation>Send cashless payment data</translation>
    </message>
    <message>
      <source>Сумма оплаты безнал.:</source>
      <translation>Cashless payment sum:</translation>
    </message>
    <message>
      <source>Признак способа оплаты безнал.:</source>
      <translation>Cashless payment method sign:</translation>
    </message>
    <message>
      <source>Идентификаторы безнал. оплаты:</source>
      <translation>Cashless payment identifiers:</translation>
    </message>
    <message>
      <source>Доп. сведения о безнал. оплате:</source>
      <translation>Extra cashless payment data:</translation>
    </message>
    <message>
      <source>Ид. операции</source>
      <translation>Operation ID</translation>
    </message>
    <message>
      <source>Сумма оплаты безнал.</source>
      <translation>Cashless payment sum</translation>
    </message>
    <message>
      <source>Признак способа оплаты безнал.</source>
      <translation>Cashless payment method sign</translation>
    </message>
    <message>
      <source>21. Паспорт гражданина Российской Федерации</source>
      <translation>21. Passport of a citizen of the Russian Federation</translation>
    </message>
    <message>
      <source>22. Паспорт гражданина Российской Федерации, дипломатический паспорт, служебный паспорт, удостоверяющие личность гражданина Российской Федерации за пределами Российской Федерации</source>
      <translation>22. Passport, diplomatic passport or service passport identifying a citizen of the Russian Federation outside the Russian Federation</translation>
    </message>
    <message>
      <source>26. Временное удостоверение личности гражданина Российской Федерации, выдаваемое на период оформления паспорта гражданина Российской Федерации</source>
      <translation>26. Temporary identity card of a citizen of the Russian Federation, issued while the passport is being made</translation>
    </message>
    <message>
      <source>27. Свидетельство о рождении гражданина Российской Федерации (для граждан Российской Федерации в возрасте до 14 лет)</source>
      <translation>27. Birth certificate of a citizen of the Russian Federation (for citizens under 14)</translation>
    </message>
    <message>
      <source>28. Иные документы, признаваемые документами, удостоверяющими личность гражданина Российской Федерации в соответствии с законодательством Российской Федерации</source>
      <translation>28. Other documents recognised as identifying a citizen of the Russian Federation under the law of the Russian Federation</translation>
    </message>
    <message>
      <source>31. Паспорт иностранного гражданина</source>
      <translation>31. Passport of a foreign citizen</translation>
    </message>
    <message>
      <source>32. Иные документы, признаваемые документами, удостоверяющими личность иностранного гражданина в соответствии с законодательством Российской Федерации и международным договором Российской Федерации</source>
      <translation>32. Other documents recognised as identifying a foreign citizen under the law and the international treaties of the Russian Federation</translation>
    </message>
    <message>
      <source>33. Документ, выданный иностранным государством и признаваемый в соответствии с международным договором Российской Федерации в качестве документа, удостоверяющего личность лица без гражданства.</source>
      <translation>33. A document issued by a foreign state and recognised under an international treaty of the Russian Federation as identifying a stateless person.</translation>
    </message>
    <message>
      <source>34. Вид на жительство (для лиц без гражданства)</source>
      <translation>34. Residence permit (for stateless persons)</translation>
    </message>
    <message>
      <source>35. Разрешение на временное проживание (для лиц без гражданства)</source>
      <translation>35. Temporary residence permit (for stateless persons)</translation>
    </message>
    <message>
      <source>36. Свидетельство о рассмотрении ходатайства о признании лица без гражданства беженцем на территории Российской Федерации по существу</source>
      <translation>36. Certificate of consideration on the merits of an application for refugee status of a stateless person in the Russian Federation</translation>
    </message>
    <message>
      <source>37. Удостоверение беженца</source>
      <translation>37. Refugee certificate</translation>
    </message>
    <message>
      <source>38. Иные документы, признаваемые документами, удостоверяющими личность лиц без гражданства в соответствии с законодательством Российской Федерации и международным договором Российской Федерации</source>
      <translation>38. Other documents recognised as identifying stateless persons under the law and the international treaties of the Russian Federation</translation>
    </message>
    <message>
      <source>40. Документ, удостоверяющий личность лица, не имеющего действительного документа, удостоверяющего личность, на период рассмотрения заявления о признании гражданином Российской Федерации или о приеме в гражданство Российской Федерации</source>
      <translation>40. Identity document of a person without a valid identity document, for the period of consideration of an application for citizenship of the Russian Federation</translation>
    </message>
    <message>
      <source>Покупатель:</source>
      <translation>Customer:</translation>
    </message>
    <message>
      <source>ИНН покупателя:</source>
      <translation>Customer INN:</translation>
    </message>
    <message>
      <source>Д.р.. покупателя:</source>
      <translation>Customer birth date:</translation>
    </message>
    <message>
      <source>Гражданство:</source>
      <translation>Citizenship:</translation>
    </message>
    <message>
      <source>Вид док-та, удост. личность:</source>
      <translation>Identity document type:</translation>
    </message>
    <message>
      <source>Данные док-та, удост. личность:</source>
      <translation>Identity document data:</translation>
    </message>
    <message>
      <source>Адрес покупателя:</source>
      <translation>Customer address:</translation>
    </message>
    <message>
      <source>Ид. ФОИВ:</source>
      <translation>Federal authority ID:</translation>
    </message>
    <message>
      <source>Дата док-та основан.:</source>
      <translation>Basis document date:</translation>
    </message>
    <message>
      <source>№ док-та основания:</source>
      <translation>Basis document No.:</translation>
    </message>
    <message>
      <source>Значение отрасл. рекв:</source>
      <translation>Industry attribute value:</translation>
    </message>
    <message>
      <source>Операции ФН</source>
      <translation>FN operations</translation>
    </message>
    <message>
      <source>Товар</source>
      <translation>Goods</translation>
    </message>
    <message>
      <source>Приход</source>
      <translation>Sale</translation>
    </message>
    <message>
      <source>Возврат прихода</source>
      <translation>Sale return</translation>
    </message>
    <message>
      <source>Расход</source>
      <translation>Purchase</translation>
    </message>
    <message>
      <source>Возврат расхода</source>
      <translation>Purchase return</translation>
    </message>
    <message>
      <source>отдел</source>
      <translation>department</translation>
    </message>
    <message>
      <source>Строка для печати</source>
      <translation>Line to print</translation>
    </message>
    <message>
      <source>Передавать НДС: 5%, 7%, 5/105, 7/107  </source>
      <translation>Send VAT: 5%, 7%, 5/105, 7/107  </translation>
    </message>
    <message>
      <source>Позиция</source>
      <translation>Item</translation>
    </message>
    <message>
      <source>Наименов.:</source>
      <translation>Name:</translation>
    </message>
    <message>
      <source>Цена:</source>
      <translation>Price:</translation>
    </message>
    <message>
      <source>Кол-во:</source>
      <translation>Quantity:</translation>
    </message>
    <message>
      <source>Дробное кол-во (ФФД 1.2):</source>
      <translation>Fractional quantity (FFD 1.2):</translation>
    </message>
    <message>
      <source>Числитель:</source>
      <translation>Numerator:</translation>
    </message>
    <message>
      <source>Знаменатель:</source>
      <translation>Denominator:</translation>
    </message>
    <message>
      <source>Сумма:</source>
      <translation>Sum:</translation>
    </message>
    <message>
      <source>Налог:</source>
      <translation>Tax:</translation>
    </message>
    <message>
      <source>Тип:</source>
      <translation>Type:</translation>
    </message>
    <message>
      <source>Отдел:</source>
      <translation>Department:</translation>
    </message>
    <message>
      <source>Призн. способа расч.:</source>
      <translation>Payment method sign:</translation>
    </message>
    <message>
      <source>Призн. предм. расч.:</source>
      <translation>Payment object sign:</translation>
    </message>
    <message>
      <source>Присв. статус товара:</source>
      <translation>Assigned goods status:</translation>
    </message>
    <message>
      <source>Мера кол-ва (ФФД 1.2):</source>
      <translation>Quantity measure (FFD 1.2):</translation>
    </message>
    <message>
      <source>Закрытие чека</source>
      <translation>Closing the receipt</translation>
    </message>
    <message>
      <source>Текст:</source>
      <translation>Text:</translation>
    </message>
    <message>
      <source>Наличн.:</source>
      <translation>Cash:</translation>
    </message>
    <message>
      <source>Безнал.:</source>
      <translation>Cashless:</translation>
    </message>
    <message>
      <source>Аванс:</source>
      <translation>Advance:</translation>
    </message>
    <message>
      <source>Кредит:</source>
      <translation>Credit:</translation>
    </message>
    <message>
      <source>ВП:</source>
      <translation>Counter-provision:</translation>
    </message>
    <message>
      <source>СНО:</source>
      <translation>Tax system:</translation>
    </message>
    <message>
      <source>Округление до рубля, коп.:</source>
      <translation>Rounding to the rouble, kopecks:</translation>
    </message>
    <message>
      <source>Подытог чека: </source>
      <translation>Receipt subtotal: </translation>
    </message>
    <message>
      <source>Расширен. типы оплат...</source>
      <translation>Extended payment types...</translation>
    </message>
    <message>
      <source>*Данные агента указываются на закладке "Агент"</source>
      <translation>*Agent data are entered on the "Agent" tab</translation>
    </message>
    <message>
      <source>Количество</source>
      <translation>Quantity</translation>
    </message>
    <message>
      <source>Сдача: </source>
      <translation>Change: </translation>
    </message>
    <message>
      <source>№ ФД : </source>
      <translation>FD No.: </translation>
    </message>
    <message>
      <source>ФП   : </source>
      <translation>FS   : </translation>
    </message>
    <message>
      <source>Сумма %1: </source>
      <translation>Sum %1: </translation>
    </message>
    <message>
      <source>Сумма 1</source>
      <translation>Sum 1</translation>
    </message>
    <message>
      <source>1. Предоплата 100%</source>
      <translation>1. Prepayment 100%</translation>
    </message>
    <message>
      <source>2. Частичная предоплата</source>
      <translation>2. Partial prepayment</translation>
    </message>
    <message>
      <source>3. Аванс</source>
      <translation>3. Advance</translation>
    </message>
    <message>
      <source>4. Полный расчет</source>
      <translation>4. Full payment</translation>
    </message>
    <message>
      <source>5. Частичный расчет и кредит</source>
      <translation>5. Partial payment and credit</translation>
    </message>
    <message>
      <source>6. Передача в кредит</source>
      <translation>6. Transfer on credit</translation>
    </message>
    <message>
      <source>7. Оплата кредита</source>
      <translation>7. Credit payment</translation>
    </message>
    <message>
      <source>1. Товар</source>
      <translation>1. Goods</translation>
    </message>
    <message>
      <source>2. Подакцизный товар</source>
      <translation>2. Excisable goods</translation>
    </message>
    <message>
      <source>3. Работа</source>
      <translation>3. Work</translation>
    </message>
    <message>
      <source>4. Услуга</source>
      <translation>4. Service</translation>
    </message>
    <message>
      <source>5. Ставка азартной игры</source>
      <translation>5. Gambling bet</translation>
    </message>
    <message>
      <source>6. Выигрыш азартной игры</source>
      <translation>6. Gambling win</translation>
    </message>
    <message>
      <source>7. Лотерейный билет</source>
      <translation>7. Lottery ticket</translation>
    </message>
    <message>
      <source>8. Выигрыш лотереи</source>
      <translation>8. Lottery win</translation>
    </message>
    <message>
      <source>9. Предоставление РИД</source>
      <translation>9. Intellectual property</translation>
    </message>
    <message>
      <source>10. Платеж</source>
      <translation>10. Payment</translation>
    </message>
    <message>
      <source>11. Агентское вознаграждение</source>
      <translation>11. Agent fee</translation>
    </message>
    <message>
      <source>12. Выплата</source>
      <translation>12. Payout</translation>
    </message>
    <message>
      <source>13. Иной предмет расчета</source>
      <translation>13. Other payment object</translation>
    </message>
    <message>
      <source>14. Имущественное право</source>
      <translation>14. Property right</translation>
    </message>
    <message>
      <source>15. Внереализационный доход</source>
      <translation>15. Non-operating income</translation>
    </message>
    <message>
      <source>16. Страховые взносы</source>
      <translation>16. Insurance contributions</translation>
    </message>
    <message>
      <source>17. Торговый сбор</source>
      <translation>17. Trade fee</translation>
    </message>
    <message>
      <source>18. Туристический налог</source>
      <translation>18. Tourist tax</translation>
    </message>
    <message>
      <source>19. Залог</source>
      <translation>19. Pledge</translation>
    </message>
    <message>
      <source>20. Расход</source>
      <translation>20. Expense</translation>
    </message>
    <message>
      <source>21. Взносы на ОПС ИП</source>
      <translation>21. Pension contributions (sole trader)</translation>
    </message>
    <message>
      <source>22. Взносы на ОПС</source>
      <translation>22. Pension contributions</translation>
    </message>
    <message>
      <source>23. Взносы на ОМС ИП</source>
      <translation>23. Medical insurance contributions (sole trader)</translation>
    </message>
    <message>
      <source>24. Взносы на ОМС</source>
      <translation>24. Medical insurance contributions</translation>
    </message>
    <message>
      <source>25. Взносы на ОСС</source>
      <translation>25. Social insurance contributions</translation>
    </message>
    <message>
      <source>26. Платеж казино</source>
      <translation>26. Casino payment</translation>
    </message>
    <message>
      <source>27. Выдача ДС</source>
      <translation>27. Cash withdrawal</translation>
    </message>
    <message>
      <source>30. АТНМ</source>
      <translation>30. Excisable unmarked goods</translation>
    </message>
    <message>
      <source>31. АТМ</source>
      <translation>31. Excisable marked goods</translation>
    </message>
    <message>
      <source>32. ТНМ</source>
      <translation>32. Unmarked goods</translation>
    </message>
    <message>
      <source>33. ТМ</source>
      <translation>33. Marked goods</translation>
    </message>
    <message>
      <source>0. Автоматический выбор</source>
      <translation>0. Automatic choice</translation>
    </message>
    <message>
      <source>1. Штучный товар реализован</source>
      <translation>1. Piece goods sold</translation>
    </message>
    <message>
      <source>2. Мерный товар в стадии реализации</source>
      <translation>2. Measured goods being sold</translation>
    </message>
    <message>
      <source>3. Штучный товар возвращен</source>
      <translation>3. Piece goods returned</translation>
    </message>
    <message>
      <source>4. Часть товара возвращена</source>
      <translation>4. Part of the goods returned</translation>
    </message>
    <message>
      <source>5. Штучный товар, в стадии реализации</source>
      <translation>5. Piece goods being sold</translation>
    </message>
    <message>
      <source>6. Мерный товар, реализован</source>
      <translation>6. Measured goods sold</translation>
    </message>
    <message>
      <source>255. Статус товара не изменился</source>
      <translation>255. Goods status unchanged</translation>
    </message>
    <message>
      <source>0. шт. или ед.</source>
      <translation>0. pcs or units</translation>
    </message>
    <message>
      <source>10. Грамм</source>
      <translation>10. Gram</translation>
    </message>
    <message>
      <source>11. Килограмм</source>
      <translation>11. Kilogram</translation>
    </message>
    <message>
      <source>12. Тонна</source>
      <translation>12. Tonne</translation>
    </message>
    <message>
      <source>20. Сантиметр</source>
      <translation>20. Centimetre</translation>
    </message>
    <message>
      <source>21. Дециметр</source>
      <translation>21. Decimetre</translation>
    </message>
    <message>
      <source>22. Метр</source>
      <translation>22. Metre</translation>
    </message>
    <message>
      <source>30. Квадратный сантиметр</source>
      <translation>30. Square centimetre</translation>
    </message>
    <message>
      <source>31. Квадратный дециметр</source>
      <translation>31. Square decimetre</translation>
    </message>
    <message>
      <source>32. Квадратный метр</source>
      <translation>32. Square metre</translation>
    </message>
    <message>
      <source>40. Миллилитр</source>
      <translation>40. Millilitre</translation>
    </message>
    <message>
      <source>41. Литр</source>
      <translation>41. Litre</translation>
    </message>
    <message>
      <source>42. Кубический метр</source>
      <translation>42. Cubic metre</translation>
    </message>
    <message>
      <source>50. Киловатт час</source>
      <translation>50. Kilowatt hour</translation>
    </message>
    <message>
      <source>51. Гигакалория</source>
      <translation>51. Gigacalorie</translation>
    </message>
    <message>
      <source>70. Сутки</source>
      <translation>70. Day</translation>
    </message>
    <message>
      <source>71. Час</source>
      <translation>71. Hour</translation>
    </message>
    <message>
      <source>72. Минута</source>
      <translation>72. Minute</translation>
    </message>
    <message>
      <source>73. Секунда</source>
      <translation>73. Second</translation>
    </message>
    <message>
      <source>80. Килобайт</source>
      <translation>80. Kilobyte</translation>
    </message>
    <message>
      <source>81. Мегабайт</source>
      <translation>81. Megabyte</translation>
    </message>
    <message>
      <source>82. Гигабайт</source>
      <translation>82. Gigabyte</translation>
    </message>
    <message>
      <source>83. Терабайт</source>
      <translation>83. Terabyte</translation>
    </message>
    <message>
      <source>255. Иное</source>
      <translation>255. Other</translation>
    </message>
    <message>
      <source>1. НДС 22%</source>
      <translation>1. VAT 22%</translation>
    </message>
    <message>
      <source>2. НДС 10%</source>
      <translation>2. VAT 10%</translation>
    </message>
    <message>
      <source>3. НДС 0%</source>
      <translation>3. VAT 0%</translation>
    </message>
    <message>
      <source>4. БЕЗ НДС</source>
      <translation>4. NO VAT</translation>
    </message>
    <message>
      <source>5. НДС 22/122</source>
      <translation>5. VAT 22/122</translation>
    </message>
    <message>
      <source>6. НДС 10/110</source>
      <translation>6. VAT 10/110</translation>
    </message>
    <message>
      <source>7. НДС 5%</source>
      <translation>7. VAT 5%</translation>
    </message>
    <message>
      <source>8. НДС 7%</source>
      <translation>8. VAT 7%</translation>
    </message>
    <message>
      <source>9. НДС 5/105</source>
      <translation>9. VAT 5/105</translation>
    </message>
    <message>
      <source>10.НДС 7/107</source>
      <translation>10.VAT 7/107</translation>
    </message>
    <message>
      <source>НДС 22%, сумма:</source>
      <translation>VAT 22%, sum:</translation>
    </message>
    <message>
      <source>НДС 10%, сумма:</source>
      <translation>VAT 10%, sum:</translation>
    </message>
    <message>
      <source>НДС 0%, сумма:</source>
      <translation>VAT 0%, sum:</translation>
    </message>
    <message>
      <source>БЕЗ НДС, сумма:</source>
      <translation>NO VAT, sum:</translation>
    </message>
    <message>
      <source>НДС 22/122, сумма:</source>
      <translation>VAT 22/122, sum:</translation>
    </message>
    <message>
      <source>НДС 10/110, сумма:</source>
      <translation>VAT 10/110, sum:</translation>
    </message>
    <message>
      <source>НДС 5%, сумма:</source>
      <translation>VAT 5%, sum:</translation>
    </message>
    <message>
      <source>НДС 7%, сумма:</source>
      <translation>VAT 7%, sum:</translation>
    </message>
    <message>
      <source>НДС 5/105, сумма:</source>
      <translation>VAT 5/105, sum:</translation>
    </message>
    <message>
      <source>НДС 7/107, сумма:</source>
      <translation>VAT 7/107, sum:</translation>
    </message>
    <message>
      <source>Открыть чек</source>
      <translation>Open receipt</translation>
    </message>
    <message>
      <source>Открыть чек с НДС 20</source>
      <translation>Open receipt with VAT 20</translation>
    </message>
    <message>
      <source>Открыть чек коррекции</source>
      <translation>Open correction receipt</translation>
    </message>
    <message>
      <source>Открыть чек коррекции с НДС 20</source>
      <translation>Open correction receipt with VAT 20</translation>
    </message>
    <message>
      <source>Добавить позицию v2</source>
      <translation>Add item v2</translation>
    </message>
    <message>
      <source>Добавить позицию v2 + Агент*</source>
      <translation>Add item v2 + Agent*</translation>
    </message>
    <message>
      <source>Закрытие чека расширенное v2</source>
      <translation>Extended receipt closing v2</translation>
    </message>
    <message>
      <source>Подытог чека</source>
      <translation>Receipt subtotal</translation>
    </message>
    <message>
      <source>Запрос необнуляемых сумм</source>
      <translation>Non-clearable sums</translation>
    </message>
    <message>
      <source>Внесение</source>
      <translation>Cash in</translation>
    </message>
    <message>
      <source>Выплата</source>
      <translation>Cash out</translation>
    </message>
    <message>
      <source>Продолжить печать</source>
      <translation>Continue printing</translation>
    </message>
    <message>
      <source>Печать копии последнего документа</source>
      <translation>Print a copy of the last document</translation>
    </message>
    <message>
      <source>Адм. отмена чека</source>
      <translation>Admin receipt cancel</translation>
    </message>
    <message>
      <source>Чек коррекции (ФФД 1.05)</source>
      <translation>Correction receipt (FFD 1.05)</translation>
    </message>
    <message>
      <source>1. Коррекция прихода</source>
      <translation>1. Sale correction</translation>
    </message>
    <message>
      <source>3. Коррекция расхода</source>
      <translation>3. Purchase correction</translation>
    </message>
    <message>
      <source>Общая</source>
      <translation>General</translation>
    </message>
    <message>
      <source>УСН доход - расход</source>
      <translation>Simplified, income minus expense</translation>
    </message>
    <message>
      <source>ЕСН</source>
      <translation>Unified social tax</translation>
    </message>
    <message>
      <source>Передавать суммы НДС: 5%, 7%, 5/105, 7/107  </source>
      <translation>Send VAT sums: 5%, 7%, 5/105, 7/107  </translation>
    </message>
    <message>
      <source>Признак расчета:</source>
      <translation>Calculation sign:</translation>
    </message>
    <message>
      <source>Сист. налогообл.:</source>
      <translation>Tax system:</translation>
    </message>
    <message>
      <source>Номер док-та основания:</source>
      <translation>Basis document number:</translation>
    </message>
    <message>
      <source>Начать форм. чека коррекции (ФФД 1.05)</source>
      <translation>Begin correction receipt (FFD 1.05)</translation>
    </message>
    <message>
      <source>Сформировать чек коррекции v2 (ФФД 1.05)</source>
      <translation>Build correction receipt v2 (FFD 1.05)</translation>
    </message>
    <message>
      <source>Сформировать чек коррекции с основанием (ФФД 1.05)</source>
      <translation>Build correction receipt with basis (FFD 1.05)</translation>
    </message>
    <message>
      <source>Сформировать чек коррекции v1 (устаревш.)</source>
      <translation>Build correction receipt v1 (obsolete)</translation>
    </message>
    <message>
      <source>Сумма расчета:</source>
      <translation>Settlement sum:</translation>
    </message>
    <message>
      <source>Сумма по чеку нал:</source>
      <translation>Receipt sum, cash:</translation>
    </message>
    <message>
      <source>Сумма по чеку безналичн.:</source>
      <translation>Receipt sum, cashless:</translation>
    </message>
    <message>
      <source>Сумма по чеку предопл:</source>
      <translation>Receipt sum, prepayment:</translation>
    </message>
    <message>
      <source>Сумма по чеку постопл.:</source>
      <translation>Receipt sum, postpayment:</translation>
    </message>
    <message>
      <source>Сумма по чеку встречн. предост.:</source>
      <translation>Receipt sum, counter-provision:</translation>
    </message>
    <message>
      <source>Сумма НДС 22%:</source>
      <translation>VAT 22% sum:</translation>
    </message>
    <message>
      <source>Сумма НДС 10%:</source>
      <translation>VAT 10% sum:</translation>
    </message>
    <message>
      <source>Сумма расч. по ставке 0%:</source>
      <translation>Sum at rate 0%:</translation>
    </message>
    <message>
      <source>Сумма расч. по чеку без НДС:</source>
      <translation>Sum without VAT:</translation>
    </message>
    <message>
      <source>Сумма расч. по расч. ст.22/122:</source>
      <translation>Sum at rate 22/122:</translation>
    </message>
    <message>
      <source>Сумма расч. по расч. ст.10/110:</source>
      <translation>Sum at rate 10/110:</translation>
    </message>
    <message>
      <source>Сумма НДС 5%</source>
      <translation>VAT 5% sum</translation>
    </message>
    <message>
      <source>Сумма НДС 7%</source>
      <translation>VAT 7% sum</translation>
    </message>
    <message>
      <source>Сумма  рас. рпл расч. ст. 5/105</source>
      <translation>Sum at rate 5/105</translation>
    </message>
    <message>
      <source>Сумма  рас. рпл расч. ст. 7/107</source>
      <translation>Sum at rate 7/107</translation>
    </message>
    <message>
      <source>Теги ОФД</source>
      <translation>OFD tags</translation>
    </message>
    <message>
      <source>Тип тега:</source>
      <translation>Tag type:</translation>
    </message>
    <message>
      <source>Значение тега целое:</source>
      <translation>Tag value, integer:</translation>
    </message>
    <message>
      <source>Значение тега строка:</source>
      <translation>Tag value, string:</translation>
    </message>
    <message>
      <source>Значение тега FVLN:</source>
      <translation>Tag value, FVLN:</translation>
    </message>
    <message>
      <source>Значение тега BIN:</source>
      <translation>Tag value, BIN:</translation>
    </message>
    <message>
      <source>Длина значения тега, байт:</source>
      <translation>Tag value length, bytes:</translation>
    </message>
    <message>
      <source>Значение тега дата и время:</source>
      <translation>Tag value, date and time:</translation>
    </message>
    <message>
      <source>Описание:</source>
      <translation>Description:</translation>
    </message>
    <message>
      <source>Отправить тег</source>
      <translation>Send tag</translation>
    </message>
    <message>
      <source>Отпр. тег привязанный к операции</source>
      <translation>Send tag bound to the operation</translation>
    </message>
    <message>
      <source>Получить описание тега</source>
      <translation>Get tag description</translation>
    </message>
    <message>
      <source>Текущие дата и время</source>
      <translation>Current date and time</translation>
    </message>
    <message>
      <source>Не выбран тип тега. Выберите тип тега в списке.</source>
      <translation>No tag type is chosen. Choose the tag type in the list.</translation>
    </message>
    <message>
      <source>0. Тип Byte</source>
      <translation>0. Type Byte</translation>
    </message>
    <message>
      <source>1. Тип Uint16</source>
      <translation>1. Type Uint16</translation>
    </message>
    <message>
      <source>2. Тип UInt32</source>
      <translation>2. Type UInt32</translation>
    </message>
    <message>
      <source>3. Тип VLN</source>
      <translation>3. Type VLN</translation>
    </message>
    <message>
      <source>11. Тип FVLN</source>
      <translation>11. Type FVLN</translation>
    </message>
    <message>
      <source>5. Тип "битовое поле"</source>
      <translation>5. Type "bit field"</translation>
    </message>
    <message>
      <source>6. Тип UnixTime"</source>
      <translation>6. Type UnixTime"</translation>
    </message>
    <message>
      <source>7. Тип "строка"</source>
      <translation>7. Type "string""</translation>
    </message>
    <message>
      <source>8. Тип STLV</source>
      <translation>8. Type STLV</translation>
    </message>
    <message>
      <source>9. Тип ByteArray</source>
      <translation>9. Type ByteArray</translation>
    </message>
    <message>
      <source>Обязательно. Можно отключить, если печатается в шапке в таблице 4</source>
      <translation>Required. May be switched off when printed in the header of table 4</translation>
    </message>
    <message>
      <source>Обязателен только при продажам юр лицам и ИП. Не обязателен при продаже физ лицам</source>
      <translation>Required only for sales to companies and sole traders. Not required for sales to individuals</translation>
    </message>
    <message>
      <source>Не обязателен на ФФД 1.05. Обязателен на ФФД 1.2.</source>
      <translation>Not required with FFD 1.05. Required with FFD 1.2.</translation>
    </message>
    <message>
      <source>Не обязателен</source>
      <translation>Not required</translation>
    </message>
    <message>
      <source>Печать реквизитов</source>
      <translation>Attribute printing</translation>
    </message>
    <message>
      <source>Прочитать</source>
      <translation>Read</translation>
    </message>
    <message>
      <source>Записать</source>
      <translation>Write</translation>
    </message>
    <message>
      <source>Значение Т17 П12:</source>
      <translation>Value of T17 F12:</translation>
    </message>
    <message>
      <source>(1048) Наименование пользователя</source>
      <translation>(1048) User name</translation>
    </message>
    <message>
      <source>(1009) Адрес расчетов</source>
      <translation>(1009) Settlement address</translation>
    </message>
    <message>
      <source>(1178) Место расчетов</source>
      <translation>(1178) Settlement place</translation>
    </message>
    <message>
      <source>(1117) Эл. почта отправителя</source>
      <translation>(1117) Sender e-mail</translation>
    </message>
    <message>
      <source>(1008) Тел. или адр. покупателя</source>
      <translation>(1008) Customer phone or address</translation>
    </message>
    <message>
      <source>(1212) Признак предмета расчета</source>
      <translation>(1212) Payment object sign</translation>
    </message>
    <message>
      <source>(1060) Не печатать сайт ФНС</source>
      <translation>(1060) Do not print the tax service web site</translation>
    </message>
    <message>
      <source> (1102, 1103, 1104, 1105, 1106, 1107) Не печатать налог на весь чек целиком</source>
      <translation> (1102, 1103, 1104, 1105, 1106, 1107) Do not print the tax of the whole receipt</translation>
    </message>
    <message>
      <source> (1199, 1200) Не печатать ставку и сумму НДС за предмет расчета</source>
      <translation> (1199, 1200) Do not print the VAT rate and sum of the item</translation>
    </message>
    <message>
      <source>(1227) Не печатать наименование покупателя</source>
      <translation>(1227) Do not print the customer name</translation>
    </message>
    <message>
      <source> (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Не печатать признак и данные агента по предмету расчета</source>
      <translation> (1222, 1223, 1005, 1016, 1026, 1044, 1073, 1074, 1075) Do not print the agent sign and data of the item</translation>
    </message>
    <message>
      <source> (1224, 1171, 1225, 1226) Не печатать данные и ИНН поставщика</source>
      <translation> (1224, 1171, 1225, 1226) Do not print the supplier data and INN</translation>
    </message>
    <message>
      <source>(1229) Не печатать акциз</source>
      <translation>(1229) Do not print the excise</translation>
    </message>
    <message>
      <source>(1230) Не печатать код страны происхождения</source>
      <translation>(1230) Do not print the country of origin code</translation>
    </message>
    <message>
      <source>(1038, 1042) Печатать номер смены и номер чека в смене</source>
      <translation>(1038, 1042) Print the shift number and the receipt number in the shift</translation>
    </message>
    <message>
      <source> (2106) Не печатать результат проверки КТ</source>
      <translation> (2106) Do not print the marking code check result</translation>
    </message>
    <message>
      <source>(1055) Печатать СНО на 6, 7 и 9 форматах чека</source>
      <translation>(1055) Print the tax system on receipt formats 6, 7 and 9</translation>
    </message>
    <message>
      <source>(1208) (ФФД 1.2) Не печатать меру количества предмета расчета</source>
      <translation>(1208) (FFD 1.2) Do not print the quantity measure of the item</translation>
    </message>
    <message>
      <source>(1228) (ФФД 1.2) Печатать ИНН покупателя</source>
      <translation>(1228) (FFD 1.2) Print the customer INN</translation>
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
    <message>
      <source>Нераспознанный код (0)</source>
      <translation>Unrecognised code (0)</translation>
    </message>
    <message>
      <source>Массив информации шк товара. Длина до 30 байт</source>
      <translation>Product barcode data. Up to 30 bytes</translation>
    </message>
    <message>
      <source>Код EAN-8, UPC-E (17672)</source>
      <translation>EAN-8, UPC-E code (17672)</translation>
    </message>
    <message>
      <source>Код товара в кодировке EAN-8 в формате ASCII. 8 цифр</source>
      <translation>EAN-8 product code in ASCII. 8 digits</translation>
    </message>
    <message>
      <source>Код EAN-13, UPC-A (17677)</source>
      <translation>EAN-13, UPC-A code (17677)</translation>
    </message>
    <message>
      <source>Код товара в кодировке EAN-13 в формате ASCII. 13 цифр</source>
      <translation>EAN-13 product code in ASCII. 13 digits</translation>
    </message>
    <message>
      <source>Код ITF-14 (18702)</source>
      <translation>ITF-14 code (18702)</translation>
    </message>
    <message>
      <source>Код товара в кодировке ITF-14 в формате ASCII. 14 цифр</source>
      <translation>ITF-14 product code in ASCII. 14 digits</translation>
    </message>
    <message>
      <source>Код GS1 Data Matrix (17485)</source>
      <translation>GS1 Data Matrix code (17485)</translation>
    </message>
    <message>
      <source>Серийный номер (и GTIN)</source>
      <translation>Serial number (and GTIN)</translation>
    </message>
    <message>
      <source>Код мехового изделия (21062)</source>
      <translation>Fur product code (21062)</translation>
    </message>
    <message>
      <source>Код мехового изделия. 20 символов (СС-ЦЦЦЦЦЦ-СССССССССС)</source>
      <translation>Fur product code. 20 characters (LL-DDDDDD-LLLLLLLLLL)</translation>
    </message>
    <message>
      <source>Код EGAIS 2.0 PDF14 (50452)</source>
      <translation>EGAIS 2.0 PDF14 code (50452)</translation>
    </message>
    <message>
      <source>Код EGAIS 2.0 в кодировке ASCII. 23 символа (с 9 по 31 из 68)</source>
      <translation>EGAIS 2.0 code in ASCII. 23 characters (9th to 31st of 68)</translation>
    </message>
    <message>
      <source>Код EGAIS 3.0 Data Matrix (50462)</source>
      <translation>EGAIS 3.0 Data Matrix code (50462)</translation>
    </message>
    <message>
      <source>Код EGAIS 3.0 в кодировке ASCII. Первые 14 символов из 150</source>
      <translation>EGAIS 3.0 code in ASCII. The first 14 characters of 150</translation>
    </message>
    <message>
      <source>КТ</source>
      <translation>Product code</translation>
    </message>
    <message>
      <source>Интерпретировать как ASCII</source>
      <translation>Interpret as ASCII</translation>
    </message>
    <message>
      <source>Интерпретировать как HEX</source>
      <translation>Interpret as HEX</translation>
    </message>
    <message>
      <source>Тип маркировки:</source>
      <translation>Marking type:</translation>
    </message>
    <message>
      <source>GTIN:</source>
      <translation>GTIN:</translation>
    </message>
    <message>
      <source>Код товара</source>
      <translation>Product code</translation>
    </message>
    <message>
      <source>Передать КТ</source>
      <translation>Send product code</translation>
    </message>
    <message>
      <source>КТ 2</source>
      <translation>Product code 2</translation>
    </message>
    <message>
      <source>1. Штучный товар, реализован</source>
      <translation>1. Piece goods, sold</translation>
    </message>
    <message>
      <source>2. Мерный товар, в стадии реализации</source>
      <translation>2. Measured goods, being sold</translation>
    </message>
    <message>
      <source>3. Штучный товар, возвращен</source>
      <translation>3. Piece goods, returned</translation>
    </message>
    <message>
      <source>4. Часть товара, возвращена</source>
      <translation>4. Part of the goods, returned</translation>
    </message>
    <message>
      <source>Признак ОСУ</source>
      <translation>OSU sign</translation>
    </message>
    <message>
      <source>Выделять КТ из КМ</source>
      <translation>Cut the product code out of the marking code</translation>
    </message>
    <message>
      <source>Данные штрихкода. Символ 0x1D следует записать как &lt;0x1D&gt;. При вставке в поле ввода заменяется автоматически</source>
      <translation>Barcode data. Write the character 0x1D as &lt;0x1D&gt;. Pasted text is converted automatically</translation>
    </message>
    <message>
      <source>Планируемый статус:</source>
      <translation>Planned status:</translation>
    </message>
    <message>
      <source>Мера количества:</source>
      <translation>Measure of quantity:</translation>
    </message>
    <message>
      <source>Количество:</source>
      <translation>Quantity:</translation>
    </message>
    <message>
      <source>Передать и распознать КТ</source>
      <translation>Send and recognise code</translation>
    </message>
    <message>
      <source>Распознанный тип КТ: </source>
      <translation>Recognised code type: </translation>
    </message>
    <message>
      <source>Причина ошибки               : </source>
      <translation>Error reason                 : </translation>
    </message>
    <message>
      <source>Проверить код маркировки</source>
      <translation>Check marking code</translation>
    </message>
    <message>
      <source>Не выбран планируемый статус товара</source>
      <translation>No planned status of the goods is chosen</translation>
    </message>
    <message>
      <source>Причина ошибки             : </source>
      <translation>Error reason               : </translation>
    </message>
    <message>
      <source>Сохраненный результат проверки КМ: </source>
      <translation>Saved marking code check result: </translation>
    </message>
    <message>
      <source>Принять КМ</source>
      <translation>Accept marking code</translation>
    </message>
    <message>
      <source>Отвергнуть КМ</source>
      <translation>Decline marking code</translation>
    </message>
    <message>
      <source>Очистить рез-ты проверок КМ</source>
      <translation>Clear check results</translation>
    </message>
    <message>
      <source>Запрос статуса по работе с КМ</source>
      <translation>Marking work status</translation>
    </message>
    <message>
      <source>Состояние проверки КМ               : </source>
      <translation>Marking code check state           : </translation>
    </message>
    <message>
      <source>Сост. по форм. уведомления          : </source>
      <translation>Notification forming state          : </translation>
    </message>
    <message>
      <source>Флаги разрешения команд работы с КМ : </source>
      <translation>Marking command permission flags    : </translation>
    </message>
    <message>
      <source>Кол-во сохр. результатов проверки КМ: </source>
      <translation>Saved check results                 : </translation>
    </message>
    <message>
      <source>Кол-во КМ, вкл. в уведомление о реализации: </source>
      <translation>Marking codes in the sale notification: </translation>
    </message>
    <message>
      <source>Заполнение области хранения уведомлений   : </source>
      <translation>Notification storage filled              : </translation>
    </message>
    <message>
      <source>Количество уведомлений в очереди: </source>
      <translation>Notifications in the queue: </translation>
    </message>
    <message>
      <source>Получить сост. передачи увед.</source>
      <translation>Notification exchange status</translation>
    </message>
    <message>
      <source>Состояние передачи уведомлений   : </source>
      <translation>Notification exchange state      : </translation>
    </message>
    <message>
      <source>Количество уведомлений в очереди : </source>
      <translation>Notifications in the queue       : </translation>
    </message>
    <message>
      <source>Номер текущего уведомления       : </source>
      <translation>Current notification number      : </translation>
    </message>
    <message>
      <source>Дата и время текущего уведомления: </source>
      <translation>Current notification date/time   : </translation>
    </message>
    <message>
      <source>Дата и время текущего уведомления: на все уведомления получена квитанция</source>
      <translation>Current notification date/time   : all notifications are acknowledged</translation>
    </message>
    <message>
      <source>Заполн. обл. хранения уведомлений  : </source>
      <translation>Notification storage filled        : </translation>
    </message>
    <message>
      <source>Начать чтение уведомлений</source>
      <translation>Begin reading notifications</translation>
    </message>
    <message>
      <source>Количество уведомлений    : </source>
      <translation>Notification count       : </translation>
    </message>
    <message>
      <source>Номер первого уведомления : </source>
      <translation>First notification number: </translation>
    </message>
    <message>
      <source>Размер первого уведомления: </source>
      <translation>First notification size  : </translation>
    </message>
    <message>
      <source>Прочитать блок уведомления</source>
      <translation>Read notification block</translation>
    </message>
    <message>
      <source>Номер текущего уведомления   : </source>
      <translation>Current notification number  : </translation>
    </message>
    <message>
      <source>Смещение текущего уведомления: </source>
      <translation>Current notification offset  : </translation>
    </message>
    <message>
      <source>Размер текущего уведомления  : </source>
      <translation>Current notification size    : </translation>
    </message>
    <message>
      <source>Блок данных                  : </source>
      <translation>Data block                   : </translation>
    </message>
    <message>
      <source>Прочитать уведомление</source>
      <translation>Read notification</translation>
    </message>
    <message>
      <source>Подтвердить выгрузку</source>
      <translation>Confirm upload</translation>
    </message>
    <message>
      <source>№</source>
      <translation>No.</translation>
    </message>
    <message>
      <source>CRC</source>
      <translation>CRC</translation>
    </message>
    <message>
      <source>Выгрузка уведомлений на закладке "Архив ФН"</source>
      <translation>Notifications are unloaded on the tab "FN archive"</translation>
    </message>
    <message>
      <source>Статус локальной проверки    : </source>
      <translation>Local check status           : </translation>
    </message>
    <message>
      <source>Результат локальной проверки : </source>
      <translation>Local check result           : </translation>
    </message>
    <message>
      <source>Распознанный тип КМ          : </source>
      <translation>Recognised marking code type : </translation>
    </message>
    <message>
      <source>Код ответа ФН на команду онлайн-проверки: </source>
      <translation>FN answer to the online check command: </translation>
    </message>
    <message>
      <source>Результат проверки КМ        : </source>
      <translation>Marking code check result    : </translation>
    </message>
    <message>
      <source>Реквизиты ответа сервера     : </source>
      <translation>Server answer tags           : </translation>
    </message>
    <message>
      <source>Уведомление: </source>
      <translation>Notification: </translation>
    </message>
    <message>
      <source>CRC: </source>
      <translation>CRC: </translation>
    </message>
    <message>
      <source>Данные:</source>
      <translation>Data:</translation>
    </message>
    <message>
      <source>неизвестное значение</source>
      <translation>unknown value</translation>
    </message>
    <message>
      <source>КМ-88</source>
      <translation>MC-88</translation>
    </message>
    <message>
      <source>Симметричный</source>
      <translation>Symmetric</translation>
    </message>
    <message>
      <source>Табачный</source>
      <translation>Tobacco</translation>
    </message>
    <message>
      <source>КМ-44</source>
      <translation>MC-44</translation>
    </message>
    <message>
      <source>GS-1 без маркировки</source>
      <translation>GS-1 without marking</translation>
    </message>
    <message>
      <source>Код GS1 Data Matrix</source>
      <translation>GS1 Data Matrix code</translation>
    </message>
    <message>
      <source>Нераспознанный код</source>
      <translation>Unrecognised code</translation>
    </message>
    <message>
      <source>Код EAN-8, UPC-E</source>
      <translation>EAN-8, UPC-E code</translation>
    </message>
    <message>
      <source>Код EAN-13, UPC-A</source>
      <translation>EAN-13, UPC-A code</translation>
    </message>
    <message>
      <source>Код ITF-14</source>
      <translation>ITF-14 code</translation>
    </message>
    <message>
      <source>ОСУ EAN-8</source>
      <translation>OSU EAN-8</translation>
    </message>
    <message>
      <source>ОСУ EAN-13</source>
      <translation>OSU EAN-13</translation>
    </message>
    <message>
      <source>ОСУ GTIN ITF14</source>
      <translation>OSU GTIN ITF14</translation>
    </message>
    <message>
      <source>Код мехового изделия</source>
      <translation>Fur product code</translation>
    </message>
    <message>
      <source>Код EGAIS 2.0 PDF14</source>
      <translation>EGAIS 2.0 PDF14 code</translation>
    </message>
    <message>
      <source>Код EGAIS 3.0 Data Matrix</source>
      <translation>EGAIS 3.0 Data Matrix code</translation>
    </message>
    <message>
      <source>Неизвестный тип</source>
      <translation>Unknown type</translation>
    </message>
    <message>
      <source>Тип КМ не идентифицирован</source>
      <translation>Marking code type not identified</translation>
    </message>
    <message>
      <source>Короткий КМ</source>
      <translation>Short marking code</translation>
    </message>
    <message>
      <source>КМ со значением кода проверки длиной 88 символов, подлежащим проверке в ФН</source>
      <translation>Marking code with an 88-character check code, checked in the FN</translation>
    </message>
    <message>
      <source>КМ со значением кода проверки длиной 44 символа, не подлежащим проверке в ФН</source>
      <translation>Marking code with a 44-character check code, not checked in the FN</translation>
    </message>
    <message>
      <source>КМ со значением кода проверки длиной 44 символа, подлежащим проверке в ФН</source>
      <translation>Marking code with a 44-character check code, checked in the FN</translation>
    </message>
    <message>
      <source>КМ со значением кода проверки длиной 4 символа, не подлежащим проверке в ФН</source>
      <translation>Marking code with a 4-character check code, not checked in the FN</translation>
    </message>
    <message>
      <source>КМ не подлежит проверке</source>
      <translation>Marking code is not subject to check</translation>
    </message>
    <message>
      <source>КМ проверен в ФН</source>
      <translation>Marking code checked in the FN</translation>
    </message>
    <message>
      <source>КМ данного типа не подлежит проверке в ФН</source>
      <translation>Marking codes of this type are not checked in the FN</translation>
    </message>
    <message>
      <source>ФН не содержит ключ проверки кода проверки этого КМ</source>
      <translation>The FN has no key to check this marking code</translation>
    </message>
    <message>
      <source>Проверка невозможна, так как отсутствуют теги 91 и / или 92 или их формат неверный</source>
      <translation>Check impossible: tags 91 and/or 92 are missing or malformed</translation>
    </message>
    <message>
      <source>Внутренняя ошибка в ФН при проверке этого КМ</source>
      <translation>Internal FN error while checking this marking code</translation>
    </message>
    <message>
      <source>код маркировки проверен фискальным накопителем с использованием ключа проверки КП</source>
      <translation>the marking code was checked by the FN with its check key</translation>
    </message>
    <message>
      <source>код маркировки не может быть проверен фискальным накопителем с использованием ключа проверки КП</source>
      <translation>the marking code cannot be checked by the FN with its check key</translation>
    </message>
    <message>
      <source>результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП положительный</source>
      <translation>the FN check of the check code is positive</translation>
    </message>
    <message>
      <source>результат проверки КП КМ фискальным накопителем с использованием ключа проверки КП отрицательный</source>
      <translation>the FN check of the check code is negative</translation>
    </message>
    <message>
      <source>Ошибок нет</source>
      <translation>No errors</translation>
    </message>
    <message>
      <source>Сервер не ответил в течение таймаута или онлайн-проверка не выполнялась</source>
      <translation>The server did not answer in time or no online check was made</translation>
    </message>
    <message>
      <source>код маркировки проверен</source>
      <translation>the marking code was checked</translation>
    </message>
    <message>
      <source>код маркировки не был проверен ФН и (или) ОИСМ</source>
      <translation>the marking code was not checked by the FN and/or the tracking server</translation>
    </message>
    <message>
      <source>результат проверки КП КМ положительный</source>
      <translation>the check code check is positive</translation>
    </message>
    <message>
      <source>результат проверки КП КМ отрицательный или код маркировки не был проверен</source>
      <translation>the check code check is negative or the code was not checked</translation>
    </message>
    <message>
      <source>проверка статуса ОИСМ выполнена</source>
      <translation>the tracking server checked the status</translation>
    </message>
    <message>
      <source>сведения о статусе товара от ОИСМ не получены</source>
      <translation>no status of the goods from the tracking server</translation>
    </message>
    <message>
      <source>от ОИСМ получены сведения, что планируемый статус товара корректен</source>
      <translation>the tracking server says the planned status is correct</translation>
    </message>
    <message>
      <source>от ОИСМ получены сведения, что планируемый статус товара некорректен или сведения о статусе товара от ОИСМ не получены</source>
      <translation>the tracking server says the planned status is wrong, or gave no status</translation>
    </message>
    <message>
      <source>результат проверки КП КМ сформирован ККТ, работающей в автономном режиме</source>
      <translation>the check result was formed by a register in autonomous mode</translation>
    </message>
    <message>
      <source>результат проверки КП КМ и статуса товара сформирован ККТ, работающей в режиме передачи данных</source>
      <translation>the check result was formed by a register in data transfer mode</translation>
    </message>
    <message>
      <source>Неверный фискальный признак</source>
      <translation>Wrong fiscal sign</translation>
    </message>
    <message>
      <source>Неверный формат ответа</source>
      <translation>Wrong answer format</translation>
    </message>
    <message>
      <source>Неверный номер запроса в ответе</source>
      <translation>Wrong request number in the answer</translation>
    </message>
    <message>
      <source>Неверный номер ФН</source>
      <translation>Wrong FN number</translation>
    </message>
    <message>
      <source>Неверный CRC блока данных</source>
      <translation>Wrong data block CRC</translation>
    </message>
    <message>
      <source>Неверная длина ответа</source>
      <translation>Wrong answer length</translation>
    </message>
    <message>
      <source>работа с КМ временно заблокирована</source>
      <translation>marking work temporarily blocked</translation>
    </message>
    <message>
      <source>нет КМ на проверке</source>
      <translation>no marking code under check</translation>
    </message>
    <message>
      <source>передан КМ в команде B1h</source>
      <translation>marking code sent by command B1h</translation>
    </message>
    <message>
      <source>сформирован запрос о статусе КМ в команде B5h</source>
      <translation>status request formed by command B5h</translation>
    </message>
    <message>
      <source>получен ответ на запрос о статусе КМ в команде B6h</source>
      <translation>status answer received by command B6h</translation>
    </message>
    <message>
      <source>уведомление о реализации не формируется</source>
      <translation>no sale notification is being formed</translation>
    </message>
    <message>
      <source>начато формирование уведомления о реализации</source>
      <translation>a sale notification is being formed</translation>
    </message>
    <message>
      <source>менее чем 50%</source>
      <translation>less than 50%</translation>
    </message>
    <message>
      <source>от 50 до 80%</source>
      <translation>50 to 80%</translation>
    </message>
    <message>
      <source>от 80 до 90%</source>
      <translation>80 to 90%</translation>
    </message>
    <message>
      <source>более чем 90%</source>
      <translation>more than 90%</translation>
    </message>
    <message>
      <source>нет активного обмена</source>
      <translation>no exchange in progress</translation>
    </message>
    <message>
      <source>начато чтение уведомления</source>
      <translation>notification reading begun</translation>
    </message>
    <message>
      <source>ожидание квитанции на уведомление</source>
      <translation>waiting for the notification receipt</translation>
    </message>
    <message>
      <source>Уведомление не прочитано: нет данных уведомления</source>
      <translation>Notification not read: no notification data</translation>
    </message>
    <message>
      <source>Уведомление прочитано не полностью: нет запрошенных данных</source>
      <translation>Notification read in part: no more data</translation>
    </message>
    <message>
      <source>Уведомление прочитано не полностью: блок не продолжает прочитанные данные</source>
      <translation>Notification read in part: a block does not continue the data read</translation>
    </message>
    <message>
      <source>Уведомление не прочитано: данных больше размера уведомления</source>
      <translation>Notification not read: more data than its size</translation>
    </message>
    <message>
      <source>РНМ</source>
      <translation>RNM</translation>
    </message>
    <message>
      <source>ИНН (макс. 12 симв.):</source>
      <translation>INN (max. 12 chars):</translation>
    </message>
    <message>
      <source>Зав. Номер ККТ (макс 20 симв.):</source>
      <translation>Register serial (max 20 chars):</translation>
    </message>
    <message>
      <source>Номер ККТ (макс. 10 симв.):</source>
      <translation>Register number (max. 10 chars):</translation>
    </message>
    <message>
      <source>РНМ:</source>
      <translation>RNM:</translation>
    </message>
    <message>
      <source>Сгенерировать РНМ</source>
      <translation>Generate RNM</translation>
    </message>
    <message>
      <source>Запросить зав. номер</source>
      <translation>Read serial number</translation>
    </message>
    <message>
      <source>Необязательный в электронной форме</source>
      <translation>Optional in the electronic form</translation>
    </message>
    <message>
      <source>Не формировать тег 1048  "Наименование пользователя"</source>
      <translation>Do not form tag 1048  "User name"</translation>
    </message>
    <message>
      <source>Не формировать тег 1018 "ИНН пользователя"</source>
      <translation>Do not form tag 1018 "User INN"</translation>
    </message>
    <message>
      <source>Не формировать тег 1009 "Адрес расчетов"</source>
      <translation>Do not form tag 1009 "Settlement address"</translation>
    </message>
    <message>
      <source>Не формировать тег 1187 "Место расчетов"</source>
      <translation>Do not form tag 1187 "Settlement place"</translation>
    </message>
    <message>
      <source>Не формировать тег 1200 "Сумма НДС за предмет расчета"</source>
      <translation>Do not form tag 1200 "VAT sum of the item"</translation>
    </message>
    <message>
      <source>Не формировать автоматически тег 1212 "Признак предмета расчета" (только для ФФД 1.05)</source>
      <translation>Do not form tag 1212 "Item kind" automatically (FFD 1.05 only)</translation>
    </message>
    <message>
      <source>Необязательный</source>
      <translation>Optional</translation>
    </message>
    <message>
      <source>Не формировать тег 1199 "Ставка НДС"</source>
      <translation>Do not form tag 1199 "VAT rate"</translation>
    </message>
    <message>
      <source>Не формировать тег 1060 "Адрес сайта ФНС"</source>
      <translation>Do not form tag 1060 "Tax service site"</translation>
    </message>
    <message>
      <source>Формировать тег 1200 "Сумма НДС за предмет расчета"</source>
      <translation>Form tag 1200 "VAT sum of the item"</translation>
    </message>
    <message>
      <source>Обязательный в электронной форме при ставках НДС, отличных от 0%</source>
      <translation>Required in the electronic form at VAT rates other than 0%</translation>
    </message>
    <message>
      <source>Минимизация ЭФ</source>
      <translation>EF minimisation</translation>
    </message>
    <message>
      <source>Значение Т17 П28:</source>
      <translation>Value T17 F28:</translation>
    </message>
    <message>
      <source>Шрифты</source>
      <translation>Fonts</translation>
    </message>
    <message>
      <source>Номер шрифта:</source>
      <translation>Font number:</translation>
    </message>
    <message>
      <source>* Пользовательский шрифт имеет номер 9</source>
      <translation>* The user font is number 9</translation>
    </message>
    <message>
      <source>Ширина печати в точках</source>
      <translation>Print width in dots</translation>
    </message>
    <message>
      <source>Ширина символа в точках</source>
      <translation>Character width in dots</translation>
    </message>
    <message>
      <source>Высота символа в точках</source>
      <translation>Character height in dots</translation>
    </message>
    <message>
      <source>Количество шрифтов</source>
      <translation>Number of fonts</translation>
    </message>
    <message>
      <source>Символов в строке</source>
      <translation>Characters per line</translation>
    </message>
    <message>
      <source>Номер шрифта</source>
      <translation>Font number</translation>
    </message>
    <message>
      <source>Шрифт</source>
      <translation>Font</translation>
    </message>
    <message>
      <source>Загрузка шрифта...</source>
      <translation>Loading the font...</translation>
    </message>
    <message>
      <source>Ошибка загрузки шрифта</source>
      <translation>Font loading failed</translation>
    </message>
    <message>
      <source>Шрифт загружен</source>
      <translation>Font loaded</translation>
    </message>
    <message>
      <source>Параметры шрифта</source>
      <translation>Font parameters</translation>
    </message>
    <message>
      <source>Параметры шрифтов</source>
      <translation>All fonts' parameters</translation>
    </message>
    <message>
      <source>Пробная печать</source>
      <translation>Sample print</translation>
    </message>
    <message>
      <source>Загрузить шрифт...*</source>
      <translation>Load font...*</translation>
    </message>
    <message>
      <source>Загрузить мелкий шрифт</source>
      <translation>Load the small font</translation>
    </message>
    <message>
      <source>Прочитать хэш шрифта</source>
      <translation>Read font hash</translation>
    </message>
    <message>
      <source>Сбросить шрифт</source>
      <translation>Reset font</translation>
    </message>
    <message>
      <source>Товары</source>
      <translation>Wares</translation>
    </message>
    <message>
      <source>Код товара:</source>
      <translation>Ware code:</translation>
    </message>
    <message>
      <source>Налог %1:</source>
      <translation>Tax %1:</translation>
    </message>
    <message>
      <source>Считать товар из базы товаров</source>
      <translation>Read the ware from the ware base</translation>
    </message>
    <message>
      <source>Обновить товар в базе товаров</source>
      <translation>Update the ware in the ware base</translation>
    </message>
    <message>
      <source>Удалить товар</source>
      <translation>Delete the ware</translation>
    </message>
    <message>
      <source>Прочитать регистры</source>
      <translation>Read registers</translation>
    </message>
    <message>
      <source>Запрос денежных регистров по коду товара</source>
      <translation>Money registers by ware code</translation>
    </message>
    <message>
      <source>Регистр продаж по данному товару в чеке</source>
      <translation>Sales of this ware in the receipt</translation>
    </message>
    <message>
      <source>Регистр покупок по данному товару в чеке</source>
      <translation>Purchases of this ware in the receipt</translation>
    </message>
    <message>
      <source>Регистр возврата продаж по данному товару в чеке</source>
      <translation>Sale returns of this ware in the receipt</translation>
    </message>
    <message>
      <source>Регистр возврата покупок по данному товару в чеке</source>
      <translation>Purchase returns of this ware in the receipt</translation>
    </message>
    <message>
      <source>Регистр продаж по данному товару за смену</source>
      <translation>Sales of this ware in the shift</translation>
    </message>
    <message>
      <source>Регистр покупок по данному товару за смену</source>
      <translation>Purchases of this ware in the shift</translation>
    </message>
    <message>
      <source>Регистр возврата продаж по данному товару за смену</source>
      <translation>Sale returns of this ware in the shift</translation>
    </message>
    <message>
      <source>Регистр возврата покупок по данному товару за смену</source>
      <translation>Purchase returns of this ware in the shift</translation>
    </message>
    <message>
      <source>Команда</source>
      <translation>Command</translation>
    </message>
    <message>
      <source>Передать</source>
      <translation>Send</translation>
    </message>
    <message>
      <source>Список неподдерживаемых команд</source>
      <translation>Unsupported command list</translation>
    </message>
    <message>
      <source>Пинг</source>
      <translation>Ping</translation>
    </message>
    <message>
      <source>Команда, HEX:</source>
      <translation>Command, HEX:</translation>
    </message>
    <message>
      <source>Ответ, HEX:</source>
      <translation>Answer, HEX:</translation>
    </message>
    <message>
      <source>URL:</source>
      <translation>URL:</translation>
    </message>
    <message>
      <source>Результат пинга:</source>
      <translation>Ping result:</translation>
    </message>
    <message>
      <source>Время пинга, мс:</source>
      <translation>Ping time, ms:</translation>
    </message>
    <message>
      <source>Неподдерживаемые команды</source>
      <translation>Unsupported commands</translation>
    </message>
    <message>
      <source>Проверка связи</source>
      <translation>Connection test</translation>
    </message>
    <message>
      <source>Количество повторов:</source>
      <translation>Repeat count:</translation>
    </message>
    <message>
      <source>Количество ошибок:</source>
      <translation>Error count:</translation>
    </message>
    <message>
      <source>Скорость, команд/c:</source>
      <translation>Speed, commands/s:</translation>
    </message>
    <message>
      <source>Процент ошибок:</source>
      <translation>Error rate, %:</translation>
    </message>
    <message>
      <source>Время теста, секунд:</source>
      <translation>Test time, seconds:</translation>
    </message>
    <message>
      <source>Время команды, мс.:</source>
      <translation>Command time, ms:</translation>
    </message>
    <message>
      <source>Остановка при ошибке</source>
      <translation>Stop on error</translation>
    </message>
    <message>
      <source>Связь с ФН</source>
      <translation>FN connection</translation>
    </message>
    <message>
      <source>Использовать короткий запрос</source>
      <translation>Use short request</translation>
    </message>
    <message>
      <source>Начать</source>
      <translation>Start</translation>
    </message>
    <message>
      <source>Тест соединения</source>
      <translation>Connection test</translation>
    </message>
    <message>
      <source>Тест печатает 100 строк и выдает общее время печати.</source>
      <translation>The test prints 100 lines and shows the total printing time.</translation>
    </message>
    <message>
      <source>Время теста, мс:</source>
      <translation>Test time, ms:</translation>
    </message>
    <message>
      <source>Поиск устройства</source>
      <translation>Device search</translation>
    </message>
    <message>
      <source>Устройство не найдено.</source>
      <translation>Device not found.</translation>
    </message>
    <message>
      <source>Устройство найдено.</source>
      <translation>Device found.</translation>
    </message>
    <message>
      <source>Порт: COM%d, Скорость: %d</source>
      <translation>Port: COM%d, Speed: %d</translation>
    </message>
    <message>
      <source>ЛУ</source>
      <translation>LD</translation>
    </message>
    <message>
      <source>Название:</source>
      <translation>Name:</translation>
    </message>
    <message>
      <source>Номер:</source>
      <translation>Number:</translation>
    </message>
    <message>
      <source>Индекс:</source>
      <translation>Index:</translation>
    </message>
    <message>
      <source>СOM порт:</source>
      <translation>COM port:</translation>
    </message>
    <message>
      <source>Компьютер:</source>
      <translation>Computer:</translation>
    </message>
    <message>
      <source>Добавить ЛУ</source>
      <translation>Add LD</translation>
    </message>
    <message>
      <source>Удалить ЛУ</source>
      <translation>Delete LD</translation>
    </message>
    <message>
      <source>Установить параметры ЛУ</source>
      <translation>Set LD parameters</translation>
    </message>
    <message>
      <source>Получить параметры ЛУ</source>
      <translation>Get LD parameters</translation>
    </message>
    <message>
      <source>Установить активное ЛУ</source>
      <translation>Set active LD</translation>
    </message>
    <message>
      <source>Получить активное ЛУ</source>
      <translation>Get active LD</translation>
    </message>
    <message>
      <source>Количество ЛУ</source>
      <translation>LD count</translation>
    </message>
    <message>
      <source>Перечислить ЛУ</source>
      <translation>Enumerate LDs</translation>
    </message>
    <message>
      <source>Укажите имя компьютера</source>
      <translation>Enter the computer name</translation>
    </message>
    <message>
      <source>Поиск</source>
      <translation>Search</translation>
    </message>
    <message>
      <source>Открыть порт</source>
      <translation>Open port</translation>
    </message>
    <message>
      <source>Закрыть порт</source>
      <translation>Close port</translation>
    </message>
    <message>
      <source>Очистить</source>
      <translation>Clear</translation>
    </message>
    <message>
      <source>Отображать данные</source>
      <translation>Show data</translation>
    </message>
    <message>
      <source>Кодировка CP866</source>
      <translation>CP866 encoding</translation>
    </message>
    <message>
      <source>Протокол:</source>
      <translation>Protocol:</translation>
    </message>
    <message>
      <source>Количество пакетов: </source>
      <translation>Packet count: </translation>
    </message>
    <message>
      <source>Сервер печати</source>
      <translation>Print server</translation>
    </message>
    <message>
      <source>Имя компьютера:</source>
      <translation>Computer name:</translation>
    </message>
    <message>
      <source>COM порт:</source>
      <translation>COM port:</translation>
    </message>
    <message>
      <source>Подключиться к серверу</source>
      <translation>Connect to server</translation>
    </message>
    <message>
      <source>Отключиться от сервера</source>
      <translation>Disconnect from server</translation>
    </message>
    <message>
      <source>Занять порт</source>
      <translation>Lock port</translation>
    </message>
    <message>
      <source>Освободить порт</source>
      <translation>Unlock port</translation>
    </message>
    <message>
      <source>Освободить порт (администратор)</source>
      <translation>Unlock port (administrator)</translation>
    </message>
    <message>
      <source>Освободить порты (администратор)</source>
      <translation>Unlock ports (administrator)</translation>
    </message>
    <message>
      <source>Удалить драйвер</source>
      <translation>Delete driver</translation>
    </message>
    <message>
      <source>Создать драйвер</source>
      <translation>Create driver</translation>
    </message>
    <message>
      <source>Драйвер занят выполняемой операцией: остановите ее и повторите</source>
      <translation>The driver is busy with a running operation: stop it and try again</translation>
    </message>
    <message>
      <source>Контрольная лента</source>
      <translation>Control tape</translation>
    </message>
    <message>
      <source>ЗН ФН*:</source>
      <translation>FN serial*:</translation>
    </message>
    <message>
      <source>Путь к файлам БД*:</source>
      <translation>DB files path*:</translation>
    </message>
    <message>
      <source>*Поле "ЗН ФН" можно оставить пустым, тогда номер считается из подключенной кассы автоматически. Поле "Путь к файлам БД также можно оставить пустым, тогда он считается из настройки драйвера "Доп. параметры - БД чеков"</source>
      <translation>*The "FN serial" field may be left empty: the number is then read from the connected register. The "DB files path field may be left empty too: it is then taken from the driver setting "Extra parameters - Receipt database"</translation>
    </message>
    <message>
      <source>ПРИХОД</source>
      <translation>SALE</translation>
    </message>
    <message>
      <source>РАСХОД</source>
      <translation>PURCHASE</translation>
    </message>
    <message>
      <source>ВОЗВРАТ ПРИХОДА</source>
      <translation>SALE RETURN</translation>
    </message>
    <message>
      <source>ВОЗВРАТ РАСХОДА</source>
      <translation>PURCHASE RETURN</translation>
    </message>
    <message>
      <source>Номер ФД:</source>
      <translation>FD number:</translation>
    </message>
    <message>
      <source>ФП документа:</source>
      <translation>Document fiscal sign:</translation>
    </message>
    <message>
      <source>Дата и время ФД:</source>
      <translation>FD date and time:</translation>
    </message>
    <message>
      <source>Номер смены:</source>
      <translation>Shift number:</translation>
    </message>
    <message>
      <source>Сумма чека:</source>
      <translation>Receipt total:</translation>
    </message>
    <message>
      <source>Текст документа:</source>
      <translation>Document text:</translation>
    </message>
    <message>
      <source>Найти документ</source>
      <translation>Find document</translation>
    </message>
    <message>
      <source>Найти и распечатать документ</source>
      <translation>Find and print document</translation>
    </message>
    <message>
      <source>Дополнить БД из ФН</source>
      <translation>Fill the DB from the FN</translation>
    </message>
    <message>
      <source>ФН %s: добавлено документов: %d</source>
      <translation>FN %s: documents added: %d</translation>
    </message>
    <message>
      <source>Распечатать контрольную ленту</source>
      <translation>Print control tape</translation>
    </message>
    <message>
      <source>Суммы чеков за смену</source>
      <translation>Shift receipt totals</translation>
    </message>
    <message>
      <source>Нет найденных документов</source>
      <translation>No documents found</translation>
    </message>
    <message>
      <source>СМЕНА %d/ФД %d</source>
      <translation>SHIFT %d/FD %d</translation>
    </message>
    <message>
      <source>  КАССОВЫЙ ЧЕК/</source>
      <translation>  CASH RECEIPT/</translation>
    </message>
    <message>
      <source>ИТОГ =%.2f</source>
      <translation>TOTAL =%.2f</translation>
    </message>
    <message>
      <source>Дата и время</source>
      <translation>Date and time</translation>
    </message>
    <message>
      <source>Текущая дата</source>
      <translation>Current date</translation>
    </message>
    <message>
      <source>Подтвердить дату</source>
      <translation>Confirm date</translation>
    </message>
    <message>
      <source>Установить дату</source>
      <translation>Set date</translation>
    </message>
    <message>
      <source>Текущее время</source>
      <translation>Current time</translation>
    </message>
    <message>
      <source>Установить время</source>
      <translation>Set time</translation>
    </message>
    <message>
      <source>Установить текущие дату и время</source>
      <translation>Set current date and time</translation>
    </message>
    <message>
      <source>Программирование</source>
      <translation>Programming</translation>
    </message>
    <message>
      <source>Установить положение точки</source>
      <translation>Set decimal point position</translation>
    </message>
    <message>
      <source>Установить пароль ЦТО</source>
      <translation>Set service centre password</translation>
    </message>
    <message>
      <source>Зав. номер:</source>
      <translation>Serial No.:</translation>
    </message>
    <message>
      <source>Десятичная точка</source>
      <translation>Decimal point</translation>
    </message>
    <message>
      <source>Количество знаков:</source>
      <translation>Decimal places:</translation>
    </message>
    <message>
      <source>Пароль ЦТО</source>
      <translation>Service centre password</translation>
    </message>
    <message>
      <source>Пароль ЦТО:</source>
      <translation>Service centre password:</translation>
    </message>
    <message>
      <source>Новый пароль ЦТО:</source>
      <translation>New service centre password:</translation>
    </message>
    <message>
      <source>Установка нового пароля ЦТО длиной до 8 символов</source>
      <translation>A new service centre password may have up to 8 digits</translation>
    </message>
    <message>
      <source>Обнуление</source>
      <translation>Reset</translation>
    </message>
    <message>
      <source>Общее гашение</source>
      <translation>General reset</translation>
    </message>
    <message>
      <source>Технологическое обнуление</source>
      <translation>Technological reset</translation>
    </message>
    <message>
      <source>Инициализировать EEPROM</source>
      <translation>Initialize EEPROM</translation>
    </message>
    <message>
      <source>(для Белорусского ФР)</source>
      <translation>(for Belarusian registers)</translation>
    </message>
    <message>
      <source>Денежный ящик</source>
      <translation>Cash drawer</translation>
    </message>
    <message>
      <source>Номер денежного ящика:</source>
      <translation>Cash drawer number:</translation>
    </message>
    <message>
      <source>Открыть денежный ящик</source>
      <translation>Open cash drawer</translation>
    </message>
    <message>
      <source>Перезагрузка</source>
      <translation>Reboot</translation>
    </message>
    <message>
      <source>Перезагрузить ККТ</source>
      <translation>Reboot the register</translation>
    </message>
    <message>
      <source>Авторизация</source>
      <translation>Authorization</translation>
    </message>
    <message>
      <source>Ключ авторизации (HEX, 16 байт):</source>
      <translation>Authorization key (HEX, 16 bytes):</translation>
    </message>
    <message>
      <source>Записать ключ авторизации</source>
      <translation>Write authorization key</translation>
    </message>
    <message>
      <source>Перезаписать ключ авторизации</source>
      <translation>Rewrite authorization key</translation>
    </message>
    <message>
      <source>Сбросить ключ авторизации</source>
      <translation>Reset authorization key</translation>
    </message>
    <message>
      <source>SD-карта</source>
      <translation>SD card</translation>
    </message>
    <message>
      <source>Загрузить файл загрузчика на SD-карту...</source>
      <translation>Load boot loader file to SD card...</translation>
    </message>
    <message>
      <source>Загрузить файл прошивки на SD-карту...</source>
      <translation>Load firmware file to SD card...</translation>
    </message>
    <message>
      <source>Отформатировать SD-карту</source>
      <translation>Format SD card</translation>
    </message>
    <message>
      <source>Загрузка: 0%</source>
      <translation>Loading: 0%</translation>
    </message>
    <message>
      <source>Загрузка: </source>
      <translation>Loading: </translation>
    </message>
    <message>
      <source>Запись прошла успешно</source>
      <translation>Written successfully</translation>
    </message>
    <message>
      <source>Операция отменена</source>
      <translation>Operation cancelled</translation>
    </message>
    <message>
      <source>Ошибка: </source>
      <translation>Error: </translation>
    </message>
    <message>
      <source>Дамп</source>
      <translation>Dump</translation>
    </message>
    <message>
      <source>Сравнить с эталоном</source>
      <translation>Compare with reference</translation>
    </message>
    <message>
      <source>Выбрать эталонный файл</source>
      <translation>Choose the reference file</translation>
    </message>
    <message>
      <source>Прошивка совпадает с эталонной.</source>
      <translation>The firmware matches the reference.</translation>
    </message>
    <message>
      <source>Прошивка не совпадает с эталонной.</source>
      <translation>The firmware does not match the reference.</translation>
    </message>
    <message>
      <source>Поблочный доступ</source>
      <translation>Block access</translation>
    </message>
    <message>
      <source>Запрос дампа</source>
      <translation>Request dump</translation>
    </message>
    <message>
      <source>Получить данные</source>
      <translation>Get data</translation>
    </message>
    <message>
      <source>Прервать выдачу данных</source>
      <translation>Interrupt data stream</translation>
    </message>
    <message>
      <source>Количество блоков данных:</source>
      <translation>Number of data blocks:</translation>
    </message>
    <message>
      <source>Номер блока данных:</source>
      <translation>Data block number:</translation>
    </message>
    <message>
      <source>Загрузка всех блоков</source>
      <translation>Download all blocks</translation>
    </message>
    <message>
      <source>Закачать данные</source>
      <translation>Download data</translation>
    </message>
    <message>
      <source>Посмотреть...</source>
      <translation>View...</translation>
    </message>
    <message>
      <source>Получено блоков:</source>
      <translation>Blocks received:</translation>
    </message>
    <message>
      <source>Устройство:</source>
      <translation>Device:</translation>
    </message>
    <message>
      <source>Получено блоков: %1</source>
      <translation>Blocks received: %1</translation>
    </message>
    <message>
      <source>00h Стационарная проверка ФП</source>
      <translation>00h Fiscal memory stationary check</translation>
    </message>
    <message>
      <source>01h Накопитель ФП1</source>
      <translation>01h Fiscal memory store 1</translation>
    </message>
    <message>
      <source>02h Накопитель ФП2</source>
      <translation>02h Fiscal memory store 2</translation>
    </message>
    <message>
      <source>03h Часы</source>
      <translation>03h Clock</translation>
    </message>
    <message>
      <source>04h Энергонезависимая память</source>
      <translation>04h Non-volatile memory</translation>
    </message>
    <message>
      <source>05h Процессор ФП / Память программ ФП</source>
      <translation>05h Fiscal memory processor / program memory</translation>
    </message>
    <message>
      <source>06h Память программ</source>
      <translation>06h Program memory</translation>
    </message>
    <message>
      <source>07h Оперативная память</source>
      <translation>07h RAM</translation>
    </message>
    <message>
      <source>08h Образ файловой системы</source>
      <translation>08h File system image</translation>
    </message>
    <message>
      <source>09h Образ uLinux</source>
      <translation>09h uLinux image</translation>
    </message>
    <message>
      <source>0Ah Исполняемый файл ПО</source>
      <translation>0Ah Firmware executable</translation>
    </message>
    <message>
      <source>86h Память программ КЯ</source>
      <translation>86h Secure element program memory</translation>
    </message>
    <message>
      <source>Тест</source>
      <translation>Test</translation>
    </message>
    <message>
      <source>Открытие/отмена чека</source>
      <translation>Receipt open/cancel</translation>
    </message>
    <message>
      <source>Останавливать при ошибке</source>
      <translation>Stop on error</translation>
    </message>
    <message>
      <source>Выполнено:</source>
      <translation>Done:</translation>
    </message>
    <message>
      <source>Кол-во ошибок:</source>
      <translation>Errors:</translation>
    </message>
    <message>
      <source>Презентер</source>
      <translation>Presenter</translation>
    </message>
    <message>
      <source>Выдать чек</source>
      <translation>Issue receipt</translation>
    </message>
    <message>
      <source>Фиксировать чек</source>
      <translation>Retain receipt</translation>
    </message>
    <message>
      <source>Выдать чек с фиксацией</source>
      <translation>Issue receipt with retention</translation>
    </message>
    <message>
      <source>Открыть заслонку</source>
      <translation>Open shutter</translation>
    </message>
    <message>
      <source>Закрыть заслонку</source>
      <translation>Close shutter</translation>
    </message>
    <message>
      <source>Получить состояние</source>
      <translation>Get status</translation>
    </message>
    <message>
      <source>Байт состояния</source>
      <translation>Status byte</translation>
    </message>
    <message>
      <source>Принтер IBM</source>
      <translation>IBM printer</translation>
    </message>
    <message>
      <source>Номер оператора</source>
      <translation>Operator number</translation>
    </message>
    <message>
      <source>Количество чеков продаж</source>
      <translation>Sale receipts</translation>
    </message>
    <message>
      <source>Количество чеков покупок</source>
      <translation>Purchase receipts</translation>
    </message>
    <message>
      <source>Количество чеков возврата продаж</source>
      <translation>Sale return receipts</translation>
    </message>
    <message>
      <source>Количество чеков возврата покупок</source>
      <translation>Purchase return receipts</translation>
    </message>
    <message>
      <source>Дата начала открытой смены</source>
      <translation>Open shift start date</translation>
    </message>
    <message>
      <source>Время начала открытой смены</source>
      <translation>Open shift start time</translation>
    </message>
    <message>
      <source>Наличные в кассе</source>
      <translation>Cash in drawer</translation>
    </message>
    <message>
      <source>Сериализована</source>
      <translation>Serialized</translation>
    </message>
    <message>
      <source>Фискализирована</source>
      <translation>Fiscalized</translation>
    </message>
    <message>
      <source>Активизирована</source>
      <translation>Activated</translation>
    </message>
    <message>
      <source>24 часа кончились</source>
      <translation>24 hours expired</translation>
    </message>
    <message>
      <source>Буфер печати пуст</source>
      <translation>Print buffer empty</translation>
    </message>
    <message>
      <source>Получить описание ошибки</source>
      <translation>Get error description</translation>
    </message>
    <message>
      <source>Код ошибки:</source>
      <translation>Error code:</translation>
    </message>
    <message>
      <source>Расширенное</source>
      <translation>Extended</translation>
    </message>
    <message>
      <source>0 - Выключено </source>
      <translation>0 - Off </translation>
    </message>
    <message>
      <source>1 - COM порт </source>
      <translation>1 - COM port </translation>
    </message>
    <message>
      <source>2 - По сети </source>
      <translation>2 - Network </translation>
    </message>
    <message>
      <source>3 - На SD</source>
      <translation>3 - To SD</translation>
    </message>
    <message>
      <source>Перейти в режим DFU</source>
      <translation>Enter DFU mode</translation>
    </message>
    <message>
      <source>Отформатировать карту SD</source>
      <translation>Format SD card</translation>
    </message>
    <message>
      <source>Установить дату последнего ФД</source>
      <translation>Set date of last FD</translation>
    </message>
    <message>
      <source>Включить 100 Мбит</source>
      <translation>Enable 100 Mbit</translation>
    </message>
    <message>
      <source>Выключить 100 Мбит</source>
      <translation>Disable 100 Mbit</translation>
    </message>
    <message>
      <source>Запрос версии прошивки платы</source>
      <translation>Board firmware version</translation>
    </message>
    <message>
      <source>Включить обход бага ФН 996044050x</source>
      <translation>Enable FN 996044050x bug workaround</translation>
    </message>
    <message>
      <source>Выключить обход бага ФН</source>
      <translation>Disable FN bug workaround</translation>
    </message>
    <message>
      <source>Включить узкую ленту</source>
      <translation>Enable narrow tape</translation>
    </message>
    <message>
      <source>Включить широкую ленту</source>
      <translation>Enable wide tape</translation>
    </message>
    <message>
      <source>Установить таймаут ФН 2 сек</source>
      <translation>Set FN timeout 2 s</translation>
    </message>
    <message>
      <source>Установить таймаут ФН 30 сек</source>
      <translation>Set FN timeout 30 s</translation>
    </message>
    <message>
      <source>Понизить чувств. датчика чековой ленты</source>
      <translation>Lower receipt paper sensor sensitivity</translation>
    </message>
    <message>
      <source>Вернуть значение чувств. датчика чеков. ленты</source>
      <translation>Restore receipt paper sensor sensitivity</translation>
    </message>
    <message>
      <source>Записать настройку логирования</source>
      <translation>Write logging setting</translation>
    </message>
    <message>
      <source>Поддержка ФН-ом ОСУ:</source>
      <translation>FN OSU support:</translation>
    </message>
    <message>
      <source>Включить классическую форму печати</source>
      <translation>Enable classic print form</translation>
    </message>
    <message>
      <source>Включить компактную форму печати</source>
      <translation>Enable compact print form</translation>
    </message>
    <message>
      <source>0x00, ФН поддерживает ОСУ, режим ОСУ не активен</source>
      <translation>0x00, FN supports OSU, OSU mode inactive</translation>
    </message>
    <message>
      <source>0x01, ФН поддерживает ОСУ и ОСУ активна</source>
      <translation>0x01, FN supports OSU and OSU is active</translation>
    </message>
    <message>
      <source>0xFF, ФН не поддерживает ОСУ</source>
      <translation>0xFF, FN does not support OSU</translation>
    </message>
    <message>
      <source>, Неизвестное значение</source>
      <translation>, Unknown value</translation>
    </message>
    <message>
      <source>Прошивка</source>
      <translation>Firmware</translation>
    </message>
    <message>
      <source>Файл прошивки:</source>
      <translation>Firmware file:</translation>
    </message>
    <message>
      <source>Метод обновления прошивки:</source>
      <translation>Firmware update method:</translation>
    </message>
    <message>
      <source>Состояние обновления:</source>
      <translation>Update status:</translation>
    </message>
    <message>
      <source>Начать обновление прошивки</source>
      <translation>Start firmware update</translation>
    </message>
    <message>
      <source>Прервать обновление прошивки</source>
      <translation>Abort firmware update</translation>
    </message>
    <message>
      <source>DFU (подключение по USB)</source>
      <translation>DFU (USB connection)</translation>
    </message>
    <message>
      <source>XMODEM (подключение по RS-232)</source>
      <translation>XMODEM (RS-232 connection)</translation>
    </message>
    <message>
      <source>Внимание!</source>
      <translation>Warning!</translation>
    </message>
    <message>
      <source>Смена не закрыта. Продолжить?</source>
      <translation>The shift is not closed. Continue?</translation>
    </message>
    <message>
      <source>Все равно продолжить?</source>
      <translation>Continue anyway?</translation>
    </message>
    <message>
      <source>Данный тип подключения не поддерживает прошивку по dfu.</source>
      <translation>This connection type does not support flashing over dfu.</translation>
    </message>
    <message>
      <source>Выберите xmodem или подключите аппарат по USB.</source>
      <translation>Choose xmodem or connect the device over USB.</translation>
    </message>
    <message>
      <source>Следует подключиться к УМ напрямую по MicroUSB</source>
      <translation>Connect to the control board directly over MicroUSB</translation>
    </message>
    <message>
      <source>или установите карту памяти</source>
      <translation>or insert a memory card</translation>
    </message>
    <message>
      <source>и прошейте через меню "10. Сервис - SD-Карта".</source>
      <translation>and flash through the menu "10. Service - SD card".</translation>
    </message>
    <message>
      <source>Прошейте через меню "10. Сервис - SD-Карта</source>
      <translation>Flash through the menu "10. Service - SD card</translation>
    </message>
    <message>
      <source>или подключите напрямую к УМ кабель MicroUSB</source>
      <translation>or connect a MicroUSB cable directly to the control board</translation>
    </message>
    <message>
      <source>Установленная в ККТ версия ФН скорее всего</source>
      <translation>The FN version installed in the register is most likely</translation>
    </message>
    <message>
      <source>несовместима c прошивкой для ФФД 1.2.</source>
      <translation>incompatible with firmware for FFD 1.2.</translation>
    </message>
    <message>
      <source>Если вы пытаетесь установить прошивку </source>
      <translation>If you are trying to install firmware </translation>
    </message>
    <message>
      <source>для ФФД 1.2, то это может привести к </source>
      <translation>for FFD 1.2, this may lead to </translation>
    </message>
    <message>
      <source>блокировке ККТ.</source>
      <translation>the register being locked.</translation>
    </message>
    <message>
      <source>Вы уверены, что хотите продолжить?</source>
      <translation>Are you sure you want to continue?</translation>
    </message>
    <message>
      <source>Создать оплату</source>
      <translation>Create payment</translation>
    </message>
    <message>
      <source>Создать оплату по ссылке</source>
      <translation>Create payment by link</translation>
    </message>
    <message>
      <source>Проверить статус</source>
      <translation>Check status</translation>
    </message>
    <message>
      <source>Отмена операции</source>
      <translation>Cancel operation</translation>
    </message>
    <message>
      <source>Возврат</source>
      <translation>Refund</translation>
    </message>
    <message>
      <source>Создать кассовую ссылку</source>
      <translation>Create cash register link</translation>
    </message>
    <message>
      <source>Показать кассовую ссылку</source>
      <translation>Show cash register link</translation>
    </message>
    <message>
      <source>Распечатать QR на ККТ</source>
      <translation>Print QR on the register</translation>
    </message>
    <message>
      <source>Сумма, руб:</source>
      <translation>Amount, RUB:</translation>
    </message>
    <message>
      <source>ID платежа на сервере:</source>
      <translation>Payment ID on the server:</translation>
    </message>
    <message>
      <source>ID платежа Клиента:</source>
      <translation>Client payment ID:</translation>
    </message>
    <message>
      <source>Кассовая ссылка:</source>
      <translation>Cash register link:</translation>
    </message>
    <message>
      <source>Будет введен пароль налогового инспектора (%d)</source>
      <translation>The tax inspector's password (%d) will be entered</translation>
    </message>
    <message>
      <source>В случае ошибки принтер будет заблокирован до ввода правильного пароля.</source>
      <translation>If it is wrong, the printer will be blocked until the right password is entered.</translation>
    </message>
    <message>
      <source>Продолжить?</source>
      <translation>Continue?</translation>
    </message>
    <message>
      <source>НИ</source>
      <translation>TI</translation>
    </message>
    <message>
      <source>короткий</source>
      <translation>short</translation>
    </message>
    <message>
      <source>длинный</source>
      <translation>long</translation>
    </message>
    <message>
      <source>Фискализация</source>
      <translation>Fiscalization</translation>
    </message>
    <message>
      <source>Параметры фискализации</source>
      <translation>Fiscalization parameters</translation>
    </message>
    <message>
      <source>Получить диапазон дат и смен</source>
      <translation>Get the range of dates and shifts</translation>
    </message>
    <message>
      <source>Отчёт по диапазону дат</source>
      <translation>Report by date range</translation>
    </message>
    <message>
      <source>Отчёт по диапазону смен</source>
      <translation>Report by shift range</translation>
    </message>
    <message>
      <source>Прервать полный отчёт</source>
      <translation>Interrupt the full report</translation>
    </message>
    <message>
      <source>Оперативный отчет НИ</source>
      <translation>TI operational report</translation>
    </message>
    <message>
      <source>Новый пароль НИ:</source>
      <translation>New TI password:</translation>
    </message>
    <message>
      <source>Количество оставшихся фискализаций:</source>
      <translation>Fiscalizations left:</translation>
    </message>
    <message>
      <source>Номер смены перед фискализацией:</source>
      <translation>Shift number before fiscalization:</translation>
    </message>
    <message>
      <source>Дата фискализации:</source>
      <translation>Fiscalization date:</translation>
    </message>
    <message>
      <source>Фискальный отчет</source>
      <translation>Fiscal report</translation>
    </message>
    <message>
      <source>Начальная дата:</source>
      <translation>First date:</translation>
    </message>
    <message>
      <source>Конечная дата:</source>
      <translation>Last date:</translation>
    </message>
    <message>
      <source>Начальная смена:</source>
      <translation>First shift:</translation>
    </message>
    <message>
      <source>Конечная смена:</source>
      <translation>Last shift:</translation>
    </message>
    <message>
      <source>Фискализацию аппарата нельзя отменить.</source>
      <translation>The fiscalization of the device cannot be undone.</translation>
    </message>
    <message>
      <source>Вы хотите продолжить?</source>
      <translation>Do you want to continue?</translation>
    </message>
    <message>
      <source>Новый пароль НИ</source>
      <translation>New TI password</translation>
    </message>
    <message>
      <source>НИ 2</source>
      <translation>TI 2</translation>
    </message>
    <message>
      <source>Запрос короткого отчета по диапазону смен</source>
      <translation>Request a short report by shift range</translation>
    </message>
    <message>
      <source>Запрос короткого отчета по диапазону дат</source>
      <translation>Request a short report by date range</translation>
    </message>
    <message>
      <source>Чтение параметров активизации ЭКЛЗ</source>
      <translation>Read the EKLZ activation parameters</translation>
    </message>
    <message>
      <source>Короткий отчет</source>
      <translation>Short report</translation>
    </message>
    <message>
      <source>Продажа:</source>
      <translation>Sale:</translation>
    </message>
    <message>
      <source>Покупка:</source>
      <translation>Purchase:</translation>
    </message>
    <message>
      <source>Возврат продаж:</source>
      <translation>Sale returns:</translation>
    </message>
    <message>
      <source>Возврат покупок:</source>
      <translation>Purchase returns:</translation>
    </message>
    <message>
      <source>Активизация ЭКЛЗ</source>
      <translation>EKLZ activation</translation>
    </message>
    <message>
      <source>№ активизации:</source>
      <translation>Activation no.:</translation>
    </message>
    <message>
      <source>Дата:</source>
      <translation>Date:</translation>
    </message>
    <message>
      <source>Регистр. номер:</source>
      <translation>Reg. number:</translation>
    </message>
  </context>
</TS>
