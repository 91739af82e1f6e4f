#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Filling the RTF templates of the declaration of conformity: upper-case placeholder words,
// each whole within one line of the template, are replaced by the machine's, the company's
// and the typed data. Each line is filled in one pass (the longest placeholder first at each
// position), so a value that holds a placeholder word stays as typed. Values are made safe
// for RTF (backslash and braces escaped), Polish letters become Windows-1250 escapes and any
// other character outside ASCII a Unicode escape, so the saved bytes are plain ASCII RTF.
namespace documents {

// A placeholder and the text it becomes.
using Placeholders = QList<QPair<QString, QString>>;

// Every "\" as "\'5c", then "{" as "\'7b" and "}" as "\'7d"; each line break (LF, CR LF
// or CR) as "\line ".
QString EscapeRtf(const QString& text);
// The 18 Polish letters as "\'xx", their Windows-1250 codes; other characters stay.
QString EncodePolishLetters(const QString& text);
// prefix + code + ".rtf", the characters a file name may not hold in code as "_".
QString DefaultDocumentName(const QString& prefix, const QString& code);

// The line with every placeholder replaced, in one pass, and its Polish letters encoded.
QString FillTemplateLine(const QString& line, const Placeholders& placeholders);
// A filled line as RTF bytes: ASCII as is, anything else as "\uN?".
QByteArray RtfLineBytes(const QString& line);
// The whole filled document as bytes, lines joined with CR LF.
QByteArray FillRtfTemplate(const QStringList& lines, const Placeholders& placeholders);

// The three fixed legal references that close the attestation's points.
const QStringList& LegalReferences();
// The attestation's points for RTF: "i. point\line " for each (escaped), then the legal
// references numbered on.
QString AttestationPointsRtf(const QStringList& points);
// The protocol's committee for RTF: "\tab i. name\line" for each (escaped).
QString CommitteeRtf(const QStringList& members);
// The protocol's points for RTF: "\tab i. point\line", each in lower case and escaped.
QString ProtocolPointsRtf(const QStringList& points);

}  // namespace documents
