#pragma once
// Every input control's value under the dotted path of object names, in one flat settings group.
#include <QString>
#include <memory>

class QSettings;
class QWidget;

// The group all values live in: "SOFTWARE/Ulmar/Tests/Brenta/A4/Param" of the program's settings.
std::unique_ptr<QSettings> OpenParamSettings();

// A widget whose "tag" property is 1000 is skipped with everything inside it.
constexpr int SkipSettingsTag = 1000;
// A plain combo box whose page names a default item other than the first carries its index in
// this property: a fresh start shows that item.
constexpr const char* DefaultIndexProperty = "defaultIndex";
// Edits and memos keep at most this many characters.
constexpr int MaxStoredText = 4096;

void SaveControlParams(const QString& Prefix, QWidget* Control, QSettings& Settings);
// Values of the wrong type are skipped; the rest of the load goes on.
void LoadControlParams(const QString& Prefix, QWidget* Control, QSettings& Settings);

// A form's own values (the dialogs): the form's object name is the first part of every path.
void SaveFormParams(QWidget* Form);
void LoadFormParams(QWidget* Form);
