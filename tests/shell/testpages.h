/*
 * Three TPage fixtures for the framework tests: one page with one control of each input kind, a
 * read-only edit, a nested edit under a tagged panel and two buttons, all named and kept in public
 * pointers; a subclass that differs only in its object name; and a page with no child controls.
 * The object names double as settings paths, so edtText saved under the prefix fmMain is stored as
 * fmMain.edtText.
 */
#pragma once
// Small pages for the framework tests.
#include "shell/page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

class TfmTestPage : public TPage {
    Q_OBJECT
public:
    explicit TfmTestPage(QWidget* parent = nullptr) : TPage(parent)
    {
        setObjectName(QStringLiteral("fmTestPage"));
        setWindowTitle(QStringLiteral("Проба"));
        auto* l = new QVBoxLayout(this);
        // The lambda names each widget, appends it to the layout and returns it as QWidget*, which
        // is why each line casts it back to its own type.
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            l->addWidget(w);
            return w;
        };
        edtText = static_cast<QLineEdit*>(add(new QLineEdit(this), "edtText"));
        edtReadOnly = static_cast<QLineEdit*>(add(new QLineEdit(this), "edtReadOnly"));
        edtReadOnly->setReadOnly(true);
        cbKind = static_cast<QComboBox*>(add(new QComboBox(this), "cbKind"));
        // Five items give indices 0 to 4, so a stored index of 7 or -1 is out of range for the
        // load tests.
        cbKind->addItems({"a", "b", "c", "d", "e"});
        seCount = static_cast<QSpinBox*>(add(new QSpinBox(this), "seCount"));
        seCount->setRange(0, 1000);
        chbFlag = static_cast<QCheckBox*>(add(new QCheckBox(this), "chbFlag"));
        rbOne = static_cast<QRadioButton*>(add(new QRadioButton(this), "rbOne"));
        rbTwo = static_cast<QRadioButton*>(add(new QRadioButton(this), "rbTwo"));
        // Both radio buttons share this parent, so checking rbTwo later unchecks rbOne; starting
        // on rbOne lets a load show the switch.
        rbOne->setChecked(true);
        dtpWhen = static_cast<QDateTimeEdit*>(add(new QDateTimeEdit(this), "dtpWhen"));
        memText = static_cast<QPlainTextEdit*>(add(new QPlainTextEdit(this), "memText"));
        // edtSkipped is parented to this panel but not placed in the layout; the settings tests
        // expect nothing under pnlSkipped, with its tag of 1000, to be saved or loaded.
        auto* skipped = add(new QWidget(this), "pnlSkipped");
        skipped->setProperty("tag", 1000);
        edtSkipped = new QLineEdit(skipped);
        edtSkipped->setObjectName(QStringLiteral("edtSkipped"));
        btnFirst = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Первая"), this), "btnFirst"));
        btnSecond = static_cast<QPushButton*>(add(new QPushButton(QStringLiteral("Вторая"), this), "btnSecond"));
    }
    void UpdatePage() override { ++updates; }
    void UpdateObject() override { ++leaves; }

    QLineEdit* edtText;
    QLineEdit* edtReadOnly;
    QComboBox* cbKind;
    QSpinBox* seCount;
    QCheckBox* chbFlag;
    QRadioButton* rbOne;
    QRadioButton* rbTwo;
    QDateTimeEdit* dtpWhen;
    QPlainTextEdit* memText;
    QLineEdit* edtSkipped;
    QPushButton* btnFirst;
    QPushButton* btnSecond;
    // Counters of calls to the two overrides, for tests that check when they run.
    int updates = 0;
    int leaves = 0;
};

class TfmDerivedPage : public TfmTestPage {
    Q_OBJECT
public:
    explicit TfmDerivedPage(QWidget* parent = nullptr) : TfmTestPage(parent) { setObjectName(QStringLiteral("fmDerivedPage")); }
};

// A page with no buttons at all.
class TfmBareTestPage : public TPage {
    Q_OBJECT
public:
    explicit TfmBareTestPage(QWidget* parent = nullptr) : TPage(parent)
    {
        setObjectName(QStringLiteral("fmBareTestPage"));
        setWindowTitle(QStringLiteral("Пустая"));
    }
};
