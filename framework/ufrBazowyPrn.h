#pragma once

#include <QObject>
#include <QString>

#include "core/TStringMap.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

class QWidget;

// The host of the modules' prints: one query qMain (on the data module's connection), the
// report repMain over it and a variables map the report reads by name. A print derives
// from it, lays its report out in its constructor (named items for SetMemoText, Variable()
// items for the variables, fields of qMain's rows), loads its data in LoadById and is then
// shown with ShowReport or written with SavePdf:
//
//     TfrMasPrn print(this, &params);
//     print.LoadById(id);
//     print.ShowReport();
class TfrBazowyPrn : public QObject {
    Q_OBJECT
public:
    TfrBazowyPrn(QWidget* owner, core::TStringMap* params);

    // Loads the print's data for one record; nothing in the base.
    virtual void LoadById(const QString& id);
    // Prepares the report from qMain's rows and shows the modal preview.
    virtual void ShowReport();
    // The prepared pages (the report over qMain's current rows).
    platform::report::Document Prepare();
    // Writes the prepared report as a PDF file without a dialog; throws ReportError.
    void SavePdf(const QString& path);

    // Sets the text of the fixed text item of that name in any band; false (nothing
    // changed) when there is none or it is no fixed text (a picture, a line, a field).
    bool SetMemoText(const QString& objectName, const QString& value);
    // Stores a variable, replacing an earlier value.
    void SetVariable(const QString& name, const QString& value);
    // The report's request for a variable: its text; an unknown name is added empty.
    QString repMainGetValue(const QString& name);
    const core::TStringMap& Variables() const { return m_variables; }
    // A text function printing the variable (for Band::function).
    platform::report::TextFunction Variable(const QString& name);

    core::TStringMap* Params = nullptr;
    platform::db::Query qMain;
    platform::report::Report repMain;

protected:
    QWidget* Owner() const { return m_owner; }

private:
    core::TStringMap m_variables;
    QWidget* m_owner = nullptr;
};
