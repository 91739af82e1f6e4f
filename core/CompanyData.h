#pragma once

#include <QString>
#include <QStringList>

#include "core/TStringMap.h"

// The company's data: section "Firma" of "data/zelm.ini", written by the company data
// dialog and read by the prints, letters and mails of every module.
namespace core {

// The section of the settings file that holds the company data.
inline const QString CompanyDataSection = QStringLiteral("Firma");
// One key of the section; empty when the key, the section or the file is missing.
QString ReadCompanyKey(const QString& key);

struct CompanyDetails {
    QString nazwa, ulica, kod, miasto, nip, krs, regon, sad_rejonowy, kapital_zakladowy, email,
        strona_internetowa;
};
CompanyDetails ReadCompanyData();

// Name, "ul. " street (no "ul. " where the street begins with "ul." in any letter case),
// postcode and town, "NIP: ", "KRS: ", "REGON: ", one per line, the
// lines joined by lineBreak.
QString CompanyHeader(const QString& lineBreak);
// Name, street, postcode, town, NIP, KRS, REGON, without apostrophes.
QStringList CompanyDataList();
// NAZWA, ULICA, KOD, MIASTO, KRS, SAD_REJONOWY and KAPITAL_ZAKLADOWY into the map.
void FillCompanyMap(TStringMap& map);

}  // namespace core
