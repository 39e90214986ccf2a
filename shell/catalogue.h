#pragma once
// The numbered groups of the test bench and the pages of each, in order. The program fills it
// (apps/brentatest/catalogue.cpp); the main window builds its list and tabs from it.
#include <QList>
#include <QString>
#include <functional>

class TPage;
class QWidget;

struct TCatalogueGroup {
    const char* Caption;   // source text (Russian)
    bool Translate = true; // the payment group's caption is a name and stays as it is
    QList<std::function<TPage*(QWidget* parent)>> Pages;
};

template <class T>
std::function<TPage*(QWidget*)> PageOf()
{
    return [](QWidget* parent) -> TPage* { return new T(parent); };
}
