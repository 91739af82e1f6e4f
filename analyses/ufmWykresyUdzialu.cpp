#include "analyses/ufmWykresyUdzialu.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QPieSeries>
#include <QValueAxis>

#include "analyses/uProfilAnalizy.h"
#include "core/DMMaszynyUnit.h"
#include "platform/db/Query.h"

namespace analyses {

TShareChartFrame::TShareChartFrame(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                                   int id, const Kind& kind)
    : TxfmAnlWkr(profile, owner, caption, id), m_kind(kind) {
    Series1 = new QLineSeries;
    Series1->setColor(Qt::red);
    Series2 = new QBarSeries;
    Series3 = new QPieSeries;
    const QString prefix = QString::fromLatin1(kind.seriesPrefix);
    Series1->setName(prefix + QStringLiteral("_LineSeries"));
    Series2->setName(prefix + QStringLiteral("_BarSeries"));
    Series3->setName(prefix + QStringLiteral("_PieSeries"));
    Chart->addSeries(Series1);
    Chart->addSeries(Series2);
    Chart->addSeries(Series3);
    // The axes stay hidden; their titles head the data export.
    auto* value = new QValueAxis;
    value->setTitleText(QString::fromUtf8(kind.valueTitle));
    auto* label = new QBarCategoryAxis;
    label->setTitleText(QString::fromUtf8(kind.labelTitle));
    Chart->addAxis(value, Qt::AlignLeft);
    Chart->addAxis(label, Qt::AlignBottom);
    value->setVisible(false);
    label->setVisible(false);
    cbJednostka->hide();
    laJednostka->hide();
    ReadSettings();
}

void TShareChartFrame::FillChartTypes() {
    cbTypWykresu->clear();
    for (auto it = FChartTypes.cbegin(); it != FChartTypes.cend(); ++it)
        if (it.key() > 0)
            cbTypWykresu->addItem(it.value(), it.key());
}

void TShareChartFrame::RefreshChart() {
    const QString from = FProfile->GetDateFrom();
    const QString to = FProfile->GetDateTo();
    FSql = ShareChartStatement(m_kind.chart, from, to, FProfile->GetMachines());
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(FSql);
    q.open();
    Series1->clear();
    Series2->clear();
    Series3->clear();
    auto* set = new QBarSet(Series2->name());
    double total = 0;
    int index = 0;
    const QString valueField = QString::fromLatin1(m_kind.valueField);
    const QString labelField = QString::fromLatin1(m_kind.labelField);
    for (; !q.eof(); q.next(), ++index) {
        const double value = q.value(q.fieldIndex(valueField)).toDouble();
        const QString label = q.value(q.fieldIndex(labelField)).toString();
        Series1->append(index, value);
        *set << value;
        Series3->append(label, value);
        const QString count = m_kind.chart == TShareChart::RepairTime
                                  ? QStringLiteral("ILOSC_NAPRAW_MASZYNY")
                                  : valueField;
        total += q.value(q.fieldIndex(count)).toDouble();
    }
    Series2->append(set);
    m_titleLines = {FTitle, QStringLiteral("za okres od ") + from + QStringLiteral(" do ") + to};
    if (m_kind.totalCaption)
        m_titleLines << QString::fromUtf8(m_kind.totalCaption) + QString::number(qRound64(total));
    Chart->setTitle(m_titleLines.join(QStringLiteral("<br>")));
    SetMarksVisible(ckMarks->isChecked());
}

TfmWykresUNWOLN::TfmWykresUNWOLN(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                                 int id)
    : TShareChartFrame(profile, owner, caption, id,
                       {TShareChart::RepairShare, "ILOSC_NAPRAW_MASZYNY", "KM", "Udział napraw",
                        "Kod maszyny", "Naprawy", "Łączna ilość napraw w podanym okresie: "}) {}

TfmWykresUPWOLP::TfmWykresUPWOLP(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                                 int id)
    : TShareChartFrame(
          profile, owner, caption, id,
          {TShareChart::InspectionShare, "ILOSC_PRZEGLADOW_MASZYNY", "KM", "Udział przeglądów",
           "Kod maszyny", "Przeglady", "Łączna ilość przeglądów w podanym okresie: "}) {}

TfmWykresSCTAM::TfmWykresSCTAM(TProfilAnalizy* profile, QWidget* owner, const QString& caption,
                               int id)
    : TShareChartFrame(profile, owner, caption, id,
                       {TShareChart::RepairTime, "WSPOLCZYNNIK", "KM",
                        "Średni czas awarii w godzinach", "Kod maszyny", "Naprawy", nullptr}) {}

TfmWykresPUN::TfmWykresPUN(TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id)
    : TShareChartFrame(profile, owner, caption, id,
                       {TShareChart::DefectShare, "ILOSC", "kod_urd", "Udział rodzaju userki",
                        "Rodzaj usterki", "Naprawy", "Łączna ilość napraw w podanym okresie: "}) {}

}  // namespace analyses
