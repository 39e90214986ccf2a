#pragma once
// The files the wizard saves its reports to: the folder they go to, and the X5 report files of a
// registration and of an FN closing, which the result page, the closing page and the X5 pages
// share.
#include "wizard/controller/regparams.h"
#include "wizard/x5/x5files.h"

#include <QString>
#include <QStringList>

class QWidget;

// Where the reports are saved: the user's documents folder, the home folder when there is none.
QString ReportFolder();

// Saves X5 file lines under the proposed name in the report folder, the user choosing where.
// Cancelling the dialog ends the step without a word (the silent abort): the page stays and
// "< Назад" still leads where it led.
void SaveX5FileOrAbort(QWidget* parent, const QStringList& lines, const QString& name);

// "Сохранить в формате X5..." of the result page: the registration report file.
void SaveX5RegistrationReport(QWidget* parent, const TRegParams& p);
// After the FN's fiscal mode was closed, with the driver connected: what the closing report
// file carries.
TX5CloseFNRec CollectX5CloseFN();
// "Сохранить в формате X5..." of the closing page.
void SaveX5CloseFNReport(QWidget* parent, const TX5CloseFNRec& r, const QString& factoryCode);
