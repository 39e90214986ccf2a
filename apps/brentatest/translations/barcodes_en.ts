<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
  <context>
    <name>brentatest</name>
    <message>
      <source>По центру</source>
      <translation>Centre</translation>
    </message>
    <message>
      <source>Влево</source>
      <translation>Left</translation>
    </message>
    <message>
      <source>Вправо</source>
      <translation>Right</translation>
    </message>
    <message>
      <source>по центру</source>
      <translation>centre</translation>
    </message>
    <message>
      <source>влево</source>
      <translation>left</translation>
    </message>
    <message>
      <source>вправо</source>
      <translation>right</translation>
    </message>
    <message>
      <source>Файл слишком велик: %d байт, не более %d байт</source>
      <translation>File too large: %d bytes, at most %d bytes</translation>
    </message>
    <message>
      <source>Файл открыт, длина %d байт</source>
      <translation>File opened, length %d bytes</translation>
    </message>
    <message>
      <source>Штрихкод</source>
      <translation>Barcode</translation>
    </message>
    <message>
      <source>0. Code128A (только линии)</source>
      <translation>0. Code128A (lines only)</translation>
    </message>
    <message>
      <source>1. Code128B (только линии)</source>
      <translation>1. Code128B (lines only)</translation>
    </message>
    <message>
      <source>2. Code128C (только линии)</source>
      <translation>2. Code128C (lines only)</translation>
    </message>
    <message>
      <source>3. QR Code (только графика)</source>
      <translation>3. QR Code (graphics only)</translation>
    </message>
    <message>
      <source>4. Code128 auto</source>
      <translation>4. Code128 auto</translation>
    </message>
    <message>
      <source>5. Code39</source>
      <translation>5. Code39</translation>
    </message>
    <message>
      <source>6. Code93</source>
      <translation>6. Code93</translation>
    </message>
    <message>
      <source>7. ITF14</source>
      <translation>7. ITF14</translation>
    </message>
    <message>
      <source>8. UPCA</source>
      <translation>8. UPCA</translation>
    </message>
    <message>
      <source>9. UPCE</source>
      <translation>9. UPCE</translation>
    </message>
    <message>
      <source>10. PDF417 (только графика)</source>
      <translation>10. PDF417 (graphics only)</translation>
    </message>
    <message>
      <source>11. AZTEC (только графика)</source>
      <translation>11. AZTEC (graphics only)</translation>
    </message>
    <message>
      <source>12. ITF 2 of 5 Interleaved</source>
      <translation>12. ITF 2 of 5 Interleaved</translation>
    </message>
    <message>
      <source>не печатать</source>
      <translation>do not print</translation>
    </message>
    <message>
      <source>под штрихкодом</source>
      <translation>below the barcode</translation>
    </message>
    <message>
      <source>над штрихкодом</source>
      <translation>above the barcode</translation>
    </message>
    <message>
      <source>под и над штрихкодом</source>
      <translation>below and above the barcode</translation>
    </message>
    <message>
      <source>Выполнять отрезку</source>
      <translation>Cut paper</translation>
    </message>
    <message>
      <source>Печатать максимальную ширину</source>
      <translation>Print maximum width</translation>
    </message>
    <message>
      <source>Данные штрихкода:</source>
      <translation>Barcode data:</translation>
    </message>
    <message>
      <source>Тип штрихкода:</source>
      <translation>Barcode type:</translation>
    </message>
    <message>
      <source>Ширина штриха, точек:</source>
      <translation>Bar width, dots:</translation>
    </message>
    <message>
      <source>Высота штрихкода, точек:</source>
      <translation>Barcode height, dots:</translation>
    </message>
    <message>
      <source>Номер первой линии:</source>
      <translation>First line number:</translation>
    </message>
    <message>
      <source>Выравнивание:</source>
      <translation>Alignment:</translation>
    </message>
    <message>
      <source>Печать текста:</source>
      <translation>Print text:</translation>
    </message>
    <message>
      <source>Печать штрихкода графикой</source>
      <translation>Print barcode as graphics</translation>
    </message>
    <message>
      <source>Печать штрихкода линией</source>
      <translation>Print barcode as lines</translation>
    </message>
    <message>
      <source>Печать штрихкода (EAN13)</source>
      <translation>Print barcode (EAN13)</translation>
    </message>
    <message>
      <source>Штрихкод 2</source>
      <translation>Barcode 2</translation>
    </message>
    <message>
      <source>Шрифт HRI</source>
      <translation>HRI font</translation>
    </message>
    <message>
      <source>Позиция HRI:</source>
      <translation>HRI position:</translation>
    </message>
    <message>
      <source>Печать штрихкода средствами принтера</source>
      <translation>Print barcode by the printer</translation>
    </message>
    <message>
      <source>Печатать все штрих-коды</source>
      <translation>Print all barcodes</translation>
    </message>
    <message>
      <source>2D штрихкод</source>
      <translation>2D barcode</translation>
    </message>
    <message>
      <source>ЕГАИС</source>
      <translation>EGAIS</translation>
    </message>
    <message>
      <source>Длина данных:</source>
      <translation>Data length:</translation>
    </message>
    <message>
      <source>Начальный блок:</source>
      <translation>Start block:</translation>
    </message>
    <message>
      <source>Файл не открыт</source>
      <translation>File not opened</translation>
    </message>
    <message>
      <source>Загрузить данные</source>
      <translation>Load data</translation>
    </message>
    <message>
      <source>Распечатать ШК</source>
      <translation>Print barcode</translation>
    </message>
    <message>
      <source>Строка</source>
      <translation>String</translation>
    </message>
    <message>
      <source>Количество столбцов:</source>
      <translation>Column count:</translation>
    </message>
    <message>
      <source>Количество рядов:</source>
      <translation>Row count:</translation>
    </message>
    <message>
      <source>Ширина:</source>
      <translation>Width:</translation>
    </message>
    <message>
      <source>Высота:</source>
      <translation>Height:</translation>
    </message>
    <message>
      <source>Ур. коррекц. ошибок:</source>
      <translation>Error correction level:</translation>
    </message>
    <message>
      <source>Схема кодирования:</source>
      <translation>Encoding scheme:</translation>
    </message>
    <message>
      <source>Поворот:</source>
      <translation>Rotation:</translation>
    </message>
    <message>
      <source>Размер точки:</source>
      <translation>Dot size:</translation>
    </message>
    <message>
      <source>Размер символа:</source>
      <translation>Symbol size:</translation>
    </message>
    <message>
      <source>Не используется</source>
      <translation>Not used</translation>
    </message>
    <message>
      <source>Версия, 0=авто:</source>
      <translation>Version, 0=auto:</translation>
    </message>
    <message>
      <source>Маска, 0=авто:</source>
      <translation>Mask, 0=auto:</translation>
    </message>
    <message>
      <source>Размер точки, 3-8:</source>
      <translation>Dot size, 3-8:</translation>
    </message>
    <message>
      <source>Ур. коррекц. ошибок, 0-3:</source>
      <translation>Error correction level, 0-3:</translation>
    </message>
    <message>
      <source>Печать штрих-кода PDF417 на принтере VKP80</source>
      <translation>Printing a PDF417 barcode on a VKP80 printer</translation>
    </message>
    <message>
      <source>0, autoselect</source>
      <translation>0, autoselect</translation>
    </message>
    <message>
      <source>Количество колонок, 0..30:</source>
      <translation>Column count, 0..30:</translation>
    </message>
    <message>
      <source>Количество рядов, 0, 3..90:</source>
      <translation>Row count, 0, 3..90:</translation>
    </message>
    <message>
      <source>Ширина модуля, 2..8:</source>
      <translation>Module width, 2..8:</translation>
    </message>
    <message>
      <source>Высота символа, 2..8:</source>
      <translation>Symbol height, 2..8:</translation>
    </message>
    <message>
      <source>Уровень коррекции ошибок:</source>
      <translation>Error correction level:</translation>
    </message>
    <message>
      <source>Напечатать</source>
      <translation>Print</translation>
    </message>
    <message>
      <source>Выполнить отрезку</source>
      <translation>Cut paper now</translation>
    </message>
  </context>
</TS>
