#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <list>
#include <map>
#include <vector>

#include "core/ReportElement.h"
#include "core/TStringMap.h"
#include "documents/uPeriodReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

class QWidget;

namespace documents {

// The period summary (frMain: up to ten pages, each on its own sheets) and the period balance
// (frBilans) of chosen machines. Never shown itself: it reads the data, lays the reports out
// and shows them in the preview. Pages, bands and memos are kept by name so that the user's
// report elements act on them.
class TfrPrints {
public:
    explicit TfrPrints(QWidget* owner);

    // The caller's elements, applied in order by ShowPeriodSummary (not owned).
    const QList<TFrView>* ElementTree = nullptr;

    // The summary laid out, elements applied; database errors reach the caller.
    platform::report::Document BuildPeriodSummary(const core::TStringMap& params);
    platform::report::Document BuildPeriodBalance(const core::TStringMap& params);
    // Builds, previews and, on "Tak", keeps the summary in the report tree.
    void ShowPeriodSummary(const core::TStringMap& params);
    void ShowPeriodBalance(const core::TStringMap& params);

    bool SetSummaryMemo(const QString& name, const QString& text);
    bool SetBalanceMemo(const QString& name, const QString& text);
    bool AddMemoLine(const QString& name, const QString& text);
    void ApplyElement(const TFrView& element);

private:
    struct Page {
        QString name;
        std::list<platform::report::Report> reports;
        bool visible = true;
    };
    struct Memo {
        platform::report::Item* item = nullptr;
        QString text;
    };
    struct Section {
        QString dataSet;
        platform::db::ResultSet rows;
        platform::report::Band* band = nullptr;
    };
    struct Set {
        std::list<Page> pages;
        std::map<QString, Memo> memos;
        std::map<QString, Section> bands;
    };

    void buildSummaryPages(const PeriodParams& p);
    void buildBalancePages(const PeriodParams& p);
    platform::report::Report& addReport(Set& set, Page& page, const QString& title,
                                        const QString& bandName, const QString& dataSet,
                                        const platform::db::ResultSet& rows,
                                        const QList<platform::report::Column>& columns);
    void addMemo(Set& set, platform::report::Band& band, const QString& name, double top,
                 bool centred = false);
    platform::report::Document layOut(Set& set);
    static bool setMemo(Set& set, const QString& name, const QString& text);
    // Lays a report out into document; false (the cause told) when a read failed.
    static bool build(platform::report::Document& document,
                      const std::function<platform::report::Document()>& layOutReport);

    QWidget* m_owner;
    Set m_main;
    Set m_balance;
};

}  // namespace documents
