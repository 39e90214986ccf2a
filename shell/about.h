#pragma once
#include "shell/baseform.h"
#include <QDialog>

// "О программе": versions, the maker's site, a picture.
class TfmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget* parent = nullptr);
    static QString SiteUrl();
};
