#include "framework/ufrBazowyPrn.h"

#include <QWidget>

#include "core/DMMaszynyUnit.h"
#include "platform/report/ReportOutput.h"

TfrBazowyPrn::TfrBazowyPrn(QWidget* owner, core::TStringMap* params)
    : QObject(owner), Params(params), m_owner(owner) {
    if (core::DMMaszyny)
        qMain.setConnection(&core::DMMaszyny->ADOConnection);
    repMain.setPageSize(QPageSize::A4).setOrientation(QPageLayout::Portrait).setMargins(5);
}

void TfrBazowyPrn::LoadById(const QString&) {}

platform::report::Document TfrBazowyPrn::Prepare() {
    if (qMain.isActive())
        repMain.setData(platform::report::ReportData(qMain.data()));
    return repMain.layout();
}

void TfrBazowyPrn::ShowReport() {
    platform::report::PreviewDocument(Prepare(), m_owner);
}

void TfrBazowyPrn::SavePdf(const QString& path) {
    platform::report::SavePdf(Prepare(), path);
}

bool TfrBazowyPrn::SetMemoText(const QString& objectName, const QString& value) {
    std::vector<platform::report::Band*> bands{&repMain.pageHeader(),   &repMain.title(),
                                               &repMain.columnHeader(), &repMain.detail(),
                                               &repMain.summary(),      &repMain.pageFooter()};
    for (platform::report::Group& group : repMain.groups()) {
        bands.push_back(&group.header());
        bands.push_back(&group.footer());
    }
    for (platform::report::Band* band : bands) {
        platform::report::Item* item = band->item(objectName);
        if (!item)
            continue;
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
    return [this, name](const platform::report::BandContext&) { return repMainGetValue(name); };
}
