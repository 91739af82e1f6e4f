#pragma once

#include <QWidget>

class QTabWidget;

namespace production {

class TfmPrzestojeMain;
class TfmPrzezMain;

// The downtime module (2100): the downtime tab, shown first, and the events tab. Both lists
// are made by CreateTabs and live as long as the module.
class TfmPrzestoje : public QWidget {
    Q_OBJECT
public:
    explicit TfmPrzestoje(QWidget* owner);

    void CreateTabs();

    QTabWidget* apcMain = nullptr;
    QWidget* tsPrzestoje = nullptr;
    QWidget* tsZdarzenia = nullptr;
    TfmPrzestojeMain* fmPrzestoje = nullptr;
    TfmPrzezMain* fmZdarzenia = nullptr;
};

}  // namespace production
