/*
 * Saves and restores the values of input controls in one settings group, each under a key built
 * from the object names on the way down from a prefix. walk visits the widgets below the root,
 * leaving out windows and tagged subtrees and passing through Qt's helper widgets. The save and
 * load lambdas pick the control type by qobject_cast and convert the value to or from its stored
 * number or text.
 */
#include "shell/controlparams.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTextEdit>

std::unique_ptr<QSettings> OpenParamSettings()
{
    // An INI file in the user scope; every key the callers write lands under the group opened
    // below.
    auto s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ulmar"), QStringLiteral("brentatest"));
    s->beginGroup(QStringLiteral("SOFTWARE/Ulmar/Tests/Brenta/A4/Param"));
    return s;
}

namespace {

bool isSkipped(const QWidget* w) { return w->property("tag").toInt() == SkipSettingsTag; }

// Controls whose insides are Qt's own (a spin box's line edit, a combo's popup) and never
// part of a path.
bool isInputControl(const QWidget* w)
{
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// Qt's internal helper widgets ("qt_tabwidget_stackedwidget", "qt_scrollarea_viewport", …)
// add no part to a path; their children belong to the visible parent.
bool isTransparent(const QWidget* w) { return w->objectName().startsWith(QLatin1String("qt_")); }

template <class F>
void walk(const QString& prefix, QWidget* control, F&& visit)
{
    for (QObject* child : control->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child windows are left out; a dialog is saved on its own by SaveFormParams under its own
        // object name.
        if (!w || w->isWindow() || isSkipped(w))
            continue;
        if (isTransparent(w)) {
            walk(prefix, w, visit);
            continue;
        }
        // Example: with prefix "Main", a group box "box" holding an edit "name" gives the key
        // "Main.box.name", and a tab widget's helper stacked widget adds no part.
        const QString path = prefix + u'.' + w->objectName();
        // A container is walked before it is visited itself, so its children come first; input
        // controls are never entered.
        if (!isInputControl(w))
            walk(path, w, visit);
        visit(path, w);
    }
}

// Goes through the text so that a value read back from the INI file as a string ("1") and an int
// stored in the same run both convert; non-numeric text leaves out untouched and returns false.
bool toInt(const QVariant& v, int& out)
{
    bool ok = false;
    const int n = v.toString().toInt(&ok);
    if (ok)
        out = n;
    return ok;
}

} // namespace

void SaveControlParams(const QString& Prefix, QWidget* Control, QSettings& Settings)
{
    walk(Prefix, Control, [&](const QString& path, QWidget* w) {
        // Each control matches at most one branch. Check boxes and radio buttons store 1 or 0, and
        // widgets matching no branch (containers, push buttons) store nothing.
        if (auto* dt = qobject_cast<QDateTimeEdit*>(w))
            Settings.setValue(path, dt->dateTime().toString(Qt::ISODateWithMs));
        else if (auto* sb = qobject_cast<QSpinBox*>(w))
            Settings.setValue(path, sb->value());
        else if (auto* ds = qobject_cast<QDoubleSpinBox*>(w))
            Settings.setValue(path, ds->value());
        else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Read-only edits are neither saved nor loaded.
            if (!e->isReadOnly())
                Settings.setValue(path, e->text().left(MaxStoredText));
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            if (!m->isReadOnly())
                Settings.setValue(path, m->toPlainText().left(MaxStoredText));
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            if (!t->isReadOnly())
                Settings.setValue(path, t->toPlainText().left(MaxStoredText));
        } else if (auto* c = qobject_cast<QComboBox*>(w))
            Settings.setValue(path, c->currentIndex());
        else if (auto* cb = qobject_cast<QCheckBox*>(w))
            Settings.setValue(path, cb->isChecked() ? 1 : 0);
        else if (auto* rb = qobject_cast<QRadioButton*>(w))
            Settings.setValue(path, rb->isChecked() ? 1 : 0);
    });
}

void LoadControlParams(const QString& Prefix, QWidget* Control, QSettings& Settings)
{
    walk(Prefix, Control, [&](const QString& path, QWidget* w) {
        // A key that was never saved leaves the control's current value, so a fresh start keeps
        // what the page set up.
        if (!Settings.contains(path))
            return;
        const QVariant v = Settings.value(path);
        int n = 0;
        if (auto* dt = qobject_cast<QDateTimeEdit*>(w)) {
            const QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
            if (d.isValid())
                dt->setDateTime(d);
        } else if (auto* sb = qobject_cast<QSpinBox*>(w)) {
            if (toInt(v, n))
                sb->setValue(n);
        } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(w)) {
            bool ok = false;
            const double d = v.toString().toDouble(&ok);
            if (ok)
                ds->setValue(d);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!e->isReadOnly() && v.canConvert<QString>())
                e->setText(v.toString().left(MaxStoredText));
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
            if (!m->isReadOnly())
                m->setPlainText(v.toString().left(MaxStoredText));
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            if (!t->isReadOnly())
                t->setPlainText(v.toString().left(MaxStoredText));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // A stored index outside the combo's current item list selects the first item; for
            // example, 7 with three items gives 0.
            if (toInt(v, n))
                c->setCurrentIndex(n >= 0 && n < c->count() ? n : 0);
        } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
            if (toInt(v, n))
                cb->setChecked(n != 0);
        } else if (auto* rb = qobject_cast<QRadioButton*>(w)) {
            if (toInt(v, n))
                rb->setChecked(n != 0);
        }
    });
}

void SaveFormParams(QWidget* Form)
{
    auto s = OpenParamSettings();
    SaveControlParams(Form->objectName(), Form, *s);
    // Writes the values to storage before the settings object goes away.
    s->sync();
}

void LoadFormParams(QWidget* Form)
{
    auto s = OpenParamSettings();
    LoadControlParams(Form->objectName(), Form, *s);
}
