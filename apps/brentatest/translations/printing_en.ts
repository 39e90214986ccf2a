<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
  <context>
    <name>brentatest</name>
    <message>
      <source>Текст</source>
      <translation>Text</translation>
    </message>
    <message>
      <source>Чековая лента</source>
      <translation>Receipt ribbon</translation>
    </message>
    <message>
      <source>ПД</source>
      <translation>Slip</translation>
    </message>
    <message>
      <source>Переносить строки</source>
      <translation>Wrap lines</translation>
    </message>
    <message>
      <source>Отложенная печать</source>
      <translation>Delayed print</translation>
    </message>
    <message>
      <source>Слип-чек</source>
      <translation>Slip check</translation>
    </message>
    <message>
      <source>Печать строк</source>
      <translation>Printing strings</translation>
    </message>
    <message>
      <source>Шрифт:</source>
      <translation>Font:</translation>
    </message>
    <message>
      <source>Открыть файл</source>
      <translation>Open file</translation>
    </message>
    <message>
      <source>Сохранить в файл</source>
      <translation>Save to file</translation>
    </message>
    <message>
      <source>Нефискальный документ</source>
      <translation>Non-fiscal document</translation>
    </message>
    <message>
      <source>Открыть нефискальный документ</source>
      <translation>Open non-fiscal document</translation>
    </message>
    <message>
      <source>Закрыть нефискальный документ</source>
      <translation>Close non-fiscal document</translation>
    </message>
    <message>
      <source>Печать строки</source>
      <translation>Print string</translation>
    </message>
    <message>
      <source>Жирная строка</source>
      <translation>Bold string</translation>
    </message>
    <message>
      <source>Строка шрифтом</source>
      <translation>String in font</translation>
    </message>
    <message>
      <source>Печать строки c переносом</source>
      <translation>Print string with wrap</translation>
    </message>
    <message>
      <source>Клише</source>
      <translation>Cliché</translation>
    </message>
    <message>
      <source>Заголовок документа</source>
      <translation>Document title</translation>
    </message>
    <message>
      <source>С рекламным текстом</source>
      <translation>With advertising text</translation>
    </message>
    <message>
      <source>Печать заголовка</source>
      <translation>Print title</translation>
    </message>
    <message>
      <source>Печать клише</source>
      <translation>Print cliché</translation>
    </message>
    <message>
      <source>Печать рекламного текста</source>
      <translation>Print advertising text</translation>
    </message>
    <message>
      <source>Конец документа</source>
      <translation>End of document</translation>
    </message>
    <message>
      <source>Печать заголовка 2</source>
      <translation>Print title 2</translation>
    </message>
    <message>
      <source>Заголовок:</source>
      <translation>Title:</translation>
    </message>
    <message>
      <source>Номер документа:</source>
      <translation>Document number:</translation>
    </message>
    <message>
      <source>Сквозной номер:</source>
      <translation>Through number:</translation>
    </message>
    <message>
      <source>Реквизиты</source>
      <translation>Attributes</translation>
    </message>
    <message>
      <source>Печать реквизита</source>
      <translation>Print attribute</translation>
    </message>
    <message>
      <source>Номер реквизита, 0..255:</source>
      <translation>Attribute number, 0..255:</translation>
    </message>
    <message>
      <source>Значение реквизита:</source>
      <translation>Attribute value:</translation>
    </message>
    <message>
      <source>Буфер</source>
      <translation>Buffer</translation>
    </message>
    <message>
      <source>Без изменений</source>
      <translation>Unchanged</translation>
    </message>
    <message>
      <source>Только текст</source>
      <translation>Text only</translation>
    </message>
    <message>
      <source>Все символы</source>
      <translation>All characters</translation>
    </message>
    <message>
      <source>Получить количество строк</source>
      <translation>Get line count</translation>
    </message>
    <message>
      <source>Получить строку по номеру</source>
      <translation>Get line by number</translation>
    </message>
    <message>
      <source>Получить весь буфер</source>
      <translation>Get whole buffer</translation>
    </message>
    <message>
      <source>Очистить буфер печати</source>
      <translation>Clear print buffer</translation>
    </message>
    <message>
      <source>Номер строки:</source>
      <translation>Line number:</translation>
    </message>
    <message>
      <source>Формат строки:</source>
      <translation>Line format:</translation>
    </message>
    <message>
      <source>Количество строк в буфере печати</source>
      <translation>Lines in the print buffer</translation>
    </message>
    <message>
      <source>Количество напечатанных строк</source>
      <translation>Lines printed</translation>
    </message>
    <message>
      <source>Операции</source>
      <translation>Operations</translation>
    </message>
    <message>
      <source>Продвижение</source>
      <translation>Feed</translation>
    </message>
    <message>
      <source>Подкладной документ</source>
      <translation>Slip document</translation>
    </message>
    <message>
      <source>Продвинуть документ</source>
      <translation>Feed document</translation>
    </message>
    <message>
      <source>Тестовый прогон</source>
      <translation>Test run</translation>
    </message>
    <message>
      <source>Период прогона в минутах:</source>
      <translation>Run period in minutes:</translation>
    </message>
    <message>
      <source>полная</source>
      <translation>full</translation>
    </message>
    <message>
      <source>неполная</source>
      <translation>partial</translation>
    </message>
    <message>
      <source>Очистка</source>
      <translation>Clear</translation>
    </message>
    <message>
      <source>Отрезать чек</source>
      <translation>Cut receipt</translation>
    </message>
    <message>
      <source>Операция с контрольной лентой</source>
      <translation>Journal ribbon operation</translation>
    </message>
    <message>
      <source>Тип отрезки:</source>
      <translation>Cut type:</translation>
    </message>
    <message>
      <source>Тип операции:</source>
      <translation>Operation type:</translation>
    </message>
    <message>
      <source>Тесты</source>
      <translation>Tests</translation>
    </message>
    <message>
      <source>Печать с блокировкой</source>
      <translation>Printing with lock</translation>
    </message>
    <message>
      <source>Скорость печати</source>
      <translation>Print speed</translation>
    </message>
    <message>
      <source>Тест скорости печати</source>
      <translation>Print speed test</translation>
    </message>
    <message>
      <source>Скорость печати, строк/сек:</source>
      <translation>Print speed, lines/s:</translation>
    </message>
    <message>
      <source>Тест печати шрифтов</source>
      <translation>Font print test</translation>
    </message>
    <message>
      <source>%d: Строка для печати(ID:%d)</source>
      <translation>%d: String for printing(ID:%d)</translation>
    </message>
    <message>
      <source>Строка </source>
      <translation>Line </translation>
    </message>
    <message>
      <source>Кодировки</source>
      <translation>Encodings</translation>
    </message>
    <message>
      <source>Загрузить</source>
      <translation>Load</translation>
    </message>
    <message>
      <source>Шрифт (Font)</source>
      <translation>Font</translation>
    </message>
    <message>
      <source>Кодовая страница</source>
      <translation>Code page</translation>
    </message>
    <message>
      <source>Кодовая страница ФР</source>
      <translation>Device code page</translation>
    </message>
    <message>
      <source>Армянский текст</source>
      <translation>Armenian text</translation>
    </message>
    <message>
      <source>Линия</source>
      <translation>Line</translation>
    </message>
    <message>
      <source>Печать произвольной линии</source>
      <translation>Printing an arbitrary line</translation>
    </message>
    <message>
      <source>Данные, Hex:</source>
      <translation>Data, hex:</translation>
    </message>
    <message>
      <source>Количество, 0..65535:</source>
      <translation>Count, 0..65535:</translation>
    </message>
    <message>
      <source>Переворачивать байты</source>
      <translation>Swap bytes</translation>
    </message>
    <message>
      <source>Печать линии</source>
      <translation>Print line</translation>
    </message>
    <message>
      <source>Печать черной линии</source>
      <translation>Printing a black line</translation>
    </message>
    <message>
      <source>Количество линий:</source>
      <translation>Line count:</translation>
    </message>
    <message>
      <source>Длина линии, байт:</source>
      <translation>Line length, bytes:</translation>
    </message>
    <message>
      <source>Неверная длина линии</source>
      <translation>Invalid line length</translation>
    </message>
    <message>
      <source>Изображение</source>
      <translation>Image</translation>
    </message>
    <message>
      <source>Буфер расшир. графики</source>
      <translation>Extended graphics buffer</translation>
    </message>
    <message>
      <source>Буфер графики 512</source>
      <translation>Graphics 512 buffer</translation>
    </message>
    <message>
      <source>Монохромизировать1</source>
      <translation>Monochrome 1</translation>
    </message>
    <message>
      <source>Монохромизировать2</source>
      <translation>Monochrome 2</translation>
    </message>
    <message>
      <source>Загрузка изображения</source>
      <translation>Load image</translation>
    </message>
    <message>
      <source>Расширенная загрузка</source>
      <translation>Extended load</translation>
    </message>
    <message>
      <source>Загрузка одной командой</source>
      <translation>Load in one command</translation>
    </message>
    <message>
      <source>Загрузка графики 512</source>
      <translation>Load graphics 512</translation>
    </message>
    <message>
      <source>Печать изображения</source>
      <translation>Print image</translation>
    </message>
    <message>
      <source>Расширенная печать</source>
      <translation>Extended print</translation>
    </message>
    <message>
      <source>Печать с масштабир.</source>
      <translation>Print scaled</translation>
    </message>
    <message>
      <source>Печать графики 512</source>
      <translation>Print graphics 512</translation>
    </message>
    <message>
      <source>Изображения (*.bmp *.png *.jpg *.jpeg)</source>
      <translation>Images (*.bmp *.png *.jpg *.jpeg)</translation>
    </message>
    <message>
      <source>Не удалось открыть изображение</source>
      <translation>Could not open the image</translation>
    </message>
    <message>
      <source>Размер изображения:</source>
      <translation>Image size:</translation>
    </message>
    <message>
      <source>Графический буфер:</source>
      <translation>Graphics buffer:</translation>
    </message>
    <message>
      <source>№ первой строки:</source>
      <translation>First line No.:</translation>
    </message>
    <message>
      <source>№ посл. строки:</source>
      <translation>Last line No.:</translation>
    </message>
    <message>
      <source>Коэф. верт. масшт.:</source>
      <translation>Vert. scale factor:</translation>
    </message>
    <message>
      <source>Коэф. гориз. масшт.:</source>
      <translation>Horiz. scale factor:</translation>
    </message>
    <message>
      <source>Изображение из файла</source>
      <translation>Image from file</translation>
    </message>
    <message>
      <source>Центрировать</source>
      <translation>Centre</translation>
    </message>
    <message>
      <source>Прогресс</source>
      <translation>Progress</translation>
    </message>
    <message>
      <source>Номер первой строки:</source>
      <translation>First line number:</translation>
    </message>
    <message>
      <source>Номер последней строки:</source>
      <translation>Last line number:</translation>
    </message>
    <message>
      <source>Загрузить из файла</source>
      <translation>Load from file</translation>
    </message>
    <message>
      <source>Файл:</source>
      <translation>File:</translation>
    </message>
  </context>
</TS>
