/*
 * Holds the analysis choice in memory and moves it to and from one ini section. The machines are
 * kept twice, as a list for editing and as comma-joined text for saving and SQL; Load, Reset and
 * the methods that edit machines set both, while SetState replaces the text alone. Load and Save
 * carry the choice, whereas chart settings go straight to the ini object under a section name
 * built from the current profile.
 */
#include "analyses/uProfilAnalizy.h"

#include <QDate>

#include "analyses/uAnalizy.h"
#include "core/uConst.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"

namespace analyses {

namespace {

const QString kSentinel = QStringLiteral("0");

QString today() {
    return platform::clock::Today().toString(platform::db::shortDateFormat());
}

// The date text as it stands when it parses, else the fallback's text.
QString parsedOr(const QString& text, const QDate& fallback) {
    // Reading and writing share the system's short format, so a date saved under another format
    // may not parse and then gives way to the fallback.
    const QString format = platform::db::shortDateFormat();
    const QDate date = QDate::fromString(text.trimmed(), format);
    return (date.isValid() ? date : fallback).toString(format);
}

}  // namespace

TProfilAnalizy::TProfilAnalizy()
    : FIni(std::make_unique<platform::files::TIniFile>(
          core::ProgramPath(QStringLiteral("data/pa.ini")))) {
    Reset();
}

// Defined here because the header only declares TIniFile, and unique_ptr needs the complete type
// to delete it.
TProfilAnalizy::~TProfilAnalizy() = default;

void TProfilAnalizy::Reset() {
    FSection = QStringLiteral("OSTATNI");
    FMachineIds = QStringList{kSentinel, kSentinel};
    FMachines = QStringLiteral("0,0");
    FDateFrom = today();
    FDateTo = today();
    FLastChart = -1;
}

void TProfilAnalizy::Load(const QString& section) {
    // An unknown section changes nothing, not even the section name, so a later Save still writes
    // to the previous one.
    if (!FIni->SectionExists(section))
        return;
    FSection = section;
    FMachines = FIni->ReadString(section, QStringLiteral("MASZYNY"), QStringLiteral("0, 0"));
    FDateFrom = FIni->ReadString(section, QStringLiteral("ZAKRESOD"), today());
    FDateTo = FIni->ReadString(section, QStringLiteral("ZAKRESDO"), today());
    FLastChart = FIni->ReadInteger(section, QStringLiteral("OSTATNI_WYKRES"), -1);
    // The list goes into SQL: only whole numbers are kept, whatever else the file holds.
    FMachineIds = MachineIdNumbers(FMachines);
    if (FMachineIds.isEmpty())
        FMachineIds = QStringList{kSentinel, kSentinel};
    FMachines = FMachineIds.join(QLatin1Char(','));
    const int year = platform::clock::Today().year();
    // A missing date has become today's above and stays so; only a date that is present but does
    // not parse turns into the first or last day of the year.
    FDateFrom = parsedOr(FDateFrom, QDate(year, 1, 1));
    FDateTo = parsedOr(FDateTo, QDate(year, 12, 31));
}

void TProfilAnalizy::Save() {
    FIni->WriteString(FSection, QStringLiteral("MASZYNY"), FMachines);
    FIni->WriteString(FSection, QStringLiteral("ZAKRESOD"), FDateFrom);
    FIni->WriteString(FSection, QStringLiteral("ZAKRESDO"), FDateTo);
    FIni->WriteInteger(FSection, QStringLiteral("OSTATNI_WYKRES"), FLastChart);
}

void TProfilAnalizy::SetState(const QString& section, const QString& machines,
                              const QString& dateFrom, const QString& dateTo, int lastChart) {
    FSection = section;
    // FMachineIds is not touched, so the next AddMachine or RemoveMachine that changes the list
    // rebuilds the text from it and replaces the one set here.
    FMachines = machines.isEmpty() || machines == kSentinel ? QStringLiteral("0, 0") : machines;
    FDateFrom = dateFrom;
    FDateTo = dateTo;
    FLastChart = lastChart;
}

void TProfilAnalizy::AddMachine(const QString& id) {
    if (FMachineIds.contains(id))
        return;
    FMachineIds << id;
    FMachines = FMachineIds.join(QLatin1Char(','));
}

void TProfilAnalizy::RemoveMachine(const QString& id) {
    if (!FMachineIds.removeOne(id))
        return;
    FMachines = FMachineIds.join(QLatin1Char(','));
}

void TProfilAnalizy::ClearMachines() {
    FMachineIds = QStringList{kSentinel, kSentinel};
    FMachines = QStringLiteral("0,0");
}

int TProfilAnalizy::CountMachines() const {
    int count = 0;
    // A list of "0", "0", "7", "12" counts as 2.
    for (const QString& id : FMachineIds)
        if (!id.isEmpty() && id != kSentinel)
            ++count;
    return count;
}

QString TProfilAnalizy::ReadChartSetting(const QString& chartKey, const QString& key,
                                         const QString& defaultValue) const {
    // The section follows FSection: after Load or SetState with another profile, the same chart
    // key reads and writes that profile's settings.
    return FIni->ReadString(FSection + QLatin1Char('_') + chartKey, key, defaultValue);
}

void TProfilAnalizy::WriteChartSetting(const QString& chartKey, const QString& key,
                                       const QString& value) {
    FIni->WriteString(FSection + QLatin1Char('_') + chartKey, key, value);
}

}  // namespace analyses
