// Texts pasted through the clipboard with Ctrl+V into every limited memo and every line box
// of the record editors and of the dialogs with such memos: the box holds at most its limit,
// keeps what fits where the cursor stands (a line box on one line), and what is saved is what
// the box shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <functional>
#include <memory>
#include <vector>

#include "analyses/ufrCzasDzialanie.h"
#include "app/tests/EditorRegistry.h"
#include "calendar/DodajPowiadomienieFormUnit.h"
#include "calendar/PokazPowiadomienieFormUnit.h"
#include "employees/PraUprawnienieFormUnit.h"
#include "employees/PraWypadekFormUnit.h"
#include "employees/PracownikFormUnit.h"
#include "employees/UprawnienieFormUnit.h"
#include "employees/WypadekFormUnit.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XEdit.h"
#include "repairs/PokazNapraweFormUnit.h"
#include "repairs/ufrZgloszenieNP.h"
#include "tests/support/ShellTestFixture.h"

namespace {

class MemoPasteTest : public shelltest::ShellTest {
protected:
    static void pasteInto(QWidget* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(box, &press);
    }

    // n characters of Polish letters, apostrophes, tabs, line breaks (CR LF and LF) and NUL.
    static QString sample(int n) {
        static const QString piece =
            QStringLiteral("Zażółć 'gęślą' jaźń\t#*[^]\r\nŁódź") + QChar(0) + QStringLiteral("\n");
        QString text;
        while (text.size() < n)
            text += piece;
        return text.left(n);
    }

    // What a limited box holds after the paste: NUL dropped, CR LF one break, the part that
    // fits in place of the selection. A paste with nothing to put in leaves the box (and its
    // selection) as it was, as any text box does.
    static QString expected(const QString& before, int from, int to, QString pasted, int limit) {
        pasted.remove(QChar(0));
        pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (pasted.isEmpty())
            return before;
        const int room = limit - (before.size() - (to - from));
        QString kept = pasted.left(room);
        if (!kept.isEmpty() && kept.size() < pasted.size() && kept.back().isHighSurrogate())
            kept.chop(1);
        return before.left(from) + kept + before.mid(to);
    }

    // The table of texts and places, pasted into every limited memo of the dialog; then the
    // longest texts into every line box.
    void pasteTable(QDialog* dialog, const char* name) {
        SCOPED_TRACE(name);
        dialog->show();
        QApplication::processEvents();
        const QList<LimitedMemo*> memos = dialog->findChildren<LimitedMemo*>();
        for (LimitedMemo* memo : memos) {
            if (memo->isReadOnly() || memo->maxLength() <= 0)
                continue;
            ++memosPasted;
            const int limit = memo->maxLength();
            struct Place {
                const char* name;
                QString before;
                int from, to;
            };
            const Place places[] = {
                {"start", QString(), 0, 0},
                {"middle", QStringLiteral("abcdef"), 3, 3},
                {"selection", QStringLiteral("abcdef"), 1, 4},
                {"full", QString(limit, QLatin1Char('x')), limit / 2, limit / 2},
            };
            for (const int n : {0, 1, limit - 1, limit, limit + 1, 6000, 100000}) {
                const QString text = sample(n);
                for (const Place& place : places) {
                    SCOPED_TRACE(memo->objectName().toStdString() + " " + place.name + " " +
                                 std::to_string(n));
                    memo->setPlainText(place.before);
                    QTextCursor cursor = memo->textCursor();
                    cursor.setPosition(place.from);
                    cursor.setPosition(place.to, QTextCursor::KeepAnchor);
                    memo->setTextCursor(cursor);
                    pasteInto(memo, text);
                    QApplication::processEvents();
                    ASSERT_EQ(memo->toPlainText(),
                              expected(place.before, place.from, place.to, text, limit));
                }
            }
        }
        for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
            if (line->isReadOnly() || !line->isEnabled() ||
                qobject_cast<QAbstractSpinBox*>(line->parentWidget()))
                continue;
            // The text box of an editable combo box: one line, its limit its own.
            const bool combo = qobject_cast<QComboBox*>(line->parentWidget()) != nullptr;
            ++linesPasted;
            // The program's edit box keeps its limit itself (it never cuts the program's text).
            const auto* box = qobject_cast<TXEdit*>(line);
            const int limit =
                box && box->LengthLimit() > 0 ? box->LengthLimit() : line->maxLength();
            for (const int n : {limit + 1, 100000}) {
                line->setText(QStringLiteral("ab"));
                pasteInto(line, sample(n));
                if (!combo) {
                    EXPECT_LE(line->text().size(), limit) << line->objectName().toStdString();
                }
                // Line breaks and tabs became blanks: the box keeps one line.
                for (const QChar broken : {QChar('\r'), QChar('\n'), QChar('\t')})
                    EXPECT_FALSE(line->text().contains(broken)) << line->objectName().toStdString();
            }
            line->clear();
        }
    }

    int memosPasted = 0;
    int linesPasted = 0;
};

TEST_F(MemoPasteTest, EveryLimitedBoxTakesThePastedTextsUpToItsLimit) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    for (const editorregistry::Editor& editor : editorregistry::Editors()) {
        core::TStringMap params = editor.params;
        dialogs.next([&](QDialog* dialog) {
            pasteTable(dialog, editor.name);
            dialog->reject();
        });
        editor.open(&params, form.get());
    }
    using Factory = std::function<std::unique_ptr<QDialog>()>;
    const std::vector<std::pair<const char*, Factory>> others{
        {"TMasWypadekForm", [] { return std::make_unique<employees::TMasWypadekForm>(); }},
        {"TPokazWypadekForm", [] { return std::make_unique<employees::TPokazWypadekForm>(); }},
        {"TPraWypadekForm", [] { return std::make_unique<employees::TPraWypadekForm>(); }},
        {"TPracownikForm", [] { return std::make_unique<employees::TPracownikForm>(); }},
        {"TUprawnienieForm", [] { return std::make_unique<employees::TUprawnienieForm>(); }},
        {"TPraUprawnienieForm", [] { return std::make_unique<employees::TPraUprawnienieForm>(); }},
        {"TDodajPowiadomienieForm",
         [] { return std::make_unique<calendar::TDodajPowiadomienieForm>(); }},
        {"TPokazPowiadomienieForm",
         [] { return std::make_unique<calendar::TPokazPowiadomienieForm>(); }},
        {"TfrZgloszenieNP", [] { return std::make_unique<repairs::TfrZgloszenieNP>(); }},
        {"TPokazNapraweForm", [] { return std::make_unique<repairs::TPokazNapraweForm>(); }},
        {"TfrCzasDzialanie", [] { return std::make_unique<analyses::TfrCzasDzialanie>(nullptr); }},
        {"TPokazMaszyneForm", [] { return std::make_unique<TPokazMaszyneForm>(); }},
    };
    for (const auto& [name, make] : others) {
        const std::unique_ptr<QDialog> dialog = make();
        pasteTable(dialog.get(), name);
    }
    // Every memo that had a limit before has one now, and the line boxes were reached (62 of
    // them in these editors and dialogs).
    EXPECT_GE(memosPasted, 40);
    EXPECT_GE(linesPasted, 60);
}

// A description pasted over its limit, apostrophes and all, is stored as the box shows it.
TEST_F(MemoPasteTest, APastedTextIsSavedAsTheBoxShowsIt) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    QString shown;
    dialogs.next([&](QDialog* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("edNazwa"))->setText(QStringLiteral("HALA"));
        auto* memo = dialog->findChild<LimitedMemo*>(QStringLiteral("meOpis"));
        ASSERT_NE(memo, nullptr);
        pasteInto(memo, sample(300));
        shown = memo->toPlainText();
        EXPECT_EQ(shown.size(), 255);
        dialog->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click();
    });
    core::TStringMap params;
    EXPECT_GT(Interface::EdcSimple<TfrMieEdc>(QStringLiteral("0"), &params, form.get()), 0);
    EXPECT_TRUE(shown.contains(QLatin1Char('\'')));
    EXPECT_EQ(one(QStringLiteral("select opis_mie from miejsca where nazwa_mie = 'HALA'")), shown);
}

// A name pasted from another program over several lines is stored on one line, each line
// break and tab a blank.
TEST_F(MemoPasteTest, APastedNameIsSavedOnOneLine) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    dialogs.next([&](QDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edNazwa"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        pasteInto(name, QStringLiteral("HALA\r\nA\rB\nC\tD"));
        EXPECT_EQ(name->text(), QStringLiteral("HALA A B C D"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click();
    });
    core::TStringMap params;
    EXPECT_GT(Interface::EdcSimple<TfrMieEdc>(QStringLiteral("0"), &params, form.get()), 0);
    EXPECT_EQ(one(QStringLiteral("select nazwa_mie from miejsca where nazwa_mie like 'HALA%'")),
              QStringLiteral("HALA A B C D"));
}

}  // namespace
