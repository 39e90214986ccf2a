<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
  <context>
    <name>sysmessages</name>
    <message>
      <source>Нет такого файла или каталога</source>
      <translation>No such file or directory</translation>
    </message>
    <message>
      <source>Доступ запрещен</source>
      <translation>Permission denied</translation>
    </message>
    <message>
      <source>Операция не позволена</source>
      <translation>Operation not permitted</translation>
    </message>
    <message>
      <source>В соединении отказано</source>
      <translation>Connection refused</translation>
    </message>
    <message>
      <source>Время ожидания соединения истекло</source>
      <translation>Connection timed out</translation>
    </message>
    <message>
      <source>Нет маршрута до узла</source>
      <translation>No route to host</translation>
    </message>
    <message>
      <source>Сеть недоступна</source>
      <translation>Network is unreachable</translation>
    </message>
    <message>
      <source>Соединение сброшено другой стороной</source>
      <translation>Connection reset by peer</translation>
    </message>
    <message>
      <source>Канал разорван</source>
      <translation>Broken pipe</translation>
    </message>
    <message>
      <source>Устройство или ресурс занято</source>
      <translation>Device or resource busy</translation>
    </message>
    <message>
      <source>Нет такого устройства</source>
      <translation>No such device</translation>
    </message>
    <message>
      <source>Нет такого устройства или адреса</source>
      <translation>No such device or address</translation>
    </message>
    <message>
      <source>Ошибка ввода-вывода</source>
      <translation>Input/output error</translation>
    </message>
    <message>
      <source>Это каталог</source>
      <translation>Is a directory</translation>
    </message>
    <message>
      <source>Это не каталог</source>
      <translation>Not a directory</translation>
    </message>
    <message>
      <source>На устройстве не осталось места</source>
      <translation>No space left on device</translation>
    </message>
    <message>
      <source>Файловая система доступна только для чтения</source>
      <translation>Read-only file system</translation>
    </message>
    <message>
      <source>Файл уже существует</source>
      <translation>File exists</translation>
    </message>
    <message>
      <source>Адрес уже используется</source>
      <translation>Address already in use</translation>
    </message>
    <message>
      <source>Невозможно назначить запрошенный адрес</source>
      <translation>Cannot assign requested address</translation>
    </message>
    <message>
      <source>Ресурс временно недоступен</source>
      <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
      <source>Недопустимый аргумент</source>
      <translation>Invalid argument</translation>
    </message>
    <message>
      <source>Слишком много открытых файлов</source>
      <translation>Too many open files</translation>
    </message>
    <message>
      <source>Слишком длинное имя файла</source>
      <translation>File name too long</translation>
    </message>
    <message>
      <source>Устройство не поддерживает эту операцию</source>
      <translation>Inappropriate ioctl for device</translation>
    </message>
    <message>
      <source>Неизвестная ошибка</source>
      <translation>Unknown error</translation>
    </message>
    <message>
      <source>Узел не найден</source>
      <translation>Host not found</translation>
    </message>
    <message>
      <source>Удаленный узел закрыл соединение</source>
      <translation>The remote host closed the connection</translation>
    </message>
    <message>
      <source>Время ожидания операции сокета истекло</source>
      <translation>Socket operation timed out</translation>
    </message>
    <message>
      <source>Адрес защищен</source>
      <translation>The address is protected</translation>
    </message>
    <message>
      <source>Адрес недоступен</source>
      <translation>The address is not available</translation>
    </message>
    <message>
      <source>Операция с сокетом не поддерживается</source>
      <translation>Operation on socket is not supported</translation>
    </message>
    <message>
      <source>Неподдерживаемый формат изображения</source>
      <translation>Unsupported image format</translation>
    </message>
    <message>
      <source>Не удалось прочитать данные изображения</source>
      <translation>Unable to read image data</translation>
    </message>
    <message>
      <source>Файл не найден</source>
      <translation>File not found</translation>
    </message>
    <message>
      <source>Неверный размер файла</source>
      <translation>Invalid file size</translation>
    </message>
  </context>
  <context>
    <name>brentatest</name>
    <message>
      <source>Выполняется: %1</source>
      <translation>Running: %1</translation>
    </message>
    <message>
      <source>Неверный размер файла</source>
      <translation>Invalid file size</translation>
    </message>
    <message>
      <source>подключено к серверу %1, порт %2</source>
      <translation>connected to server %1, port %2</translation>
    </message>
    <message>
      <source>Объект драйвера уже создан</source>
      <translation>The driver object already exists</translation>
    </message>
    <message>
      <source>Объект драйвера создан</source>
      <translation>The driver object has been created</translation>
    </message>
    <message>
      <source>Строка как байты (кодировка ККТ)</source>
      <translation>String as bytes (the register's code page)</translation>
    </message>
  </context>
</TS>
