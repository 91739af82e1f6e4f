#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "tests/support/QtPrinters.h"

namespace reporttest {

// The text of each page of a PDF file, as pdftotext reads it (poppler-utils).
inline QStringList pdfPages(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext is missing (poppler-utils)";
        return {};
    }
    QProcess process;
    process.start(tool, {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                         pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// Lays a document out into a PDF in a temporary folder and reads its pages back.
class PdfFixture : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    QStringList pdfOf(const platform::report::Document& document) {
        const QString file = path(QStringLiteral("raport.pdf"));
        platform::report::SavePdf(document, file);
        return pdfPages(file);
    }

    QTemporaryDir dir;
};

}  // namespace reporttest
