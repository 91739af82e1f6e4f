#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// Fill-in HTML documents. A template holds tags "<#NAME param=value ...>": "ITEMSCOUNT"
// declares how many input fields follow, each "ITEMSECTION" declares one (caption, type,
// default) and marks where its typed value goes, and any other name is a table whose
// column is read for the picked record (two parameters: "pole" of the row whose "id"
// column is the record id; five: through a join on "pole2"). All other text is copied
// unchanged. Names and columns reach SQL only when they are plain identifiers, the record
// id only as an integer, and values are HTML-escaped, so a template or a stored value can
// neither change a statement nor add markup to the document.
namespace documents {

// A tag's parameters in the order written: name and value, double quotes removed.
using TagParams = QList<QPair<QString, QString>>;
using TagResolver = std::function<QString(const QString& tagName, const TagParams& params)>;

// Replaces every tag of text by what resolve answers.
QString ProduceDocument(const QString& text, const TagResolver& resolve);

// Text as HTML shows it: "&", "<", ">" and '"' escaped.
QString HtmlEscape(const QString& text);

// LINK, IMAGE, TABLE, IMAGEMAP, OBJECT and EMBED, in any case.
bool IsReservedTag(const QString& tagName);

// Letters, digits and "_", not starting with a digit.
bool IsPlainIdentifier(const QString& text);

// The statement of a data tag for the record id; empty when the tag has neither two nor
// five parameters or a name, column or the id is not allowed.
QString DataTagSql(const TagParams& params, const QString& tagName, const QString& recordId);

// A template's text: UTF-8 when valid, else Windows-1250.
QString ReadTemplateText(const QString& path);
// The produced document as UTF-8 HTML: a charset the template declares is replaced by
// "utf-8", and one is added to its head when it declares none.
QByteArray DocumentBytes(const QString& html);

class TDocumentProducer {
public:
    // The value of the parameter named name in any letter case; empty when absent.
    static QString ParamValue(const TagParams& params, const QString& name);
    // Whether a parameter is named exactly name.
    static bool HasParam(const TagParams& params, const QString& name);

    // A data tag's value for FRecordId (HTML-escaped), the definition tags recorded in the
    // first pass; empty when nothing is found or the query fails.
    QString ResolveTag(const TagParams& params, const QString& tagName);
    // Records "ITEMSCOUNT" or one "ITEMSECTION"; answers "".
    QString DefineItem(const TagParams& params, const QString& tagName);
    // What a tag becomes in the first pass: reserved names nothing, others ResolveTag.
    QString FirstPassTag(const QString& tagName, const TagParams& params);

    QString FRecordId = QStringLiteral("-1");
    QStringList FItemNames;
    QList<int> FItemTypes;
    QStringList FItemValues;
    int FItemCount = 0;
    int FItemsDefined = 0;
    bool FRefreshPass = false;

private:
    QString defaultValue(const TagParams& params) const;
};

}  // namespace documents
