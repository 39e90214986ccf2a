<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
  <context>
    <name>brentatest</name>
    <message>
      <source>регистрация ФН</source>
      <translation>FN registration</translation>
    </message>
    <message>
      <source>откр. смены</source>
      <translation>shift opening</translation>
    </message>
    <message>
      <source>чек</source>
      <translation>receipt</translation>
    </message>
    <message>
      <source>БСО</source>
      <translation>SRF</translation>
    </message>
    <message>
      <source>закр. смены</source>
      <translation>shift closing</translation>
    </message>
    <message>
      <source>закр. фн</source>
      <translation>FN closing</translation>
    </message>
    <message>
      <source>подтв. оператора</source>
      <translation>operator confirmation</translation>
    </message>
    <message>
      <source>изм. парам. регистрации</source>
      <translation>registration change</translation>
    </message>
    <message>
      <source>отч. о тек. сост. расч.</source>
      <translation>calculation state report</translation>
    </message>
    <message>
      <source>чек корр.</source>
      <translation>correction receipt</translation>
    </message>
    <message>
      <source>БСО корр.</source>
      <translation>SRF correction</translation>
    </message>
    <message>
      <source>неизв.</source>
      <translation>unknown</translation>
    </message>
    <message>
      <source> прихода</source>
      <translation> of income</translation>
    </message>
    <message>
      <source> возвр. прихода</source>
      <translation> of income return</translation>
    </message>
    <message>
      <source> расхода</source>
      <translation> of expense</translation>
    </message>
    <message>
      <source> возвр. расхода</source>
      <translation> of expense return</translation>
    </message>
    <message>
      <source>Данные</source>
      <translation>Data</translation>
    </message>
    <message>
      <source>Показ. номера тегов</source>
      <translation>Show tag numbers</translation>
    </message>
    <message>
      <source>№Док.</source>
      <translation>Doc. No.</translation>
    </message>
    <message>
      <source>Тип документа</source>
      <translation>Document type</translation>
    </message>
    <message>
      <source>Длина док-та</source>
      <translation>Document length</translation>
    </message>
    <message>
      <source>Документы ФН:</source>
      <translation>FN documents:</translation>
    </message>
    <message>
      <source>Тип</source>
      <translation>Type</translation>
    </message>
    <message>
      <source>Сумма</source>
      <translation>Sum</translation>
    </message>
    <message>
      <source>ФП</source>
      <translation>FS</translation>
    </message>
    <message>
      <source>Обновить список</source>
      <translation>Refresh list</translation>
    </message>
    <message>
      <source>Сохранить в файл...</source>
      <translation>Save to file...</translation>
    </message>
    <message>
      <source>Данные TLV (HEX):</source>
      <translation>TLV data (HEX):</translation>
    </message>
    <message>
      <source>Hex files (*.hex)</source>
      <translation>Hex files (*.hex)</translation>
    </message>
    <message>
      <source>Все файлы (*.*)</source>
      <translation>All files (*.*)</translation>
    </message>
    <message>
      <source>В ФН нет документов</source>
      <translation>The FN holds no documents</translation>
    </message>
    <message>
      <source>Чтение </source>
      <translation>Reading </translation>
    </message>
    <message>
      <source>Передать данные TLV</source>
      <translation>Send TLV data</translation>
    </message>
    <message>
      <source>ПередатьTLV прив. к операции</source>
      <translation>Send TLV bound to operation</translation>
    </message>
    <message>
      <source>Запросить фиск. документ в TLV </source>
      <translation>Request fiscal document as TLV </translation>
    </message>
    <message>
      <source>Прочитать весь фиск. док. в TLV</source>
      <translation>Read whole fiscal doc. as TLV</translation>
    </message>
    <message>
      <source>Прочитать фиск. документ</source>
      <translation>Read fiscal document</translation>
    </message>
    <message>
      <source>Прочитать и распечатать ФД</source>
      <translation>Read and print FD</translation>
    </message>
    <message>
      <source>Прочитать последний документ</source>
      <translation>Read last document</translation>
    </message>
    <message>
      <source>Распечатать последний документ</source>
      <translation>Print last document</translation>
    </message>
    <message>
      <source>Неверный формат квитанции</source>
      <translation>Invalid ticket format</translation>
    </message>
    <message>
      <source>Неверный номер ФД</source>
      <translation>Invalid FD number</translation>
    </message>
    <message>
      <source>Неверный CRC</source>
      <translation>Invalid CRC</translation>
    </message>
    <message>
      <source>Неверный ИНН ОФД</source>
      <translation>Invalid OFD INN</translation>
    </message>
    <message>
      <source>Неизвестный код ошибки</source>
      <translation>Unknown error code</translation>
    </message>
    <message>
      <source>ОФД</source>
      <translation>OFD</translation>
    </message>
    <message>
      <source>№ФД:</source>
      <translation>FD No.:</translation>
    </message>
    <message>
      <source>Квитанция</source>
      <translation>Ticket</translation>
    </message>
    <message>
      <source>Фискальный признак ОФД</source>
      <translation>OFD fiscal sign</translation>
    </message>
    <message>
      <source>Статус инф. обмена</source>
      <translation>Exchange status</translation>
    </message>
    <message>
      <source>Состояние чтения сообщения</source>
      <translation>Message reading state</translation>
    </message>
    <message>
      <source>Количество сообщений для ОФД</source>
      <translation>Messages for the OFD</translation>
    </message>
    <message>
      <source>Номер документа для ОФД первого в очереди</source>
      <translation>First queued document number</translation>
    </message>
    <message>
      <source>Дата и время документа для ОФД первого в очереди</source>
      <translation>First queued document date and time</translation>
    </message>
    <message>
      <source> Лог обмена с ОФД</source>
      <translation> OFD exchange log</translation>
    </message>
    <message>
      <source>0, Нет ошибок</source>
      <translation>0, No errors</translation>
    </message>
    <message>
      <source> Код ответа ОФД: </source>
      <translation> OFD answer code: </translation>
    </message>
    <message>
      <source> Параметры обмена с ОФД</source>
      <translation> OFD exchange settings</translation>
    </message>
    <message>
      <source> ИНН ОФД    : </source>
      <translation> OFD INN    : </translation>
    </message>
    <message>
      <source> Сервер ОФД : </source>
      <translation> OFD server : </translation>
    </message>
    <message>
      <source> Порт ОФД   : </source>
      <translation> OFD port   : </translation>
    </message>
    <message>
      <source> IP KKT     : Статический</source>
      <translation> IP KKT     : Static</translation>
    </message>
    <message>
      <source> IP KKT     : Динамический</source>
      <translation> IP KKT     : Dynamic</translation>
    </message>
    <message>
      <source> IP ККТ     : </source>
      <translation> IP KKT     : </translation>
    </message>
    <message>
      <source> Socks5 клиент: Включен</source>
      <translation> Socks5 client: On</translation>
    </message>
    <message>
      <source> Socks5 клиент: Выключен</source>
      <translation> Socks5 client: Off</translation>
    </message>
    <message>
      <source> IP Socks5  : </source>
      <translation> IP Socks5  : </translation>
    </message>
    <message>
      <source> Порт Socks5: </source>
      <translation> Socks5 port: </translation>
    </message>
    <message>
      <source>Служба не установлена</source>
      <translation>Service not installed</translation>
    </message>
    <message>
      <source>Служба запущена</source>
      <translation>Service running</translation>
    </message>
    <message>
      <source>Служба остановлена</source>
      <translation>Service stopped</translation>
    </message>
    <message>
      <source>Получить статус инф. обмена</source>
      <translation>Get exchange status</translation>
    </message>
    <message>
      <source>Запрос кол-ва неподтвержденных ФД</source>
      <translation>Request unconfirmed FD count</translation>
    </message>
    <message>
      <source>Получить сост. передачи уведомлений</source>
      <translation>Get notification exchange state</translation>
    </message>
    <message>
      <source>Получить статус инф. обмена (расш.)</source>
      <translation>Get exchange status (ext.)</translation>
    </message>
    <message>
      <source>Получить квитанцию ОФД по номеру ФД</source>
      <translation>Get OFD ticket by FD number</translation>
    </message>
    <message>
      <source>Распечатать подтв. оператора по номеру ФД</source>
      <translation>Print operator confirmation by FD number</translation>
    </message>
    <message>
      <source>Печать</source>
      <translation>Print</translation>
    </message>
    <message>
      <source>Транспортное соединение установлено</source>
      <translation>Transport connection established</translation>
    </message>
    <message>
      <source>Есть сообщение для передачи в ОФД</source>
      <translation>Message for the OFD waiting</translation>
    </message>
    <message>
      <source>Ожидание ответного сообщения от ОФД</source>
      <translation>Awaiting the OFD answer</translation>
    </message>
    <message>
      <source>Есть команда от ОФД</source>
      <translation>Command from the OFD</translation>
    </message>
    <message>
      <source>Изменились настройки соединения с ОФД</source>
      <translation>OFD connection settings changed</translation>
    </message>
    <message>
      <source>Ожидание ответа на команду от ОФД</source>
      <translation>Awaiting answer to OFD command</translation>
    </message>
    <message>
      <source>Архив ФН</source>
      <translation>FN archive</translation>
    </message>
    <message>
      <source>Включать только чеки с тегом 1162</source>
      <translation>Only receipts with tag 1162</translation>
    </message>
    <message>
      <source>Сохранить архив ФН в файл</source>
      <translation>Save the FN archive to a file</translation>
    </message>
    <message>
      <source>Выгрузка архива ФН (для ЦРПТ)</source>
      <translation>FN archive unloading (for the marking operator)</translation>
    </message>
    <message>
      <source>Номер первого ФД:</source>
      <translation>First FD number:</translation>
    </message>
    <message>
      <source>Номер последнего ФД:</source>
      <translation>Last FD number:</translation>
    </message>
    <message>
      <source>Выгрузить все уведомления</source>
      <translation>Unload all notifications</translation>
    </message>
    <message>
      <source>Отчет о реализации маркированного товара (ФФД 1.2)</source>
      <translation>Marked goods sales report (FFD 1.2)</translation>
    </message>
    <message>
      <source>Номер первого увед.:</source>
      <translation>First notification No.:</translation>
    </message>
    <message>
      <source>Кол-во уведомлений:</source>
      <translation>Notification count:</translation>
    </message>
    <message>
      <source>Отчет о считывании ФД (*.crpt)</source>
      <translation>FD reading report (*.crpt)</translation>
    </message>
    <message>
      <source>Отчет о считывании ФД (*.txt)</source>
      <translation>FD reading report (*.txt)</translation>
    </message>
    <message>
      <source>Номер последнего документа не может быть меньше номера первого документа</source>
      <translation>The last document number cannot be below the first document number</translation>
    </message>
    <message>
      <source>Файл успешно сохранен</source>
      <translation>File saved successfully</translation>
    </message>
    <message>
      <source>Прервано пользователем</source>
      <translation>Interrupted by the user</translation>
    </message>
    <message>
      <source>Прочитать номер последнего ФД</source>
      <translation>Read last FD number</translation>
    </message>
    <message>
      <source>Прочитать и сохранить архив ФН в файл...</source>
      <translation>Read and save the FN archive to a file...</translation>
    </message>
    <message>
      <source>Запросить кол-во уведомлений</source>
      <translation>Request notification count</translation>
    </message>
    <message>
      <source>Выгрузить уведомления в файл...</source>
      <translation>Unload notifications to a file...</translation>
    </message>
    <message>
      <source>Выберите диапазон документов</source>
      <translation>Choose the document range</translation>
    </message>
    <message>
      <source>Отмена</source>
      <translation>Cancel</translation>
    </message>
    <message>
      <source>Выберите диапазон документов:</source>
      <translation>Choose the document range:</translation>
    </message>
    <message>
      <source>В ФН доступно </source>
      <translation>The FN holds </translation>
    </message>
    <message>
      <source> документов</source>
      <translation> documents</translation>
    </message>
    <message>
      <source>Нет ни одного уведомления</source>
      <translation>No notifications</translation>
    </message>
  </context>
</TS>
