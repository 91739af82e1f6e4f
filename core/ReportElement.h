#pragma once

#include <QString>

// One element of the period summary that the user switches on and off: a page ("p"), a
// band ("b") or a memo ("m") of the summary report, named as the report names it. The
// analyses' machine summary list builds the elements; the documents' summary report applies
// them. For a memo, Text replaces its text, or is added as a line when Append.
struct TFrView {
    QString ObjectName;
    QString Kind = QStringLiteral("m");
    bool Checked = true;
    bool Append = false;
    QString Text;
};
