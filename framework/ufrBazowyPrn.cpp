/*
 * Prints a master query with linked detail rows. A derived print registers its details, fills
 * qMain and calls OpenDetails, which runs each detail statement per master row and keeps the
 * results in memory. Prepare then lays out repMain, whose functions fetch those rows and the
 * variables by name. Details are kept by the position of the master row, so after qMain is read
 * again OpenDetails has to run again before Prepare.
 */
#include "framework/ufrBazowyPrn.h"

#include <QWidget>

#include "core/DMMaszynyUnit.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "framework/StatementParameters.h"
#include "platform/report/ReportOutput.h"

TfrBazowyPrn::TfrBazowyPrn(QWidget* owner, core::TStringMap* params)
    : QObject(owner), Params(params), m_owner(owner) {
    if (core::DMMaszyny)
        qMain.setConnection(&core::DMMaszyny->ADOConnection);
    repMain.setPageSize(QPageSize::A4).setOrientation(QPageLayout::Portrait).setMargins(5);
    repMain.setImageFolder(core::ProgramFolder());
}

void TfrBazowyPrn::LoadById(const QString&) {}

platform::report::Document TfrBazowyPrn::Prepare() {
    // A query that is not open leaves the report's data as it was, and the layout still runs.
    if (qMain.isActive())
        repMain.setData(platform::report::ReportData(qMain.data()));
    return repMain.layout();
}

void TfrBazowyPrn::ShowReport() {
    if (!ReadFailed())
        platform::report::PreviewDocument(Prepare(), m_owner);
}

bool TfrBazowyPrn::SavePdf(const QString& path) {
    if (ReadFailed())
        return false;
    platform::report::SavePdf(Prepare(), path);
    return true;
}

bool TfrBazowyPrn::SetMemoText(const QString& objectName, const QString& value) {
    for (platform::report::Band* band : repMain.bands()) {
        platform::report::Item* item = band->item(objectName);
        if (!item)
            continue;
        // The first band that has the name decides and later bands are not searched, so a name
        // should be unique across the report.
        if (item->kind != platform::report::ItemKind::Text ||
            item->source != platform::report::TextSource::Fixed)
            return false;
        item->text = value;
        return true;
    }
    return false;
}

void TfrBazowyPrn::SetVariable(const QString& name, const QString& value) {
    m_variables[name] = value;
}

QString TfrBazowyPrn::repMainGetValue(const QString& name) {
    return m_variables[name];
}

platform::report::TextFunction TfrBazowyPrn::Variable(const QString& name) {
    // The variable is read when the text is laid out, so it may be set after the item was made.
    // The function holds this print's address and must not outlive it.
    return [this, name](const platform::report::BandContext&) { return repMainGetValue(name); };
}

void TfrBazowyPrn::AddDetailQuery(const QString& name, const QString& sql) {
    m_details.push_back({name, sql, {}});
}

platform::report::DetailSection& TfrBazowyPrn::AddDetail(const QString& name, const QString& sql) {
    AddDetailQuery(name, sql);
    // Finds the rows by name at layout time; a pointer into m_details could dangle once a further
    // detail is added.
    return repMain.addDetail(name).setRows([this, name](const platform::report::ReportData&,
                                                        int row) { return DetailRows(name, row); });
}

void TfrBazowyPrn::OpenDetails() {
    const int masterRows = qMain.isActive() ? qMain.recordCount() : 0;
    const platform::db::ResultSet& master = qMain.data();
    for (DetailQuery& detail : m_details) {
        // Sized before reading, so a master row that is not reached has an empty set, and results
        // of an earlier call are dropped.
        detail.rows = QVector<platform::report::ReportData>(masterRows);
        const QStringList names = StatementParameters(detail.sql, ParameterForm::EachNameOnce);
        platform::db::Query query(qMain.connection());
        for (int row = 0; row < masterRows; ++row) {
            for (const QString& name : names) {
                const int field = qMain.fieldIndex(name);
                const auto& values = master.rows[static_cast<size_t>(row)];
                query.setParam(QLatin1Char(':') + name,
                               field >= 0 && static_cast<size_t>(field) < values.size()
                                   ? values[static_cast<size_t>(field)]
                                   : QVariant());
            }
            // Leaves only this detail: going on would repeat the same error for each further
            // master row.
            if (core::DoSel(detail.sql, &query) < 0)
                break;
            detail.rows[row] = platform::report::ReportData(query.data());
            query.close();
        }
    }
}

const TfrBazowyPrn::DetailQuery* TfrBazowyPrn::detailQuery(const QString& name) const {
    for (const DetailQuery& detail : m_details) {
        // Case is ignored and the first match wins, so a second detail of the same name would not
        // be reached.
        if (detail.name.compare(name, Qt::CaseInsensitive) == 0)
            return &detail;
    }
    return nullptr;
}

platform::report::ReportData TfrBazowyPrn::DetailRows(const QString& name, int masterRow) const {
    const DetailQuery* detail = detailQuery(name);
    // Also covers a call before OpenDetails, when the detail has no row sets yet.
    if (!detail || masterRow < 0 || masterRow >= detail->rows.size())
        return platform::report::ReportData();
    return detail->rows[masterRow];
}

platform::report::ImageFunction TfrBazowyPrn::DetailImage(const QString& name,
                                                          const QString& field) const {
    return [this, name, field](const platform::report::BandContext& context) {
        return platform::report::ImageFromValue(DetailRows(name, context.row()).value(0, field),
                                                repMain.imageFolder());
    };
}
