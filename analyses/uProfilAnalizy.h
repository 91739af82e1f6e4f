#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace platform::files {
class TIniFile;
}

namespace analyses {

// The choice an analysis is made of (the machines, the period, the chart shown last) and the
// charts' display settings, kept in "data/pa.ini". The program uses one profile, the section
// "OSTATNI": loaded when the analyses open, saved when they close. The machine list always
// begins with two "0" entries, so it can stand inside an SQL IN list with no machine chosen.
class TProfilAnalizy {
public:
    TProfilAnalizy();
    ~TProfilAnalizy();
    TProfilAnalizy(const TProfilAnalizy&) = delete;
    TProfilAnalizy& operator=(const TProfilAnalizy&) = delete;

    void Reset();
    // Only when the section is in the file; dates that do not parse become 1 January and 31
    // December of the current year. Of the machine list only the whole numbers are kept
    // (none left: "0, 0"), since it stands in SQL.
    void Load(const QString& section);
    void Save();
    // In memory only; an empty or "0" machine text becomes "0, 0". The machine list is kept.
    void SetState(const QString& section, const QString& machines, const QString& dateFrom,
                  const QString& dateTo, int lastChart);
    void AddMachine(const QString& id);
    void RemoveMachine(const QString& id);
    void ClearMachines();
    // The chosen machines, the sentinels and empty entries not counted.
    int CountMachines() const;

    QString GetDateFrom() const { return FDateFrom; }
    QString GetDateTo() const { return FDateTo; }
    QString GetMachines() const { return FMachines; }
    int GetLastChart() const { return FLastChart; }
    const QStringList& MachineIds() const { return FMachineIds; }

    // A chart's setting in the section "<profile>_<chart>"; the default when it is missing.
    QString ReadChartSetting(const QString& chartKey, const QString& key,
                             const QString& defaultValue) const;
    void WriteChartSetting(const QString& chartKey, const QString& key, const QString& value);

private:
    std::unique_ptr<platform::files::TIniFile> FIni;
    QString FSection;
    QString FMachines;
    QStringList FMachineIds;
    QString FDateFrom;
    QString FDateTo;
    int FLastChart = -1;
};

}  // namespace analyses
