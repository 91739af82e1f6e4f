#pragma once

#include <QString>
#include <QStringList>

#include "platform/report/ReportDocument.h"

class QWidget;

// The previews of the three conformity documents: A4, 10 mm margins, each band of the
// document one block of text that grows with what it holds, filled from the list of texts
// the declaration module builds, and shown in the program's print preview.
namespace documents {

// The attestation of conformity: company name and address, machine name, type, serial
// number and year, city, date, person; the points text separately.
class TfrPodgladPZ {
public:
    static platform::report::Document Build(const QStringList& texts, const QString& points);
    void ShowPreview(const QStringList& texts, QWidget* parent = nullptr) const;
    QString qrlaPunkt;
};

// The EC declaration of conformity, 14 texts.
class TfrPodgladDZ {
public:
    static platform::report::Document Build(const QStringList& texts);
    void ShowPreview(const QStringList& texts, QWidget* parent = nullptr) const;
};

// The technical acceptance protocol, 11 texts.
class TfrPodgladPOT {
public:
    static platform::report::Document Build(const QStringList& texts);
    void ShowPreview(const QStringList& texts, QWidget* parent = nullptr) const;
};

}  // namespace documents
