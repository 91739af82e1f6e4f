#pragma once

#include <QString>

// Named texts shared by every unit of the program. Paths are relative to the program
// folder and written with "/"; ProgramPath joins them to it.
namespace core {

inline const QString RightsAlphabet = QStringLiteral("MPNWRKOZDSJBGATLXCEFHIUVYQ123456789");
inline const QString NoDeleteRightMessage = QStringLiteral("Brak uprawnień do usuwania rekordów.");
inline const QString DocumentNumberBusyMessage = QStringLiteral(
    "Nie można dodać dokumentu. Prawdopodobnie trwa dodawanie dokumentu na innym stanowisku. ");
inline const QString ProgramVersion = QStringLiteral("1.22.0");
inline const QString DatabaseVersion = QStringLiteral("28");
inline const QString ProductName = QStringLiteral("Zelmaro");
// The hidden service account: a fixed login, never a setting, since users can write the
// settings file. Its password opens user administration only while its row exists.
inline const QString ServiceAccountLogin = QStringLiteral("_Q_R_S_T_");
// The publisher's support address: the remarks e-mail and the about box.
inline const QString SupportMailAddress = QStringLiteral("pomoc@pellam.pl");

inline const QString KindMachines = QStringLiteral("MASZYNY");
inline const QString KindEmployees = QStringLiteral("PRACOWNICY");
inline const QString KindRepairs = QStringLiteral("NAPRAWY");
inline const QString KindInspections = QStringLiteral("PRZEGLĄDY");
inline const QString KindAccidents = QStringLiteral("WYPADKI");
inline const QString KindTrainings = QStringLiteral("SZKOLENIA");
inline const QString KindPermissions = QStringLiteral("UPRAWNIENIA");
inline const QString KindLocation = QStringLiteral("LOKALIZACJA");
inline const QString KindDocuments = QStringLiteral("DOKUMENTY");
inline const QString KindRequests = QStringLiteral("ZGLOSZENIA");
inline const QString KindMeasurements = QStringLiteral("POMIARY");
inline const QString KindLeasing = QStringLiteral("LEASINGI");
inline const QString KindEquipment = QStringLiteral("WYPOSAZENIE");

inline const QString NoExpiryDate = QStringLiteral("1901-01-01");

inline const QString SettingsFile = QStringLiteral("data/zelm.ini");
inline const QString UpgradeDatabaseFile = QStringLiteral("data/zelmupg.mdb");
inline const QString MachineDocumentsFolder = QStringLiteral("docmas/");
inline const QString FilledDocumentFile = QStringLiteral("temp.html");
inline const QString TempFolder = QStringLiteral("temp/");
inline const QString TagItemSection = QStringLiteral("ITEMSECTION");
inline const QString TagItemsCount = QStringLiteral("ITEMSCOUNT");
inline const QString TagActualYear = QStringLiteral("ACTUAL_YEAR");
inline const QString TagCurrentDate = QStringLiteral("CURRENT_DATE");
inline const QString DocumentTemplatesFolder = QStringLiteral("data/gendocstpl/");
inline const QString AnalysisProfilesFile = QStringLiteral("data/pa.ini");
inline const QString ImportTemplateFile = QStringLiteral("data/zelm.xls");
inline const QString DatabaseFile = QStringLiteral("db/maszyny.mdb");
inline const QString GridLayoutsFile = QStringLiteral("data//gridy.ini");

inline const QString EventTypeRental = QStringLiteral("8");
inline const QString EventTypeReturn = QStringLiteral("9");
inline const QString EventTypeReservation = QStringLiteral("10");
inline const QString EventTypeNotification = QStringLiteral("11");
inline const QString EventTypePlannedReturn = QStringLiteral("12");
inline const QString NotificationTypeInspection = QStringLiteral("9");
inline const QString NotificationTypeLineInspection = QStringLiteral("22");

// The program folder with a closing "/": the value of ZELM_HOME when it is set, else
// the folder of the running executable.
QString ProgramFolder();

// A path relative to the program folder ("db\maszyny.mdb" or "db/maszyny.mdb") made
// absolute; backslashes become "/" and doubled separators one.
QString ProgramPath(const QString& relative);

}  // namespace core
