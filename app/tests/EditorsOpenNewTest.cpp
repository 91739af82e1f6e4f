// Every record editor of the program opened on a new record, as the user opens it, shows
// no message: a link still to be chosen is asked for when the record is saved.
#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <vector>

#include "app/tests/EditorRegistry.h"
#include "tests/support/ShellTestFixture.h"

namespace {

class EditorsOpenNewTest : public shelltest::ShellTest {};

TEST_F(EditorsOpenNewTest, EveryEditorOpensANewRecordWithoutAMessage) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    const std::vector<editorregistry::Editor> editors = editorregistry::Editors();
    for (const editorregistry::Editor& editor : editors) {
        SCOPED_TRACE(editor.name);
        const int before = shown().size();
        core::TStringMap params = editor.params;
        bool opened = false;
        dialogs.next([&](QDialog* dialog) {
            opened = dialog->isVisible();
            dialog->reject();
        });
        editor.open(&params, form.get());
        EXPECT_TRUE(opened);
        const QStringList met = shown().mid(before);
        EXPECT_TRUE(met.isEmpty()) << met.join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
