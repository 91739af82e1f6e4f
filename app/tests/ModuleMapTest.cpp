// The map of the modules in CONTRIBUTING.md holds every registered module with the class the
// module opens as, the file that builds it and the way it is built.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <set>

#include "admin/AdminRegistration.h"
#include "app/tests/ModuleRegistration.h"
#include "core/MainFormUnit.h"
#include "documents/DocumentsRegistration.h"
#include "framework/ModuleFrame.h"
#include "framework/uxfmLst.h"
#include "platform/controls/XEdit.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace {

// The module number isn't kept here: it is the key of the map that readMap returns. The way is one
// of four fixed texts that the test compares letter for letter.
struct MapRow {
    QString className;
    QString file;
    QString way;
};

// The path is relative to the source folder given at build time. A file that can't be opened gives
// an empty text instead of an error, so a wrong path in the map shows up later as a constructor
// not found.
QString sourceText(const QString& path) {
    QFile file(QStringLiteral(ZELM_SOURCE_DIR "/") + path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The rows of the map: "| number | module | `class` | `file` | way | why |".
std::map<int, MapRow> readMap() {
    std::map<int, MapRow> rows;
    // MultilineOption lets ^ match at the start of each line. The heading and the dashes under it
    // drop out because the first cell must be digits. The file cell takes only word characters,
    // slashes and dots, so a path with a hyphen would leave its row unread and its module would
    // count as missing from the map.
    static const QRegularExpression row(
        QStringLiteral("^\\| (\\d+) \\| [^|]+ \\| `(\\w+)` \\| `([\\w/.]+)` \\| ([^|]+) \\|"),
        QRegularExpression::MultilineOption);
    auto found = row.globalMatch(sourceText(QStringLiteral("CONTRIBUTING.md")));
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        // A number listed twice keeps its later row.
        rows[match.captured(1).toInt()] = {match.captured(2), match.captured(3),
                                           match.captured(4).trimmed()};
    }
    return rows;
}

class ModuleMapTest : public shelltest::ShellTest {};

TEST_F(ModuleMapTest, EveryRegisteredModuleIsInTheMapAsItIsBuilt) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    apptest::RegisterModuleSubsystems();
    documents::RegisterDocuments();
    core::admin::RegisterAdministration();

    const std::map<int, MapRow> map = readMap();
    std::set<int> registered;
    // Modules are found by asking for each number from 1 to 99999; one registered above that range
    // would not be seen here.
    for (int module = 1; module < 100000; ++module)
        if (core::IsModuleRegistered(module))
            registered.insert(module);
    std::set<int> mapped;
    for (const auto& [module, row] : map)
        mapped.insert(module);
    // Equal sets catch both mistakes: a registered module without a row and a row whose module
    // isn't registered.
    EXPECT_EQ(mapped, registered);

    for (const auto& [module, row] : map) {
        SCOPED_TRACE(module);
        // The answer has to be queued before WczytajModul, since the password dialog comes up
        // during that call.
        if (module == 600)  // behind the administrator password
            dialogs.next([](QDialog* dialog) {
                zelmtest::child<TXEdit>(dialog, "editHASLO")->setText(shelltest::kAdminPassword);
                zelmtest::child<QAbstractButton>(dialog, "sbOK")->click();
            });
        form->WczytajModul(module);
        QWidget* frame = form->CurrentModule;
        ASSERT_NE(frame, nullptr);
        // The meta-object's name may carry a namespace, while the map holds the bare class:
        // "employees::TForm" becomes "TForm", and a name without "::" stays whole.
        const QString className =
            QString::fromLatin1(frame->metaObject()->className()).section(QStringLiteral("::"), -1);
        EXPECT_EQ(className, row.className);

        // The file builds the class: its constructor is there, and so is startList where the
        // map says so.
        const QString source = sourceText(row.file);
        EXPECT_TRUE(source.contains(row.className + QStringLiteral("::") + row.className +
                                    QLatin1Char('(')))
            << row.file.toStdString();
        // This is a plain text search over the whole source, so the words count wherever they
        // stand, even in a comment.
        const bool startsList = source.contains(QStringLiteral("startList("));
        const bool moduleFrame = qobject_cast<ModuleFrame*>(frame) != nullptr;
        const bool listFrame = qobject_cast<TxfmLst*>(frame) != nullptr;
        if (row.way == QLatin1String("ModuleFrame + startList"))
            EXPECT_TRUE(moduleFrame && startsList);
        else if (row.way == QLatin1String("ModuleFrame, own start"))
            EXPECT_TRUE(moduleFrame && !startsList);
        else if (row.way == QLatin1String("list frame"))
            EXPECT_TRUE(listFrame);
        else if (row.way == QLatin1String("own widget"))
            EXPECT_TRUE(!moduleFrame && !listFrame);
        else
            ADD_FAILURE() << "way " << row.way.toStdString();
    }
}

}  // namespace
