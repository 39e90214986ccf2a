<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
  <context>
    <name>brentatest</name>
    <message>
      <source>Регистрация (устаревш.)</source>
      <translation>Registration (legacy)</translation>
    </message>
    <message>
      <source>Продажа</source>
      <translation>Sale</translation>
    </message>
    <message>
      <source>Покупка</source>
      <translation>Purchase</translation>
    </message>
    <message>
      <source>Возврат продажи</source>
      <translation>Sale return</translation>
    </message>
    <message>
      <source>Возврат покупки</source>
      <translation>Purchase return</translation>
    </message>
    <message>
      <source>Булка</source>
      <translation>Bun</translation>
    </message>
    <message>
      <source>нет</source>
      <translation>none</translation>
    </message>
    <message>
      <source>%1 группа</source>
      <translation>group %1</translation>
    </message>
    <message>
      <source>Исп. код товара</source>
      <translation>Use ware code</translation>
    </message>
    <message>
      <source>Сторно продажи</source>
      <translation>Sale storno</translation>
    </message>
    <message>
      <source>Сторно покупки</source>
      <translation>Purchase storno</translation>
    </message>
    <message>
      <source>Сторно возврата продажи</source>
      <translation>Sale return storno</translation>
    </message>
    <message>
      <source>Сторно возврата покупки</source>
      <translation>Purchase return storno</translation>
    </message>
    <message>
      <source>без номера</source>
      <translation>no number</translation>
    </message>
    <message>
      <source>№ ТРК</source>
      <translation>Pump no.</translation>
    </message>
    <message>
      <source>№ счета</source>
      <translation>Account no.</translation>
    </message>
    <message>
      <source>Налог%1:</source>
      <translation>Tax%1:</translation>
    </message>
    <message>
      <source>Сумма%1:</source>
      <translation>Sum%1:</translation>
    </message>
    <message>
      <source>Скидка на чек,%</source>
      <translation>Receipt discount, %</translation>
    </message>
    <message>
      <source>Строка:</source>
      <translation>Line:</translation>
    </message>
    <message>
      <source>Подытог:</source>
      <translation>Subtotal:</translation>
    </message>
    <message>
      <source>Сдача</source>
      <translation>Change</translation>
    </message>
    <message>
      <source>КПК:</source>
      <translation>KPK:</translation>
    </message>
    <message>
      <source>Абс. скидка (Бел.):</source>
      <translation>Abs. discount (Bel.):</translation>
    </message>
    <message>
      <source>Абс. надбавка (Бел.):</source>
      <translation>Abs. charge (Bel.):</translation>
    </message>
    <message>
      <source>Операция:</source>
      <translation>Operation:</translation>
    </message>
    <message>
      <source>Акциз:</source>
      <translation>Excise:</translation>
    </message>
    <message>
      <source>Штрихкод:</source>
      <translation>Barcode:</translation>
    </message>
    <message>
      <source>Исп. номер:</source>
      <translation>Use number:</translation>
    </message>
    <message>
      <source>Продажа (Точно)</source>
      <translation>Sale (exact)</translation>
    </message>
    <message>
      <source>Сторно</source>
      <translation>Storno</translation>
    </message>
    <message>
      <source>Скидка</source>
      <translation>Discount</translation>
    </message>
    <message>
      <source>Сторно скидки</source>
      <translation>Discount storno</translation>
    </message>
    <message>
      <source>Надбавка</source>
      <translation>Charge</translation>
    </message>
    <message>
      <source>Сторно надбавки</source>
      <translation>Charge storno</translation>
    </message>
    <message>
      <source>Аннулировать</source>
      <translation>Void</translation>
    </message>
    <message>
      <source>Печать копии чека</source>
      <translation>Print receipt copy</translation>
    </message>
    <message>
      <source>Гудок</source>
      <translation>Beep</translation>
    </message>
    <message>
      <source>Подакцизн. операция</source>
      <translation>Excise operation</translation>
    </message>
    <message>
      <source>Закрыть чек</source>
      <translation>Close receipt</translation>
    </message>
    <message>
      <source>Закр. чека c КПК</source>
      <translation>Close receipt with KPK</translation>
    </message>
    <message>
      <source>Закрыть чек расш.</source>
      <translation>Close receipt ext.</translation>
    </message>
    <message>
      <source>Закрыть чек Бел.</source>
      <translation>Close receipt Bel.</translation>
    </message>
    <message>
      <source>Сумма5 – Сумма16...</source>
      <translation>Sum5 – Sum16...</translation>
    </message>
    <message>
      <source>Коррекция надбавки</source>
      <translation>Charge correction</translation>
    </message>
    <message>
      <source>Коррекция скидки</source>
      <translation>Discount correction</translation>
    </message>
    <message>
      <source>Отменить чек</source>
      <translation>Cancel receipt</translation>
    </message>
    <message>
      <source>Цена</source>
      <translation>Price</translation>
    </message>
    <message>
      <source>Сумма %1</source>
      <translation>Sum %1</translation>
    </message>
    <message>
      <source>Скидка на чек</source>
      <translation>Receipt discount</translation>
    </message>
    <message>
      <source>Тестовый чек</source>
      <translation>Test receipt</translation>
    </message>
    <message>
      <source>Количество продаж:</source>
      <translation>Number of sales:</translation>
    </message>
    <message>
      <source>Количество строк:</source>
      <translation>Number of lines:</translation>
    </message>
    <message>
      <source>строка</source>
      <translation>line</translation>
    </message>
    <message>
      <source>Точное значение</source>
      <translation>Exact value</translation>
    </message>
    <message>
      <source>Случайное значение</source>
      <translation>Random value</translation>
    </message>
    <message>
      <source>Перебирать до</source>
      <translation>Cycle up to</translation>
    </message>
    <message>
      <source>Тестовые чеки</source>
      <translation>Test receipts</translation>
    </message>
    <message>
      <source>приход</source>
      <translation>income</translation>
    </message>
    <message>
      <source>возврат прихода</source>
      <translation>income return</translation>
    </message>
    <message>
      <source>расход</source>
      <translation>expense</translation>
    </message>
    <message>
      <source>возврат расхода</source>
      <translation>expense return</translation>
    </message>
    <message>
      <source>Случайное количество</source>
      <translation>Random quantity</translation>
    </message>
    <message>
      <source>Случайная цена</source>
      <translation>Random price</translation>
    </message>
    <message>
      <source>Случайное количество операций</source>
      <translation>Random number of operations</translation>
    </message>
    <message>
      <source>Случайное количество чеков</source>
      <translation>Random number of receipts</translation>
    </message>
    <message>
      <source>Закрывать смену</source>
      <translation>Close the shift</translation>
    </message>
    <message>
      <source>Бесконечное количество смен</source>
      <translation>Unlimited number of shifts</translation>
    </message>
    <message>
      <source>1 - наличные</source>
      <translation>1 - cash</translation>
    </message>
    <message>
      <source>2 - безналичные</source>
      <translation>2 - cashless</translation>
    </message>
    <message>
      <source>%1 - иной тип оплаты</source>
      <translation>%1 - other payment type</translation>
    </message>
    <message>
      <source>14 - аванс</source>
      <translation>14 - advance</translation>
    </message>
    <message>
      <source>15 - кредит</source>
      <translation>15 - credit</translation>
    </message>
    <message>
      <source>16 - встречн. предост.</source>
      <translation>16 - counter-provision</translation>
    </message>
    <message>
      <source>Добавить номер</source>
      <translation>Add number</translation>
    </message>
    <message>
      <source>НДС 22%</source>
      <translation>VAT 22%</translation>
    </message>
    <message>
      <source>НДС 10%</source>
      <translation>VAT 10%</translation>
    </message>
    <message>
      <source>НДС 0%</source>
      <translation>VAT 0%</translation>
    </message>
    <message>
      <source>БЕЗ НДС</source>
      <translation>NO VAT</translation>
    </message>
    <message>
      <source>НДС 22/122</source>
      <translation>VAT 22/122</translation>
    </message>
    <message>
      <source>НДС 10/110</source>
      <translation>VAT 10/110</translation>
    </message>
    <message>
      <source>18. Курортный сбор</source>
      <translation>18. Resort fee</translation>
    </message>
    <message>
      <source>Запрашивать док. и статус обмена</source>
      <translation>Request document and exchange status</translation>
    </message>
    <message>
      <source>Тип чека:</source>
      <translation>Receipt type:</translation>
    </message>
    <message>
      <source>Тип оплаты:</source>
      <translation>Payment type:</translation>
    </message>
    <message>
      <source>Способ расчета:</source>
      <translation>Payment method:</translation>
    </message>
    <message>
      <source>Предмет расчета:</source>
      <translation>Payment object:</translation>
    </message>
    <message>
      <source>Наименование:</source>
      <translation>Name:</translation>
    </message>
    <message>
      <source>Операций в чеке:</source>
      <translation>Operations per receipt:</translation>
    </message>
    <message>
      <source>Чеков в смене:</source>
      <translation>Receipts per shift:</translation>
    </message>
    <message>
      <source>Смен:</source>
      <translation>Shifts:</translation>
    </message>
    <message>
      <source>Количество смен:</source>
      <translation>Shifts done:</translation>
    </message>
    <message>
      <source>Количество чеков:</source>
      <translation>Receipts done:</translation>
    </message>
    <message>
      <source>Прошло:</source>
      <translation>Elapsed:</translation>
    </message>
    <message>
      <source>Перебор до 0 невозможен: выберите значение больше 0</source>
      <translation>Cannot cycle up to 0: choose a value above 0</translation>
    </message>
    <message>
      <source>Количество должно быть больше 0</source>
      <translation>The count must be above 0</translation>
    </message>
    <message>
      <source>Неверный признак предмета расчета</source>
      <translation>Invalid payment object</translation>
    </message>
    <message>
      <source>Чек</source>
      <translation>Receipt</translation>
    </message>
  </context>
</TS>
