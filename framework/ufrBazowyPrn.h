#pragma once

#include <QObject>
#include <QString>
#include <QVector>
#include <vector>

#include "core/DatabaseErrors.h"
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
//
// Detail datasets are linked to qMain's rows as the master-detail queries of a data module
// are: a statement with parameters named after qMain's fields (":ID_MAS") runs once per row
// of qMain. AddDetail also gives the report section that prints those rows under each row;
// OpenDetails reads them all before the report is laid out, so that the rows can be checked
// without laying anything out:
//
//     DetailSection& cechy = AddDetail("fdbCechy", "select * from qMasCechy where "
//                                                  "id_mas = :ID_MAS order by kolejnosc");
//     cechy.header().text("CECHY", 0, 0, 0).bold();
//     repMain.detail().imageFunction(DetailImage("fdbImage", "FOTO"), 100, 40, 100, 50);
//     ...
//     DoSel("select * from qMasMaszyny where " + condition, &qMain);
//     OpenDetails();
class TfrBazowyPrn : public QObject {
    Q_OBJECT
public:
    TfrBazowyPrn(QWidget* owner, core::TStringMap* params);

    // Loads the print's data for one record; nothing in the base.
    virtual void LoadById(const QString& id);
    // Prepares the report from qMain's rows and shows the modal preview; nothing when a
    // read of its data failed (ReadFailed: the read told why).
    virtual void ShowReport();
    // The prepared pages (the report over qMain's current rows).
    platform::report::Document Prepare();
    // Writes the prepared report as a PDF file without a dialog; throws ReportError. False,
    // no file written, when a read of its data failed (ReadFailed).
    bool SavePdf(const QString& path);
    // Whether a statement failed since the print was made: its data is not whole, so it is
    // neither shown nor written (a print is made just before its data is loaded).
    bool ReadFailed() const { return m_failures.failed(); }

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

    // A dataset linked to qMain's rows: sql runs for each row of qMain with each parameter
    // set to that row's field of the same name (NULL when qMain has no such field).
    void AddDetailQuery(const QString& name, const QString& sql);
    // A linked dataset and repMain's section of the same name printing its rows under each
    // row of qMain.
    platform::report::DetailSection& AddDetail(const QString& name, const QString& sql);
    // Reads every linked dataset for the rows of qMain as it is now. A statement that fails
    // is reported once (DoSel's message) and gives no rows; the others are read.
    void OpenDetails();
    // The rows a linked dataset read for a row of qMain (from 0); none when unknown.
    platform::report::ReportData DetailRows(const QString& name, int masterRow) const;
    // The picture in a field of the first row a linked dataset read for the current row
    // of qMain (a blob, or an image file, relative paths from the program folder), for
    // Band::imageFunction in the bands of qMain's rows.
    platform::report::ImageFunction DetailImage(const QString& name, const QString& field) const;

    core::TStringMap* Params = nullptr;
    platform::db::Query qMain;
    platform::report::Report repMain;

protected:
    QWidget* Owner() const { return m_owner; }

private:
    core::DatabaseFailureMark m_failures;
    struct DetailQuery {
        QString name;
        QString sql;
        QVector<platform::report::ReportData> rows;  // by row of qMain
    };
    const DetailQuery* detailQuery(const QString& name) const;

    core::TStringMap m_variables;
    std::vector<DetailQuery> m_details;
    QWidget* m_owner = nullptr;
};
